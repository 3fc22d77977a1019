// The game controller's dispatch, its timers, auto play and the move from
// deal to deal.
#include "app/game_controller.h"

#include "core/auction.h"
#include "core/driver_state.h"
#include "game/deal_run.h"
#include "game/deal_source.h"
#include "game/game_driver.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/play_delay.h"
#include "core/preferences.h"
#include "core/window_hooks.h"
#include "core/network_hooks.h"

bool is_take_forced() { return is_pref_flag(0, PF_TAKE_FORCED); }

// The delay setting can lengthen the time a trick stays visible, but TRICK_SHOWN_MIN_MS is the
// lower bound.
long trick_shown_ms() {
  long by_delay = play_delay_wait_ms(10);
  return by_delay > TRICK_SHOWN_MIN_MS ? by_delay : TRICK_SHOWN_MIN_MS;
}

bool GameController::command(int id) {
  switch (id) {
    case CM_START_BIDDING: CmStartBidding(); return true;
    case CM_RESTART_BIDDING: CmRestartBidding(); return true;
    case CM_NEXT_BID: DoNextBid(); return true;
    case CM_BID_FROM_BOX: CmBidFromBox(); return true;
    case CM_CLOSE_BIDDING_BOX: port_.close_bidding_box(); return true;
    case CM_NEXT_CARD: NextCard(); return true;
    case CM_UNDO: CmUndo(); return true;
    case CM_AUTO_PLAY: CmAutoPlay(); return true;
    case CM_NEXT_DEAL: CmNextDeal(); return true;
    case CM_PREV_DEAL: CmPrevDeal(); return true;
    case CM_HINT: CmHint(); return true;
    case CM_EVALUATE: CmEvaluate(); return true;
    case CM_CARD_LIST: CmCardList(); return true;
    case CM_SITUATION_HELP: CmSituationHelp(); return true;
    case CM_PAIR_SAMPLE: CmPairSample(); return true;
    case CM_TEAM_SAMPLE: CmTeamSample(); return true;
    case CM_CLOSED_ROOM_MATCH: CmClosedRoomMatch(); return true;
    default: return false;
  }
}

long GameController::net_message(int n, long wparam, long lparam) {
  switch (n) {
    case NET_CALL: CmBidEntered(wparam, lparam); return 1;
    case NET_CARD: CmCardPlayed((int)wparam, (int)lparam); return 1;
    case NET_NEXT_CARD: NetNextCard(); return 1;
    case NET_NEXT_DEAL: CmNextDeal(); return 1;
    default: return 0;
  }
}

void GameController::timer(int id) {
  switch (id) {
    case TIMER_AUTO_PLAY:
      // A tick can still arrive after StopAutoPlay has cleared the flag; it must not play a card.
      if (!auto_play) return;
      log_message(LOG_DEBUG, "# EvTimer AutoPlay\n");
      NextCard();
      return;
    case TIMER_NEXT_CALL:
      // Stopping the timer first makes it fire once. The next step is posted, not called, and the
      // state is tested because the game may have moved on since the timer was set.
      port_.kill_timer(TIMER_NEXT_CALL);
      if (get_gstat() <= GSTAT_LEAD_DUE) port_.post_command(CM_NEXT_BID);
      return;
    case TIMER_TRICK_SHOWN:
      port_.kill_timer(TIMER_TRICK_SHOWN);
      if (get_gstat() == GSTAT_PLAY) port_.post_command(CM_NEXT_CARD);
      return;
    case TIMER_RESTORE:
      port_.kill_timer(TIMER_RESTORE);
      port_.post_frame_command(CM_RESTORE_STATE);
      return;
    case TIMER_ONLINE_POLL:
    case TIMER_ANALYSIS:
      // The online window and the analysis control window pace themselves;
      // one of their ticks that reaches the controller stops its timer.
      port_.kill_timer(id);
      return;
    default:
      return;
  }
}

void GameController::arm_auto_play() {
  auto_play = true;
  port_.set_timer(TIMER_AUTO_PLAY, 100);
  port_.make_control_line("MDAP", false);
}

// The seats change before the timer starts; StopAutoPlay later puts back the saved player types.
void GameController::CmAutoPlay() {
  make_all_seats_computer();
  arm_auto_play();
}

