// The auction, call by call: a computer seat chooses through player message
// 21, a human through the bidding box, a remote player through the network.
// After each call the other seats are told and the next step is scheduled:
// by timer 2 when a computer follows, else by posting command 258.
#include <cstdio>
#include <cstring>

#include "app/game_controller.h"
#include "core/auction.h"
#include "game/deal_source.h"
#include "game/game_driver.h"
#include "game/player_messages.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/play_delay.h"
#include "core/types.h"
#include "core/window_hooks.h"
#include "files/lessons.h"
#include "core/network_hooks.h"

void GameController::CmStartBidding() {
  port_.clear_review_flag();
  auto_play = false;
  enter_gstat(GSTAT_AUCTION);
  port_.draw_new_bid(-1);
  net_play::send_auction_start(nullptr);
  DoNextBid();
}

void GameController::CmRestartBidding() {
  restart_deal(0);
  port_.clear_review_flag();
  auto_play = false;
  enter_gstat(GSTAT_AUCTION);
  port_.draw_new_bid(-1);
  net_play::send_auction_start(nullptr);
  DoNextBid();
}

// Message 25 with the mark to the caller (or not, when the caller was told
// otherwise), 24 to partner and left-hand opponent, and 24 with the second
// letter 'L' to the right-hand opponent.
void GameController::tell_call(int bidder, const char* mark, bool own_message_25) {
  if (own_message_25) send_player_msg(bidder, MSG_OWN_CALL, mark);
  send_player_msg(partner_of(bidder), MSG_OTHER_CALL, mark);
  send_player_msg(next_seat(bidder), MSG_OTHER_CALL, mark);
  char last[3] = {mark[0], 'L', 0};
  send_player_msg(previous_seat(bidder), MSG_OTHER_CALL, last);
}

namespace {

// A seat whose call this table takes from the bidding box: not the
// computer's, nor a remote player's in a network game.
bool box_answers_for(int seat) {
  return valid_seat(seat) && get_player_type(seat) != KIND_COMPUTER &&
         !(get_player_type(seat) == KIND_EXTERN && net_play::in_network_game());
}

}  // namespace

void GameController::DoNextBid() {
  if (DoEndBidding()) return;
  int b = get_bidder();
  if (get_player_type(b) == KIND_COMPUTER) {
    mark_play_delay_start();
    port_.wait_cursor(true);
    start_progress();
    int call = 255, verdict = 0;
    const char* text = nullptr;
    if (get_instruct_bid(&call, &verdict, &text) && call != 255) {
      log_message(LOG_BID_EXPL, "- bid %s from instruct\n", get_call_text(call, 's'));
      if (add_call(call >> 4, call & 15, 0))
        send_player_msg(b, MSG_OWN_CALL, "F");
      else
        send_player_msg(b, MSG_CHOOSE_CALL, "");
    } else {
      send_player_msg(b, MSG_CHOOSE_CALL, "");
    }
    tell_call(b, "S", false);
    refresh_bid_info_window(b);
    end_progress();
    port_.wait_cursor(false);
    if (get_last_call_index() >= 0) net_play::send_network_call(b, get_call(get_last_call_index()));
    if (get_player_type(next_seat(b)) == KIND_COMPUTER)
      port_.set_timer(TIMER_NEXT_CALL, 20);
    else
      port_.post_command(CM_NEXT_BID);
    return;
  }
  if (get_last_call_index() < 8 || net_play::in_network_game()) port_.make_control_line("MDNA", true);
  port_.show_turn_mark(b, 0);
  reveal_hand(13, b);
  if (get_player_type(b) == KIND_EXTERN && net_play::in_network_game()) {
    // The call arrives from the network as a message.
    close_game_windows(false);
    net_play::wait_network_call(b);
    return;
  }
  port_.open_bidding_box(b);
}

