// Playing the same deal again (by the user or the computer, with a new or
// the same auction) and the automatic run of several deals.
#include "app/game_controller.h"
#include "core/auction.h"
#include "core/driver_state.h"
#include "game/deal_source.h"
#include "game/game_driver.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/play_delay.h"
#include "core/play_start.h"
#include "core/score.h"
#include "dialogs/repeat_dialog.h"
#include "core/network_hooks.h"

namespace {

// The auction as it stands, to be fed again after the deal restarts: its
// calls or, for a contract given without calls, the contract.
struct KeptAuction {
  bool keep = false;
  char calls[512] = "";
  int strain = 0, level = 0, doubled = 1, declarer = 255;
  int delay = 0;
  void take(bool keep_auction) {
    keep = keep_auction && !has_play_start();
    if (!keep) return;
    if (get_last_call_index() >= 0) {
      format_auction_calls(calls, sizeof calls, get_last_call_index());
    } else {
      calls[0] = 0;
      strain = get_contract_strain();
      level = get_contract_level();
      doubled = get_double_state();
      declarer = get_declarer();
    }
    bool locked;
    delay = get_play_delay(&locked);
    set_play_delay(0, 'T');
  }
  // Back to the end of the auction; false when the contract came without
  // calls (the caller ends the bidding itself then).
  void give_back_calls() {
    set_gstat(GSTAT_AUCTION);
    feed_call_text_to_bidders(calls);
  }
};

}  // namespace

namespace {
// The deal again, then the kept auction (if any) fed back.
void restart_keeping(GameController& controller, KeptAuction& kept, bool restart);
}  // namespace

void GameController::DoRestartDeal(bool keep_auction, bool restart) {
  end_silent_replay();
  KeptAuction kept;
  kept.take(keep_auction);
  restart_keeping(*this, kept, restart);
}

namespace {
void restart_keeping(GameController& controller, KeptAuction& kept, bool restart) {
  controller.close_game_windows(true);
  restart_deal(restart ? 1 : 0);
  show_new_deal(false);
  net_play::send_current_deal();
  if (!kept.keep) return;
  if (kept.calls[0]) {
    kept.give_back_calls();
    controller.DoEndBidding();
  } else {
    set_contract_strain(kept.strain);
    set_contract_level(kept.level);
    set_double_state(kept.doubled);
    set_declarer(kept.declarer);
    set_gstat(GSTAT_AUCTION);
    end_bidding('Y');
  }
  set_play_delay(kept.delay, 'T');
}
}  // namespace

void GameController::DoReplayByComputer(bool keep_auction) {
  KeptAuction kept;
  kept.take(keep_auction);
  close_game_windows(true);
  let_computer_play_all(1);
  show_new_deal(false);
  net_play::send_current_deal();
  if (!kept.keep) return;
  port_.invalidate_play_window();
  if (kept.calls[0]) {
    kept.give_back_calls();
    set_play_delay(kept.delay, 'T');
    wait_play_delay(20);
    DoEndBidding();
  } else {
    set_play_delay(kept.delay, 'T');
  }
}

void GameController::RunRepeat(int flags) {
  log_message(LOG_DEBUG, "- run_repeat_deal (flags %d)\n", flags);
  if (!(flags & REPEAT_SCORE))
    set_no_score_entry();
  else if (flags & REPEAT_REPLACE)
    set_replace_score_entry();
  else if (flags & REPEAT_SECOND)
    set_keep_result_number();
  if (flags & REPEAT_OWN_PLAYERS) {
    // The auction is taken before the first restart, which clears it.
    end_silent_replay();
    KeptAuction kept;
    kept.take((flags & REPEAT_PLAY) != 0);
    if (flags & REPEAT_AUCTION) DoRestartDeal(false, true);
    if (flags & REPEAT_PLAY) restart_keeping(*this, kept, true);
  }
  // With both choices checked, the play after the same auction wins (as for
  // the seats' own players): a restart from the auction first would leave no
  // auction to keep, and its start of the bidding would replace the kept one.
  if (flags & REPEAT_BY_COMPUTER) {
    if (flags & REPEAT_PLAY)
      DoReplayByComputer(true);
    else if (flags & REPEAT_AUCTION)
      DoReplayByComputer(false);
  }
  if (flags & REPEAT_AUTO_PLAY) {
    if (flags & REPEAT_PLAY) {
      resume_auto_play = true;
      DoReplayByComputer(true);
    } else if (flags & REPEAT_AUCTION) {
      resume_auto_play = true;
      DoReplayByComputer(false);
      port_.invalidate_play_window();
      port_.wait_cursor(true);
      port_.post_command(CM_START_BIDDING);
    }
  }
}

void GameController::PlaySeveral(int n, bool new_deal) {
  if (n < 1) return;
  run_deals = deals_left = n;
  resume_auto_play = true;
  close_game_windows(true);
  let_computer_play_all(0);
  if (new_deal || get_gstat() != GSTAT_DEAL_SHOWN) {
    port_.send_command(CM_NEXT_DEAL);
  } else {
    port_.invalidate_play_window();
    port_.pause(PAUSE_NEXT_DEAL);
  }
  port_.wait_cursor(true);
  port_.post_command(CM_START_BIDDING);
}
