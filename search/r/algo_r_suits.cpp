// The suits of algorithm r's searched line, kept in the suit memory: one
// working entry per suit and number of cards left, with remembered moves.
#include "search/r/algo_r_suits.h"
#include "search/r/algo_r.h"
#include "search/r/suit_memory.h"

void r_suits_from_hands(const search_deal* deal, int trick, const byte shown_out[4]) {
  clear_q_suit_children();
  for (int suit = 3; suit >= 0; suit--) {
    const hand_row* rows[4];
    for (int s = 0; s < 4; s++) rows[s] = &deal->row[s][suit];
    q_suit_from_hands(suit, trick, rows, nullptr, shown_out ? shown_out[suit] : 0);
  }
}

void r_suits_from_states(const suit_state* const states[4], int trick) {
  clear_q_suit_children();
  for (int suit = 3; suit >= 0; suit--) q_suit_from_state(suit, trick, states[suit]);
}

void r_advance_suits(const byte cards[4], int seat, int trick, int played) {
  advance_q_suits(cards, seat, trick, played, trick >= 0 && trick < 13 ? algo_r().choices_tried[trick] : nullptr);
}

int r_suit_discard(uint16_t index, disc_request* req) { return eval_q_suit_discard(index, req); }