bool GameController::DoEndBidding() {
  if (get_gstat() > GSTAT_AUCTION) return true;
  if (!is_bidding_complete()) return false;
  close_game_windows(false);
  port_.wait_cursor(false);
  bool next_posted = false;
  if (get_declarer() == 255) {
    end_bidding('N');
    int n = deals_left;
    deals_left = n - 1;
    if (n < 2) {
      run_deals = 0;
    } else {
      resume_auto_play = true;
      port_.invalidate_play_window();
      port_.pause(PAUSE_PASSED_OUT);
      port_.post_command(CM_NEXT_DEAL);
      port_.post_command(CM_START_BIDDING);
      next_posted = true;
    }
  } else {
    end_bidding('Y');
    refresh_bid_info_window(255);
    net_play::end_network_auction();
  }
  port_.show_turn_mark(255, 1);
  port_.update_result_text();
  if (!next_posted && resume_auto_play && get_gstat() == GSTAT_LEAD_DUE) {
    resume_auto_play = false;
    port_.pause(play_delay_wait_ms(10));
    arm_auto_play();
  } else if (get_gstat() == GSTAT_LEAD_DUE && !auto_play && !net_play::in_network_game() && get_game_mode() != 1) {
    // The opening lead follows the auction: the computer's card, or the
    // human leader's hand made ready for a click.
    port_.post_command(CM_NEXT_CARD);
  }
  return true;
}

void GameController::CmBidFromBox() {
  // Only a human bidder at this table answers through the box; a second
  // confirmation after the call went in finds another bidder and is dropped.
  if (!port_.is_bidding_box_open() || get_gstat() != GSTAT_AUCTION) return;
  int b = get_bidder();
  if (!box_answers_for(b)) return;
  bool non_standard = false;
  int call = port_.bidding_box_call(&non_standard);
  if (!add_call(call >> 4, call & 15, 0)) return;
  port_.show_turn_mark(255, 1);
  hide_revealed_hand(b);
  tell_call(b, non_standard ? "N" : "S", true);
  refresh_bid_info_window(b);
  net_play::send_network_call(b, call);
  port_.post_command(CM_NEXT_BID);
}

void GameController::CmBidEntered(long wparam, long lparam) {
  int seat = (int)(lparam & 0xff);
  bool alert = (lparam & 0x100) != 0;
  log_message(LOG_DEBUG, "# CmBidEntered: p_net %d p_bid %d, param %ld, alert %d\n", seat, get_bidder(),
              lparam, alert ? 1 : 0);
  if (get_gstat() != GSTAT_AUCTION || seat != get_bidder()) {
    log_message(LOG_DEBUG, "- net: bid not expected\n");
    return;
  }
  net_play::close_network_wait();
  int level = (int)(wparam >> 4) & 15, strain = (int)wparam & 15;
  if (!check_call(seat, level, strain, false) || !add_call(level, strain, 0)) {
    log_message(LOG_DEBUG, "- net: invalid bid\n");
    return;
  }
  port_.show_turn_mark(255, 1);
  hide_revealed_hand(seat);
  tell_call(seat, alert ? "N" : "S", true);
  refresh_bid_info_window(seat);
  port_.send_command(CM_NEXT_BID);
}

void GameController::NetSeatsChanged() {
  int b = get_bidder();
  if (get_gstat() != GSTAT_AUCTION || !port_.is_bidding_box_open() || !valid_seat(b)) return;
  // The box closes and the call is awaited from the network.
  if (get_player_type(b) == KIND_EXTERN && net_play::in_network_game()) DoNextBid();
}

void GameController::DoUndoBidRound() {
  int n = get_last_call_index() - 4;
  char text[4096] = "";
  if (n >= 0) format_auction_calls(text, sizeof text, n);
  bool locked;
  int delay = get_play_delay(&locked);
  set_play_delay(0, 'T');
  close_game_windows(false);
  restart_deal(0);
  show_new_deal(false);
  enter_gstat(GSTAT_AUCTION);
  feed_call_text_to_bidders(text);
  set_play_delay(delay, 'T');
  DoNextBid();
}

void GameController::NetStartBidding(const char* calls) {
  port_.clear_review_flag();
  auto_play = false;
  if (get_gstat() != GSTAT_AUCTION) enter_gstat(GSTAT_AUCTION);
  if (get_last_call_index() < 0 && is_net_client_session() && calls && calls[0] && strcmp(calls, "-") != 0) {
    bool locked;
    int delay = get_play_delay(&locked);
    set_play_delay(0, 'T');
    feed_call_text_to_bidders(calls);
    set_play_delay(delay, 'T');
  }
  if (get_last_call_index() < 0) port_.draw_new_bid(-1);
  DoNextBid();
}