// Ends auto play for this deal. With all set, the whole run of deals is dropped; otherwise one
// deal is counted off and the next is started if any remain.
void GameController::StopAutoPlay(bool all) {
  restore_saved_player_types();
  auto_play = false;
  port_.kill_timer(TIMER_AUTO_PLAY);
  port_.make_control_line("MDFA", true);
  if (all) {
    deals_left = 0;
    run_deals = 0;
    resume_auto_play = false;
    return;
  }
  // With deals_left 3, n is 3, 2 remain and the next deal is posted; with 1, n < 2 holds and the
  // run ends at 0.
  int n = deals_left;
  deals_left = n - 1;
  if (n < 2) {
    if (run_deals > 0) {
      // The end of the run: two question sounds 1.5 s apart.
      port_.wait_cursor(true);
      port_.beep();
      port_.pause(PAUSE_END_OF_RUN);
      port_.beep();
      port_.wait_cursor(false);
    }
    run_deals = 0;
    return;
  }
  resume_auto_play = true;
  port_.wait_cursor(true);
  // Posted in this order, so that the bidding starts on the new deal.
  port_.post_command(CM_NEXT_DEAL);
  port_.post_command(CM_START_BIDDING);
}

void GameController::close_game_windows(bool all) {
  if (port_.is_bidding_box_open()) port_.close_bidding_box();
  port_.close_card_entries();
  port_.close_bidding_windows(all);
}

// Decides who supplies the next deal: the server for a network client, the user for typed-in
// deals, else the deal source. The guard is asked only outside a client session.
void GameController::CmNextDeal() {
  end_silent_replay();
  if (is_net_client_session()) {
    // The server deals.
    net_play::next_network_deal();
    return;
  }
  if (session_guard_refuses()) return;
  // A tournament's deals and entered deals are typed in.
  if (get_game_mode() == 1 /* tournament */ || get_deal_source(nullptr, 0) == DSRC_ENTERED) {
    DoEnteredDeal();
    return;
  }
  int dealt;
  // The first deal of a source needs the full reset and do_deal_major; later ones continue with
  // do_deal_next.
  if (source_started) {
    dealt = do_deal_next();
  } else {
    reset_deal(true, true, true);
    dealt = do_deal_major(0, 0);
  }
  // On failure the windows and source_started are left as they are, and the match settings are
  // called up so that another source can be chosen.
  if (dealt != 1) {
    port_.message(87);
    port_.post_command(CM_MATCH_CONTROL);
    return;
  }
  source_started = true;
  close_game_windows(true);
  if (deals_left > 0) let_computer_play_all(0);
  show_new_deal(false);
  net_play::send_current_deal();
  // In a run the redraw and the pause give the new deal time to be seen before the posted bidding
  // command is handled.
  if (deals_left > 0) {
    port_.invalidate_play_window();
    port_.pause(PAUSE_NEXT_DEAL);
  }
  update_status_bar();
}

// The first entered deal is asked for before the source changes: a cancel
// leaves the game as it was.
void GameController::CmEnteredDeals() {
  if (!port_.run_hand_entry()) return;
  set_comparison(2, 'P');
  set_deal_source_user();
  close_closed_room_if_open();
  // The first deal is already typed in, so it is shown directly; DoEnteredDeal would ask for
  // another.
  show_entered_deal();
  update_status_bar();
}

void GameController::DoEnteredDeal() {
  // Here a cancel leaves the table without a deal, unlike in CmEnteredDeals.
  if (!port_.run_hand_entry()) {
    set_gstat(GSTAT_NO_DEAL);
    port_.invalidate_play_window();
    return;
  }
  show_entered_deal();
}

void GameController::show_entered_deal() {
  close_game_windows(true);
  source_started = true;
  accept_entered_deal();
  show_new_deal(false);
  net_play::send_current_deal();
}

void GameController::CmPrevDeal() {
  if (session_guard_refuses()) return;
  // A deal file has nothing before its first deal.
  bool at_first = get_deal_source(nullptr, 0) == DSRC_FILE && get_current_fdn() <= 1;
  // At the first deal of a file the short circuit keeps do_deal_prev from being called at all.
  if (at_first || do_deal_prev() != 1) {
    port_.message(87);
    port_.post_command(CM_MATCH_CONTROL);
    return;
  }
  // A later CmNextDeal on this source thus goes on with do_deal_next.
  source_started = true;
  close_game_windows(true);
  show_new_deal(false);
  net_play::send_current_deal();
}
