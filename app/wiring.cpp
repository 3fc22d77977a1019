// The program's composition root. Lower folders declare records of functions
// for what they need from above; this file fills each of them at start-up.
// Tests fill the same records with their fakes.
#include "app/wiring.h"

#include "app/application.h"
#include "app/closed_room.h"
#include "app/config_keys.h"
#include "app/document_table.h"
#include "app/mdi_client.h"
#include "app/record_window.h"
#include "app/remark_window.h"
#include "bidding/bid_information.h"
#include "bidding/bid_services.h"
#include "biddingui/call_grading_hooks.h"
#include "biddingui/card_judgement.h"
#include "core/window_hooks.h"
#include "dialogs/claim_dialog.h"
#include "dialogs/preferences_dialog.h"
#include "game/bid_simulation.h"
#include "game/call_grading.h"
#include "game/player_messages.h"
#include "net/config_keys.h"
#include "net/module_link.h"
#include "net/net_game_steps.h"
#include "net/net_services.h"
#include "net/net_windows.h"
#include "platform/application.h"
#include "play/opening_lead.h"
#include "play/play_hooks.h"
#include "play/play_services.h"
#include "play/think_ceiling.h"
#include "scores/match_view.h"
#include "scores/pair_results.h"
#include "scores/score_child.h"
#include "table/card_flight.h"
#include "table/config_keys.h"
#include "table/play_window.h"
#include "table/score_hooks.h"
#include "table/table_window.h"
#include "winkit/colors.h"
#include "winkit/context_menu.h"
#include "winkit/text_window.h"

namespace {

// ---------------------------------------------------------------------------
// The engines: what the game core, the bidding, the play and the search ask
// of the folders above them, and what the windows ask of the engines.
// ---------------------------------------------------------------------------

// The engine analyses the seat's cards as a user check, then reads its
// verdict on the chosen card (the tutor's warning).
void judge_card(int seat, int card, card_judgement* out) {
  adv_player_msg(seat, 42, "U");
  int best = 0, loss = 0, mark = 0;
  out->warn = is_user_card_warn(seat, card, &best, &loss, &mark) == 1;
  out->best = best;
  out->loss = loss;
  out->mark = mark;
}

// The claim dialog has run the claim analysis for the seat already.
bool claim_agrees(int seat, int claim) { return is_claim_ok(seat, claim, 255, nullptr, nullptr) == 1; }

void wire_engines() {
  // The opening lead asks the call choice's lead simulation.
  set_lead_simulation(do_simul_first_lead);
  // The card play repaints the windows during a decision, and the user cuts
  // it short with Escape.
  set_card_progress_hook(owl::RepaintDuringWork);
  // No card and no call thinks longer than the shipped budget.
  set_think_budget(kShippedThinkBudget);
  set_card_judge(judge_card);
  set_claim_check(claim_agrees);
  set_table_call_help(show_auction_call_help);
}


// ---------------------------------------------------------------------------
// The windows: what the window kit, the table, the bidding windows, the
// dialogs, the score windows and the network windows ask of the program.
// ---------------------------------------------------------------------------
// What the core and the engines show in the windows. Every window's function
// does nothing while its window is not open, so the record is filled once.
void wire_window_hooks() {
  WindowHooks& h = window_hooks;
  // The table, the hands and the boxes of the main play window.
  fill_table_window_hooks(h);
  // The play record and the remarks.
  h.update_play_record_text = update_play_record;
  h.update_play_record_text_all = update_whole_play_record;
  h.open_remark_window = show_phase_remark;
  h.reload_remark_window = reload_remark_editor;
  // The game controller's window.
  h.post_start_bidding_command = client_post_start_bidding;
  h.is_auto_play_running = client_auto_play_running;
  h.stop_auto_play = client_stop_auto_play;
  h.call_do_follow_play = client_follow_user_card;
  h.enter_dummy_hand = client_enter_dummy_hand;
  h.refresh_bid_info_window = client_refresh_bid_info;
  h.ask_user_explanation = client_ask_explanation;
  // The main frame: status bar, progress pane, message boxes.
  h.update_status_bar = frame_status_bar;
  h.show_progress_pane = frame_progress_pane;
  h.draw_progress_pane = frame_progress;
  h.ask_message_box = frame_message_box;
  // The closed room and the score windows.
  h.request_closed_room_start = start_second_instance;
  h.post_closed_room_order = order_closed_room;
  h.redraw_score_windows = invalidate_score_window;
}

void wire_windows() {
  // What the configuration keys set and read in the windows.
  app_config_hooks = {set_bidhelpitem, set_product_info, set_logo_name, set_skip_init_playing_strength,
                      is_nt_platform};
  table_config_hooks = {load_color_file, get_color_scheme_name, get_moved_cards_speed, set_moved_cards_speed};
  net_config_hooks = {set_used_tcp_port, get_used_tcp_port};
  // What the game asks of network play, and what network play asks of the
  // game controller's window.
  network_hooks = network_play_hooks();
  fill_client_net_hooks(net_game_hooks, net_shell_hooks);
  // The bidding windows' grading of calls by the engine.
  call_grading_hooks = {check_user_bid, eval_bid};
  // What the table's result button opens in the score windows.
  score_hooks = {run_pair_results, show_board_deal};
  // The kit's context menus.
  context_menu_hooks.choose_preferences_page = set_preferences_start_page;
  // Help topics and the engines' texts open the kit's text windows.
  window_hooks.show_text_window = [](int kind, const char* title, const char* text) {
    create_text_window(kind, true, title, text);
  };
}

}  // namespace

void wire_program() {
  wire_engines();
  wire_window_hooks();
  wire_windows();
}
