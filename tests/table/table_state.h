// The state a table test starts from: the platform for tests, the
// installation folder, and the game core, colours, fonts, texts, logs,
// window hooks and preferences reset; no play delay, IMP scoring, and the
// table's pauses skipped.
#pragma once
#include "core/auction.h"
#include "core/card_table.h"
#include "core/driver_state.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/play_delay.h"
#include "core/preferences.h"
#include "core/score.h"
#include "core/window_hooks.h"
#include "platform/application.h"
#include "platform/frame.h"
#include "table/play_window.h"
#include "table/table_window.h"
#include "winkit/colors.h"
#include "winkit/fonts.h"
#include "winkit/layout.h"

inline void reset_table_test_state() {
  owl::platform_init_for_tests();
  set_install_dir(ZB_ROOT_DIR);  // each table test target defines it
  reset_named_colors();
  reset_text_fonts();
  reset_language_state();
  reset_log_state();
  reset_window_hooks();
  reset_game_state();
  reset_driver_state();
  reset_card_table_state();
  reset_auction_state();
  reset_pref_flags();
  set_play_delay(0, 'U');
  set_scoring_kind(SCORING_IMP, 'P');
  set_table_sleep([](int) {});
}

// The core's window hooks of the main play window, as the program fills them.
inline void fill_table_window_hooks() {
  WindowHooks& h = window_hooks;
  h.show_played_card = hook_played_card;
  h.reset_table_trick = hook_reset_trick;
  h.clear_table_trick = hook_clear_trick;
  h.redraw_seat_hook = invalidate_seat_display;
  h.update_suit_row = hook_update_suit_row;
  h.repaint_hand_window = hook_repaint_hand;
  h.redraw_table_trick = hook_redraw_trick;
  h.place_hand_windows = relayout_main_hands;
  h.refresh_player_boxes = hook_player_boxes;
  h.update_player_boxes = hook_player_boxes;
  h.reset_result_and_boxes = reset_main_boxes;
  h.rearrange_hand_windows = hook_rearrange;
  h.show_new_call = hook_new_call;
  h.show_call_alert = hook_call_alert;
  h.show_call_explanation = hook_call_explanation;
  h.repaint_table = hook_repaint_table;
  h.refresh_play_window = hook_refresh_play_window;
  h.redraw_dealer_box = refresh_main_dealer_box;
  h.redraw_vulnerability = draw_main_vulnerability;
  h.update_trick_counts = hook_trick_counts;
  h.update_result_display = refresh_main_result;
  h.forward_play_window_hook = refresh_main_contract_box;
  h.refresh_all_windows = hook_refresh_all;
  h.update_control_line = hook_control_line;
}

// A frame holding the main play window, laid out for a 1280 x 1024 screen,
// with the table's hooks connected and the hands drawn; null when the frame
// cannot be made.
inline owl::TFrameWindow* open_main_table_1280() {
  desktop_values dv = measure_desktop();
  dv.screen_w = 1280;
  dv.screen_h = 1024;
  compute_screen_values_from(dv);
  main_frame_rect = frame_rect{0, 0, 1280, 964};
  auto* frame = new owl::TFrameWindow(nullptr, "Table");
  TPlayWindow* play = create_main_play_window(frame);
  frame->Attr.W = play->StartWidth + 20;
  frame->Attr.H = play->StartHeight + 40;
  if (!frame->Create()) {
    delete frame;
    return nullptr;
  }
  fill_table_window_hooks();
  redraw_all_hands(HOOK_TRICK_CURRENT, false);
  relayout_main_hands();
  owl::pump_for(100);
  return frame;
}
