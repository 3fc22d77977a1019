/*
 * Connects menu commands to their dialogs and passes the answers on to the core, the controller or
 * the network. One registration function works on the application and asks for the main window at
 * each command; the other works on the client window and gives its handlers references to that
 * window and the controller, so both must outlive the handlers. A typical handler fills local
 * copies with the present values, runs the dialog on them, leaves when it answers false and
 * otherwise applies the result.
 */
#include "app/dialog_commands.h"

#include "app/current_deal.h"
#include "app/documents.h"
#include "app/game_controller.h"
#include "biddingui/bidding_system_dialog.h"
#include "biddingui/bidding_system_editor.h"
#include "core/auction.h"
#include "core/deal_record.h"
#include "game/deal_source.h"
#include "game/game_driver.h"
#include "game/score_sheet.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/play_start.h"
#include "core/score.h"
#include "dialogs/claim_dialog.h"
#include "dialogs/config_load_dialog.h"
#include "dialogs/config_save_dialog.h"
#include "dialogs/deal_file_dialog.h"
#include "dialogs/deal_folders.h"
#include "dialogs/deal_view.h"
#include "dialogs/dealer_dialog.h"
#include "dialogs/deals_manage_dialog.h"
#include "dialogs/dialog_kit.h"
#include "dialogs/old_logs_dialog.h"
#include "dialogs/play_several_dialog.h"
#include "dialogs/prepare_dialog.h"
#include "dialogs/rearrange_dialog.h"
#include "dialogs/repeat_dialog.h"
#include "dialogs/result_dialog.h"
#include "dialogs/save_deal_dialog.h"
#include "dialogs/settings_commands.h"
#include "files/config_services.h"
#include "files/deal_generator.h"
#include "files/deal_reader.h"
#include "net/net_services.h"
#include "net/own_data_dialog.h"
#include "platform/application.h"
#include "scores/match_control_dialog.h"
#include "scores/match_start.h"
#include "scores/matches_manager.h"
#include "scores/players_dialog.h"
#include "scores/save_score.h"
#include "table/play_window.h"
#include "winkit/command_ids.h"
#include "winkit/message_box.h"

namespace {

// Kept between uses of the repeat dialog (0 before the first).
int repeat_flags = 0;

// The deal manager (own or imported deals) hands back the file to play.
void play_deal_file(owl::TWindow& client, GameController& controller, int kind) {
  static char path[DEAL_PATH_SIZE];
  // The buffer is filled at each use with the path of the deal file in use, so the dialog starts
  // from it; snprintf cuts an overlong path and still ends it with a zero.
  snprintf(path, sizeof path, "%s", get_deal_file_path());
  int number = 1, read_mode = get_file_read_mode(), comparison = get_comparison();
  // The dialog and UseDealFile both take 1 for own deals and 2 for imported ones, so the two
  // mappings must stay alike. A refusal leaves the controller's source as it was.
  if (!open_deals_manage_dialog(&client, kind == DEAL_FOLDER_OWN ? 1 : 2, path, &number, &read_mode, &comparison))
    return;
  controller.UseDealFile(path, number, kind == DEAL_FOLDER_OWN ? 1 : 2, read_mode, comparison);
}

// Sets dealer and vulnerability and enters rubber points, applying just what differs from the
// present state. With only the dealer altered, set_dealer_seat runs and set_vulnerability does
// not, yet net_set_dealer receives both values.
void set_dealer(owl::TWindow& client) {
  int dealer = get_dealer(), vulnerability = get_vulnerability(), ns = 0, ew = 0;
  if (!open_set_dealer_dialog(&client, &dealer, &vulnerability, &ns, &ew)) return;
  // Worked out before the setters run: afterwards the getters could already answer the new values,
  // and the network would not be told.
  bool changed = dealer != get_dealer() || vulnerability != get_vulnerability();
  if (dealer != get_dealer()) set_dealer_seat(dealer);
  if (vulnerability != get_vulnerability()) set_vulnerability(vulnerability);
  if (changed) net_set_dealer(dealer, vulnerability);
  if (ns > 0) enter_rubber_score(0, ns);
  if (ew > 0) enter_rubber_score(1, ew);
  invalidate_main_play_window(false);
}

// A cancel returns before anything changes. Otherwise the game windows close first, then the cards
// move, and show_new_deal presents the result like a fresh deal.
void rearrange(owl::TWindow& client, GameController& controller) {
  RearrangeChoice c;
  if (!open_rearrange_dialog(&client, &c)) return;
  controller.close_game_windows(true);
  rearrange_deal(c.seat1, c.seat2, c.suit_a, c.suit_b, c.rotation, c.swap_seat);
  show_new_deal(false);
}

// The repeat dialog's choices, carried out by the controller.
void repeat_deal(owl::TWindow& client, GameController& controller) {
  if (get_gstat() == GSTAT_NO_DEAL || controller.session_guard_refuses()) return;
  if (!open_repeat_dialog(&client, &repeat_flags)) return;
  controller.RunRepeat(repeat_flags);
}

// A lesson file from the lesson folder becomes the deal source.
void play_lesson_file(owl::TWindow& client, GameController& controller) {
  static char path[DEAL_PATH_SIZE];
  // The chooser is opened for the same folder kind that is pointed at the lessons here, so this
  // call has to come first.
  set_deal_folder(DEAL_FOLDER_ANY, "*.bdd", "DATA/LESSON");
  int number = 1, read_mode = get_file_read_mode();
  if (!open_deal_file_dialog(&client, DEAL_FOLDER_ANY, path, &number, &read_mode)) return;
  controller.UseLessonFile(path, number, read_mode);
}

}  // namespace

