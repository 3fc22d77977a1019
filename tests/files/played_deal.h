// A deal played through the game core for the export and printing tests:
// the hands, an auction with an alerted call, n cards by the default card
// choice, and the deal's remarks.
#pragma once
#include <cstring>
#include "core/auction.h"
#include "core/card_table.h"
#include "core/deal_record.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/score.h"
#include "core/tricks.h"
#include "core/types.h"

namespace played_deal {

// North, East, South, West as spades.hearts.diamonds.clubs; West is void in spades.
inline const char* const HANDS[4] = {"AKJ52.Q84.K93.73", "Q43.KJ72.AJ8.Q84", "T9876.A9.7542.KJ",
                                     ".T653.QT6.AT9652"};

inline void deal_hands() {
  reset_auction_state();
  reset_card_table_state();
  init_card_state();
  reset_cards(false, 255);
  reset_card_status();
  for (int seat = 0; seat < 4; seat++) {
    int suit = SPADES;
    for (const char* p = HANDS[seat]; *p; p++) {
      if (*p == '.') {
        suit--;
        continue;
      }
      static const char RANKS[] = "23456789TJQKA";
      put_card_in_hand(seat, card_code(int(strchr(RANKS, *p) - RANKS), suit), true);
    }
  }
  set_dealer_seat(NORTH);
  set_vulnerability(2);
  reset_auction();
  clear_tricks();
}

inline void call(const char* text, int alert = 0) {
  int level, strain, a;
  parse_call_text(text, false, &level, &strain, &a);
  add_call(level, strain, alert);
}

// 1S (alerted) by North, 4S by South: North declares, East leads.
inline void bid() {
  set_gstat(GSTAT_AUCTION);
  call("1S", 1);
  call("P");
  call("4S");
  for (int i = 0; i < 3; i++) call("P");
  set_gstat(GSTAT_LEAD_DUE);
  set_first_leader(next_seat(get_declarer()));
  advance_trick_turn(false);
}

// Plays n cards; a trick after the last full one stays not begun.
inline void play(int n) {
  for (int k = 0; k < n; k++) {
    play_card(pick_default_card(get_seat_to_play()), false);
    if (k == 0) set_gstat(GSTAT_PLAY);
    bool complete = is_trick_complete();
    if (complete) close_trick();
    if (!complete || k + 1 < n) advance_trick_turn(false);
  }
}

// The remarks stored as the deal's work remark list.
inline void set_remarks(const char* dealt, const char* play_end) {
  static char buffer[4096];
  remark_list* list = init_remark_list(buffer, sizeof buffer);
  if (dealt) add_remark_text(list, REMARK_DEALT, dealt, false);
  if (play_end) add_remark_text(list, REMARK_PLAY_END, play_end, false);
  store_work_remark_list(list);
}

}  // namespace played_deal
