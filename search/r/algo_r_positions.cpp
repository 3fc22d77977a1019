// Table of positions searched by algorithm r: keyed by the four suits'
// holdings at a trick boundary, the leader and the tricks so far, with the
// window each result was found under.
#include <cstring>
#include "core/log.h"
#include "core/pools.h"
#include "search/base/hand_table.h"
#include "search/base/search_state.h"
#include "search/r/algo_r.h"
#include "search/r/algo_r_suits.h"
#include "search/search_session.h"

namespace {

// This file's part of the search session.
struct r_positions_part {
  hand_table q;
  ~r_positions_part() { free_hand_table(q); }
};
r_positions_part& part() { return session_part<r_positions_part>(PART_R_POSITIONS); }

// Key of a suit: 0 when empty, else 2 * total + shown_out shifted above the
// holders of the positions (two bits each, lowest card first).
uint32_t suit_key(const suit_state* s) {
  if (s->total == 0) return 0;
  uint32_t k = (uint32_t)(2 * s->total + (s->shown_out ? 1 : 0));
  for (int p = s->total - 1; p >= 0; p--) k = (k << 2) | (s->holder_at[p] & 3u);
  return k;
}

void keys_at(int trick, uint32_t k[4]) {
  for (int s = 0; s < 4; s++) k[s] = suit_key(r_state_at(s, trick, 0));
}

}  // namespace

void clear_qhand_tab() {
  size_hand_table(part().q, get_memory_model(), "qhand_tab", "qhand_keys");
  chain_free(part().q);
}

bool find_qhand(int leader, int trick, trick_pair so_far, trick_pair* out, int side, int low, int high,
                uint64_t* work) {
  if (!part().q.entry) return false;
  search_state().work_count++;
  uint32_t keys[4];
  keys_at(trick, keys);
  return find_hand(part().q, leader, get_search_trump(), so_far, keys, out, side, low, high, work);
}

void insert_qhand(int leader, int trick, trick_pair so_far, trick_pair result, int side, int low, int high,
                  uint64_t work) {
  if (!part().q.entry) return;
  uint32_t keys[4];
  keys_at(trick, keys);
  insert_hand(part().q, leader, get_search_trump(), so_far, keys, result, side, low, high, work);
}

uint64_t get_qhand_hits() { return part().q.hits; }
