// Suit states of algorithm r's searched line, read through the suit memory:
// one working entry per suit and number of cards left, mapped for every trick
// and move of the line.
#pragma once
#include <cstdint>
#include "search/base/discard_eval.h"
#include "search/base/suit_state.h"
#include "search/r/suit_memory.h"

// Builds the four suits' entries for trick t, move 0, from the hands (the
// cards already in the trick are not in the hands).
void r_suits_from_hands(const search_deal* deal, int trick, const byte shown_out[4]);
// The same from four given suit states (spades first in `states`, by suit).
void r_suits_from_states(const suit_state* const states[4], int trick);
// Maps the suits for the move after a card: a card of the led suit stays in
// play until the trick is complete, any other card leaves at once.
void r_advance_suits(const byte cards[4], int seat, int trick, int played);
inline uint16_t r_suit_index(int suit, int trick, int position) { return get_q_suit_index(suit, trick, position); }
inline const suit_state* r_suit_state(uint16_t index) { return get_q_suit_state(index); }
inline const lohi_block* r_suit_lohi(uint16_t index) { return make_lohi(index); }
inline int r_suit_lowest_high(uint16_t index) { return get_q_suit_lowest_high(index); }
inline const trump_side* r_suit_trump(uint16_t index, int side) { return make_dtrump(index, side); }
int r_suit_discard(uint16_t index, disc_request* req);
inline int r_suit_run_limit(uint16_t index, int side) { return get_q_suit_run_limit(index, side); }
inline int r_suit_own_cash(uint16_t index, int seat) { return get_q_suit_own_cash(index, seat); }
// The state of a suit at a trick and move.
inline const suit_state* r_state_at(int suit, int trick, int position) {
  return r_suit_state(r_suit_index(suit, trick, position));
}
