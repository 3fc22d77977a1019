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
inline void fill_table_window_hooks() { fill_table_window_hooks(window_hooks); }

// A frame holding the main play window, laid out for a 1280 x 1024 screen,
// with the table's hooks connected and the hands drawn; null when the frame
// cannot be made.
inline owl::TFrameWindow* open_main_table_1280() {
  desktop_values dv = measure_desktop();
  dv.screen_w = 1280;
  dv.screen_h = 1024;
  compute_screen_values_from(dv);
  edit_screen_layout().main_frame_rect = frame_rect{0, 0, 1280, 964};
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
