// What the main play window offers the core's window hooks: the table, the
// hands and the boxes. The program's wiring and the table tests fill the
// record with the same functions.
#include "core/window_hooks.h"
#include "table/play_window.h"

void fill_table_window_hooks(WindowHooks& h) {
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