// The handlers hold the application by reference, so it must outlive them. The main window is
// looked up when a command runs, which allows registration before that window exists.
void add_dialog_commands(owl::TApplication& app) {
  set_text_file_opener(open_text_file);
  auto main = [&app] { return app.GetMainWindow(); };
  app.OnCommand(CM_SAVE_DEALS, [main] { open_save_deal_dialog(main()); });
  app.OnCommand(CM_OLD_LOGS, [main] { open_old_logs_dialog(main()); });
  app.OnCommand(CM_SAVE_CONFIG, [main] { open_save_config_dialog(main()); });
  app.OnCommand(CM_LOAD_CONFIG, [main] { open_load_config_dialog(main()); });
  app.OnCommand(CM_ENTER_RESULT, [main] { open_enter_result_dialog(main()); });
  app.OnCommand(CM_PLAYERS, [main] {
    if (open_players_dialog(main())) invalidate_main_play_window(false);
  });
  // A new game mode (other than a tournament) asks who sits where next.
  set_game_mode_follow_up([](owl::TWindow* parent) { open_players_dialog(parent); });
  app.OnCommand(CM_OWN_DATA, [main] { open_own_data_dialog(main()); });
  app.OnCommand(CM_BIDDING_SYSTEMS, [main] { open_bidding_system_dialog(main()); });
  app.OnCommand(CM_VIEW_NS_SYSTEM, [main] { edit_bidding_system(main(), 0); });
  app.OnCommand(CM_VIEW_EW_SYSTEM, [main] { edit_bidding_system(main(), 1); });
  app.OnCommand(CM_EXPORTED_MATCHES, [main] { open_matches_manage_dialog(main()); });
}

// A received score sheet: a complete one is only shown; otherwise the match
// goes on from the board after its last played one, compared with its results.
void compare_score_file(owl::TWindow& client, GameController& controller) {
  std::string path;
  if (!open_imported_matches_dialog(&client, &path)) return;
  ScoreFileInfo info;
  int entry = 0;
  // If the file's figures cannot be read, entry stays 0 and the comparison parameters stay as they
  // are.
  if (scorefile_info(path.c_str(), &info)) {
    if (info.boards_second >= info.boards_first) {
      show_message_box(&client, 0, MB_OK, 452);
      show_match_sheet(path, get_current_match_name());
      return;
    }
    // With boards_first 16 and boards_second 7, entry is 7 and, as 8 < 16, both parameters become
    // 16. With boards_second 15, the test 16 < 16 fails and the parameters are left alone.
    entry = info.boards_second;
    if (entry + 1 < info.boards_first) set_comparison_params(info.boards_first, info.boards_first);
  }
  set_comparison(1, 'P');
  controller.UseScoreSheet(path.c_str(), entry);
}

