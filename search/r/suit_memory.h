// Suit memory of algorithm r: one working entry per suit and number of cards
// left, and a pool of remembered transitions (the entry a card or a trick
// leads to), so that a move tried again copies its suit state and
// evaluations instead of computing them.
#pragma once
#include <cstdint>
#include "search/base/discard_eval.h"
#include "search/base/suit_state.h"
#include "search/search_session.h"

// One remembered move of an entry.
struct q_suit_child {
  uint16_t index;   // pool entry of the resulting suit
  byte leader;      // leader of a completed trick, else 255
  byte seat;        // seat that played the card, 255 for a completed trick
  byte cards[4];    // trick cards by seat
};

const int kQSuitMaxChildren = 8;

// The psuit body without weight records; state as a psuit's:
// 0 clean, 1 set, 2 with lohi block, |8 with trump block.
struct q_suit_body {
  uint16_t state;
  uint16_t slot;
  uint32_t key;
  uint16_t next;   // free-list link of pool entries
  suit_state ss;
  lohi_block lohi;
  trump_block trump;
  disc_cache discards;
  byte run_limit[2];          // per side, see get_q_suit_run_limit
  byte run_limit_known;       // bit per side
  byte own_cash[4];           // per seat, see get_q_suit_own_cash
  byte own_cash_known;        // bit per seat
};

struct q_suit_entry {
  uint16_t pool_index;    // pool entry remembering this entry, 0 = none
  uint16_t child_count;
  q_suit_child child[kQSuitMaxChildren];
  q_suit_body body;
};

// Working entry of suit s with t cards left: s * 14 + t + 1 (1..56).
inline uint16_t q_suit_working_index(int suit, int cards_left) {
  return (uint16_t)(suit * 14 + cards_left + 1);
}

// The working entries and their map by trick and move, a part of the search
// session owned by suit_memory.cpp; declared here only so that the readings
// below, taken at every move of the search, compile inline.
namespace q_suit_tables {
const int kWorkingEntries = 57;   // index 0 unused
}  // namespace q_suit_tables
struct q_suit_work_tables {
  q_suit_entry work[q_suit_tables::kWorkingEntries];
  uint16_t map[13][4][4];   // trick, position, suit
};
inline q_suit_work_tables& q_suit_work() {
  return session_part<q_suit_work_tables>(PART_SUIT_MEMORY_TABLES);
}

// Set-up at the start of an analysis series (sizes the pool by memory level);
// close does nothing; reset frees everything (tests).
void init_q_suit_memory();
void close_q_suit_memory();
void reset_q_suit_memory();

// Forgets every remembered move (start of each analysis of algorithm r).
void clear_q_suit_children();

// The suit's working entry built from the hands at the trick (cards of the
// trick under way stay in play), mapped for position 0 of the trick.
uint16_t q_suit_from_hands(int suit, int trick, const hand_row* rows[4],
                           const current_trick* cards, int shown_out);
uint16_t q_suit_from_state(int suit, int trick, const suit_state* s);

// Working entry of the suit at (trick 0..12, position 0..3 in the trick).
inline uint16_t get_q_suit_index(int suit, int trick, int position) {
  if (suit < 0 || suit > 3 || trick < 0 || trick > 12 || position < 0 || position > 3)
    return 0;
  return q_suit_work().map[trick][position][suit];
}
q_suit_body* get_q_suit(uint16_t index);
inline suit_state* get_q_suit_state(uint16_t index) {
  return index > 0 && index < q_suit_tables::kWorkingEntries ? &q_suit_work().work[index].body.ss : nullptr;
}

// After seat played its card (cards: the trick's cards by seat) at trick,
// with played cards already in the trick before it (0..3): maps the suits for
// the next position. counts: the choice counts of the trick by move (0 = the
// leader's); a move is remembered only when one of the moves so far had more
// than one choice; null counts as single choices.
void advance_q_suits(const byte cards[4], int seat, int trick, int played,
                     const uint16_t counts[4]);

// Evaluations of a working entry, computed on demand. The `_checked` forms
// check the index, compute what is missing and report a clean entry; the
// inline forms answer from what the entry already holds and call them
// otherwise.
const lohi_block* make_lohi_checked(uint16_t index);
const trump_side* make_dtrump_checked(uint16_t index, int side);
int get_q_suit_run_limit_checked(uint16_t index, int side);
int get_q_suit_own_cash_checked(uint16_t index, int seat);
int eval_q_suit_discard(uint16_t index, disc_request* req);

// The working entry's body once its lohi block is made, else null.
inline const q_suit_body* q_suit_ready(uint16_t index) {
  if (index == 0 || index >= q_suit_tables::kWorkingEntries) return nullptr;
  const q_suit_body* b = &q_suit_work().work[index].body;
  return b->state > 1 ? b : nullptr;
}
inline const lohi_block* make_lohi(uint16_t index) {
  const q_suit_body* b = q_suit_ready(index);
  return b ? &b->lohi : make_lohi_checked(index);
}
inline int get_q_suit_lowest_high(uint16_t index) { return make_lohi(index)->lowest_high; }
inline const trump_side* make_dtrump(uint16_t index, int side) {
  const q_suit_body* b = q_suit_ready(index);
  return b && (b->state & 8) ? &b->trump.side[side & 1] : make_dtrump_checked(index, side);
}
// The run the side cashes without an entry outside the suit
// (suit_run_limit), found once per entry.
inline int get_q_suit_run_limit(uint16_t index, int side) {
  const q_suit_body* b = q_suit_ready(index);
  return b && (b->run_limit_known >> (side & 1) & 1) ? b->run_limit[side & 1]
                                                      : get_q_suit_run_limit_checked(index, side);
}
// The rounds the seat's side wins in a row with the seat leading
// (cash_from_hand), found once per entry.
inline int get_q_suit_own_cash(uint16_t index, int seat) {
  const q_suit_body* b = q_suit_ready(index);
  return b && (b->own_cash_known >> (seat & 3) & 1) ? b->own_cash[seat & 3]
                                                     : get_q_suit_own_cash_checked(index, seat);
}

// Remembers working entry x as the child of working entry parent for the
// move (seat 255: the completed trick led by leader).
void clear_qsuit_memtab(uint16_t parent, uint16_t x, int seat, const byte cards[4],
                        int leader);

// Trace as log_psuit: flags above 0 the suit state, not 1 the lohi block,
// 8 the trump block.
void log_q_suit(int channel, uint16_t index, int flags);

// Inspection (tests and statistics).
const q_suit_entry* get_q_suit_entry(uint16_t index);        // working entry
const q_suit_entry* get_q_suit_pool_entry(uint16_t index);   // pool entry taken since the clear, else null
int q_suit_pool_size();
int q_suit_child_limit();
int q_suit_pool_free_count();
