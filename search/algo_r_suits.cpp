// Working suit entries of algorithm r: the entry of suit s with k cards left
// is rewritten as the line goes down and stays valid for the moves above it.
#include "search/algo_r_suits.h"
#include <cstring>
#include "core/log.h"
#include "search/search_types.h"

namespace {

// Holds one working entry for each suit and number of cards left, while a map tells which entry
// applies at each trick and position. The two starting functions fill the map for one trick;
// r_advance_suits then carries it forward card by card and derives smaller suits when a trick is
// complete. High-card data and trump roles are computed on first request and kept until their
// entry is rewritten. Because another line with the same card count reuses the entry, the map and
// entries must be advanced along the current line before they are read.
struct r_entry {
  suit_state ss;
  lohi_block lohi;
  trump_block trump;
  disc_cache disc;
  byte state;   // 1 set, |2 lohi, |8 trump roles
};

r_entry g_entry[4 * 14 + 1];
uint16_t g_map[4][13][4];

// Suit 0 with no cards gives 1 and suit 3 with 13 cards gives 56, leaving 0 to mean no entry.
uint16_t entry_of(int suit, int total) { return (uint16_t)(suit * 14 + total + 1); }

// An index out of range yields the spare entry 0, so callers always get a pointer.
r_entry* at(uint16_t index) {
  if (index == 0 || index > 4 * 14) return &g_entry[0];
  return &g_entry[index];
}

void store(int suit, int trick, const suit_state* s) {
  uint16_t i = entry_of(suit, s->total);
  r_entry* e = at(i);
  // Clearing the whole entry also drops the state bits, so values computed for an earlier holding
  // of the same size are not served again.
  memset(e, 0, sizeof(*e));
  e->ss = *s;
  e->ss.trick = nullptr;
  e->state = 1;
  g_map[suit][trick][0] = i;
}

}  // namespace

void r_suits_from_hands(const search_deal* deal, int trick, const byte shown_out[4]) {
  memset(g_map, 0, sizeof(g_map));
  for (int suit = 3; suit >= 0; suit--) {
    const hand_row* rows[4];
    for (int s = 0; s < 4; s++) rows[s] = &deal->row[s][suit];
    suit_state ss;
    make_sequence(&ss, suit, rows, nullptr, 0, shown_out ? shown_out[suit] : 0);
    summarize_suit_state(&ss, 0);
    store(suit, trick, &ss);
  }
}

void r_suits_from_states(const suit_state* const states[4], int trick) {
  memset(g_map, 0, sizeof(g_map));
  for (int suit = 3; suit >= 0; suit--) store(suit, trick, states[suit]);
}

void r_advance_suits(const byte cards[4], int seat, int trick, int played) {
  (void)seat;
  int nt = trick, np = played + 1;
  if (played == 3) { nt = trick + 1; np = 0; }
  if (nt > 12) return;
  // Suits that lose no card keep this index, and with it whatever has already been computed for
  // them.
  for (int s = 0; s < 4; s++) g_map[s][nt][np] = g_map[s][trick][played];
  if (played < 3) return;
  // The trick is complete: its cards leave their suits.
  for (int suit = 0; suit < 4; suit++) {
    int f = 0;
    for (int x = 0; x < 4; x++)
      if (cards[x] != 255 && card_suit(cards[x]) == suit) f++;
    if (f == 0) continue;
    r_entry* cur = at(g_map[suit][trick][played]);
    int total = cur->ss.total;
    if (total < f) {
      search_fault("r_advance_suits: %d cards of suit %d not in play, fatal\n", f, suit);
      return;
    }
    // At least one card leaves, so this is a different entry from the source: seven cards minus
    // three played gives the entry for four. Clearing it leaves the source intact.
    uint16_t ni = entry_of(suit, total - f);
    r_entry* ne = at(ni);
    memset(ne, 0, sizeof(*ne));
    ne->ss = cur->ss;
    for (int x = 0; x < 4; x++)
      if (cards[x] != 255 && card_suit(cards[x]) == suit) card_del(&ne->ss, x, cards[x]);
    summarize_suit_state(&ne->ss, 0);
    ne->state = 1;
    g_map[suit][nt][np] = ni;
  }
}

uint16_t r_suit_index(int suit, int trick, int position) {
  if (suit < 0 || suit > 3 || trick < 0 || trick > 12 || position < 0 || position > 3) return 0;
  return g_map[suit][trick][position];
}

const suit_state* r_suit_state(uint16_t index) { return &at(index)->ss; }

const lohi_block* r_suit_lohi(uint16_t index) {
  r_entry* e = at(index);
  if (!(e->state & 2)) {
    calc_suit_lohi(&e->ss, &e->lohi);
    e->state |= 2;
  }
  return &e->lohi;
}

int r_suit_lowest_high(uint16_t index) { return r_suit_lohi(index)->lowest_high; }

const trump_side* r_suit_trump(uint16_t index, int side) {
  r_entry* e = at(index);
  if (!(e->state & 8)) {
    memset(&e->trump, 0, sizeof(e->trump));
    // Goes through r_suit_lohi so that the high-card data exists before the roles are derived from
    // it.
    calc_trump_roles(&e->ss, r_suit_lohi(index), &e->trump);
    e->state |= 8;
  }
  return &e->trump.side[side & 1];
}

int r_suit_discard(uint16_t index, disc_request* req) {
  r_entry* e = at(index);
  return disc(&e->ss, r_suit_lohi(index), &e->disc, req);
}
