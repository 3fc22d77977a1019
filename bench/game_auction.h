// The auction of a bench deal as the game runs it: the seat on turn
// chooses its call, partner and the opponents are told (the seat after the
// caller last, as the game does).
#pragma once
#include "core/auction.h"
#include "core/game_state.h"
#include "game/game_driver.h"
#include "game/player_messages.h"

// Bids the deal to its end; `around_call` runs each call (to time it).
// Answers whether a contract was reached; the caller ends the bidding.
template <class AroundCall>
bool run_game_auction(AroundCall around_call) {
  enter_gstat(GSTAT_AUCTION);
  while (!is_bidding_complete() && get_last_call_index() < 60) {
    int b = get_bidder();
    around_call([b] {
      send_player_msg(b, MSG_CHOOSE_CALL, "");
      send_player_msg((b + 2) & 3, MSG_OTHER_CALL, "S");
      send_player_msg((b + 1) & 3, MSG_OTHER_CALL, "S");
      send_player_msg((b + 3) & 3, MSG_OTHER_CALL, "SL");
    });
  }
  return is_bidding_complete() && get_declarer() != 255;
}