// The match start: a new match, or a stored or received one to play on.
void start_match(owl::TWindow& client, GameController& controller) {
  match_start_data data;
  if (!open_match_start_dialog(&client, data)) return;
  if (data.command == CM_START_OWN) {
    open_matches_manage_dialog(&client);
  } else if (data.command == CM_START_RECEIVED) {
    compare_score_file(client, controller);
  } else if (data.command == CM_START_NEW) {
    // An empty exchange name brings the message and the own-data dialog first; StartNewMatch then
    // follows whatever that dialog answers.
    if (!*get_exchange_fullname()) {
      show_message_box(&client, 0, MB_OK, 451);
      open_own_data_dialog(&client);
    }
    controller.StartNewMatch(data.boards);
  }
}

void add_game_dialog_commands(owl::TWindow& client, GameController& controller) {
  client.OnCommand(CM_CLAIM, [&client, &controller] {
    // A claim is taken only while a lead is due or play is under way; in other states the command
    // does nothing.
    if (get_gstat() != GSTAT_LEAD_DUE && get_gstat() != GSTAT_PLAY) return;
    int claim = 0;
    if (!open_claim_dialog(&client, &claim)) return;
    // The controller takes the claim before the network is told, and a cancelled dialog reaches
    // neither.
    controller.ClaimTricks(claim);
    if (is_net_game()) net_set_claim();
  });
  // The match settings start the deal source afresh when they change it.
  client.OnCommand(CM_MATCH_CONTROL, [&client, &controller] {
    run_match_control(&client, [&controller] {
      // With this flag cleared, the next CmNextDeal that deals from a source resets the deal and
      // calls do_deal_major instead of do_deal_next.
      controller.source_started = false;
      controller.close_game_windows(true);
    });
  });
  client.OnCommandEnable(CM_MATCH_CONTROL, [](owl::TCommandEnabler& ce) { ce.Enable(!is_net_client_session()); });
  client.OnCommand(CM_SET_DEALER, [&client] { set_dealer(client); });
  client.OnCommand(CM_REARRANGE, [&client, &controller] { rearrange(client, controller); });
  client.OnCommand(CM_ENTERED_DEAL, [&controller] { controller.CmEnteredDeals(); });
  client.OnCommand(CM_START_MATCH, [&client, &controller] { start_match(client, controller); });
  client.OnCommand(CM_IMPORTED_MATCHES, [&client, &controller] { compare_score_file(client, controller); });
  // The session is asked each time an enabler runs, so these entries follow the start and end of a
  // client session.
  for (int id : {CM_OWN_DEAL_FILE, CM_IMPORTED_DEAL_FILE, CM_IMPORTED_MATCHES, CM_ENTERED_DEAL, CM_START_MATCH})
    client.OnCommandEnable(id, [](owl::TCommandEnabler& ce) { ce.Enable(!is_net_client_session()); });
  client.OnCommand(CM_REPEAT_DEAL, [&client, &controller] { repeat_deal(client, controller); });
  // Several deals: the count and the new-deal choice are kept between uses.
  client.OnCommand(CM_PLAY_SEVERAL, [&client, &controller] {
    // Static locals need no capture; the first use offers 10 deals and a new deal.
    static int count = 10;
    static bool new_deal = true;
    if (open_play_several_dialog(&client, &count, &new_deal)) controller.PlaySeveral(count, new_deal);
  });
  client.OnCommandEnable(CM_PLAY_SEVERAL,
                         [](owl::TCommandEnabler& ce) { ce.Enable(!is_net_game() && !has_play_start()); });
  // The stored play or the file's auction of the deal in a deal view of its own.
  client.OnCommand(CM_SHOW_DEAL, [] {
    full_deal deal;
    if (build_current_deal_record(&deal)) open_deal_view(&deal, true, false, 0);
  });
  client.OnCommand(CM_REVIEW_PREPARE, [] { prepare_at_review_position(); });
  client.OnCommand(CM_LESSON_FILE, [&client, &controller] { play_lesson_file(client, controller); });
  client.OnCommand(CM_OWN_DEAL_FILE, [&client, &controller] { play_deal_file(client, controller, DEAL_FOLDER_OWN); });
  client.OnCommand(CM_IMPORTED_DEAL_FILE,
                   [&client, &controller] { play_deal_file(client, controller, DEAL_FOLDER_IMPORTED); });
}
