// A fixture for the game core: every global record back to its start state,
// channel-2 lines collected and a known deal; the auction and the play go on
// by the core's own functions (no engine is asked).
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/auction.h"
#include "core/card_table.h"
#include "core/driver_state.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/match_table.h"
#include "core/play_delay.h"
#include "core/score.h"
#include "core/tricks.h"
#include "core/window_hooks.h"
#include "tests/support/temp_install.h"

inline std::vector<std::string> error_lines;

// The known deal: card (rank, suit) goes to seat (rank + suit) mod 4, so every
// seat holds 4-3-3-3: North clubs 2 6 T A, diamonds 5 9 K, hearts 4 8 Q,
// spades 3 7 J; East diamonds 2 6 T A, hearts 5 9 K, spades 4 8 Q, clubs
// 3 7 J; South hearts 2 6 T A, spades 5 9 K, clubs 4 8 Q, diamonds 3 7 J;
// West spades 2 6 T A, clubs 5 9 K, diamonds 4 8 Q, hearts 3 7 J.
inline int known_owner(int card) { return (card_rank(card) + card_suit(card)) & 3; }

inline void deal_known_deal() {
  for (int c = 0; c < 52; c++) put_card_in_hand(known_owner(c), c, true);
  for (int s = 0; s < 4; s++) check_hand(s, true);
}

inline bool has_error(const std::string& part) {
  for (const std::string& l : error_lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

// The calls of a script one by one, and the default card of the seat.
inline std::vector<std::string> call_script;
inline void scripted_call(int) {
  if (call_script.empty()) return;
  std::string text = call_script.front();
  call_script.erase(call_script.begin());
  int level, strain, alert;
  parse_call_text(text.c_str(), false, &level, &strain, &alert);
  add_call(level, strain, alert);
}
inline void default_card(int seat) { play_card(pick_default_card(seat), false); }

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_install_dir(install.dir().c_str());
    reset_log_state();
    set_log_monitor_sink([](const char* text, bool) { error_lines.push_back(text); });
    set_log_deal_log_sink([](const char*) { return true; });
    error_lines.clear();
    call_script.clear();
    reset_window_hooks();
    reset_language_state();
    reset_game_state();
    reset_driver_state();
    reset_card_table_state();
    reset_auction_state();
    set_play_delay(0, 'U');
    set_scoring_kind(SCORING_IMP, 'P');
    // North, East and West Computer, South Human.
    for (int s = 0; s < 4; s++) set_player_type(s, s == SOUTH ? KIND_HUMAN : KIND_COMPUTER, 'I');
    set_dealer_seat(NORTH);
    set_vulnerability(0);
    reset_auction();
    deal_known_deal();
    set_gstat(GSTAT_DEAL_SHOWN);
  }

  // A finished deal of the board, entered into the match table (with the
  // origin and the report when they are given).
  static int finish(const char* title, int declarer, int level, int strain, int double_state,
                    int tricks, const ResultOrigin* origin = nullptr, BoardReport* report = nullptr) {
    set_gstat(GSTAT_DEAL_SHOWN);
    set_deal_title(title, false);
    set_declarer(declarer);
    set_contract_level(level);
    set_contract_strain(strain);
    set_double_state(double_state);
    set_gstat(GSTAT_OVER);
    return enter_to_match_table(0, tricks, false, origin, report);
  }

  // The auction of the calls, each made for the seat to bid.
  void bid(const std::vector<std::string>& calls) {
    set_gstat(GSTAT_AUCTION);
    call_script = calls;
    while (!call_script.empty() && !is_bidding_complete()) scripted_call(get_bidder());
  }

  // The play of one card: the seat to play gives its default card, the lead
  // starts the play, a full trick closes and the next one opens (after the
  // last one the play ends instead).
  void play_one_card() {
    bool first = get_trick_number() == 0 && get_trick_position() == 0;
    default_card(get_seat_to_play());
    if (first) set_gstat(GSTAT_PLAY);
    if (is_trick_complete()) close_trick();
    if (get_trick_number() < 12 || !is_trick_complete()) advance_trick_turn(false);
  }

  // Auction to the end and the opening leader ready (a passed-out deal is
  // over).
  void bid_and_open(const std::vector<std::string>& calls) {
    bid(calls);
    int declarer = get_declarer();
    if (!valid_seat(declarer)) {
      set_gstat(GSTAT_OVER);
      return;
    }
    update_known_hands();
    set_gstat(GSTAT_LEAD_DUE);
    set_first_leader(next_seat(declarer));
    advance_trick_turn(false);
  }

  void play_cards(int n) {
    for (int i = 0; i < n; i++) play_one_card();
  }

  TempInstall install;
};
