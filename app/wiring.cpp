// The program's composition root. Lower folders declare records of functions
// for what they need from above; this file fills each of them at start-up.
// Tests fill the same records with their fakes.
#include "app/wiring.h"
#include "app/config_keys.h"
#include "app/document_table.h"
#include "app/engine_hooks.h"
#include "bidding/bid_information.h"
#include "bidding/bid_services.h"
#include "bidding/call_grading.h"
#include "biddingui/call_grading_hooks.h"
#include "dialogs/claim_dialog.h"
#include "dialogs/preferences_dialog.h"
#include "net/config_keys.h"
#include "net/module_link.h"
#include "net/net_services.h"
#include "platform/application.h"
#include "play/play_hooks.h"
#include "play/play_services.h"
#include "table/card_flight.h"
#include "table/config_keys.h"
#include "table/table_window.h"
#include "winkit/colors.h"
#include "winkit/context_menu.h"

namespace {

// ---------------------------------------------------------------------------
// The engines: what the game core, the bidding, the play and the search ask
// of the folders above them.
// ---------------------------------------------------------------------------
void wire_engines() {
}





// ---------------------------------------------------------------------------
// The windows: what the window kit, the table, the bidding windows, the
// dialogs, the score windows and the network windows ask of the program.
// ---------------------------------------------------------------------------
void wire_windows() {
  // What the configuration keys set and read in the windows.
  app_config_hooks = {set_bidhelpitem, set_product_info, set_logo_name, set_skip_init_playing_strength,
                      is_nt_platform};
  table_config_hooks = {load_color_file, get_color_scheme_name, get_moved_cards_speed, set_moved_cards_speed};
  net_config_hooks = {set_used_tcp_port, get_used_tcp_port};
  // What the game asks of network play.
  network_hooks = network_play_hooks();
  // The engines' judgement of a human's card and of a claim, the help of a
  // call in the table's auction, and the repaint while the card play decides.
  set_card_judge(judge_human_card);
  set_claim_check(claim_agrees);
  set_table_call_help(show_auction_call_help);
  set_card_progress_hook(owl::RepaintDuringWork);
  // The bidding windows' grading of calls by the engine.
  call_grading_hooks = {check_user_bid, eval_bid};
  // The kit's context menus.
  context_menu_hooks.set_preferences_start_page = set_preferences_start_page;
}

}  // namespace

void wire_program() {
  wire_engines();
  wire_windows();
}
