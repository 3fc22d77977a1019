// Position tables: results of searched positions keyed by the four suit keys,
// the leader and the tricks so far, with the window they were found under.
#include <cstring>
#include "core/log.h"
#include "core/pools.h"
#include "search/base/alpha_search.h"
#include "search/base/hand_table.h"
#include "search/base/position_tables.h"
#include "search/base/suit_state.h"
#include "search/r/suit_memory.h"

namespace {

hand_table g_phand;
bool g_prepared = false;

void current_keys(uint32_t keys[4]) {
  for (int s = 0; s < 4; s++) keys[s] = get_psuit(peek_psuit(s))->key;
}

}  // namespace

void init_position_tables() {
  add_pool_release_hook(close_position_tables);
  init_psuit_tables();
  init_q_suit_memory();
  if (g_prepared) return;
  if (size_hand_table(g_phand, get_memory_model(), "phand_tab", "phandTI"))
    log_message(LOG_DEBUG, "- p-hands %d, key_refs %d - need %lu\n", g_phand.count, g_phand.buckets,
                (unsigned long)(sizeof(position_entry) * (size_t)g_phand.count));
  g_prepared = true;
  chain_free(g_phand);
  clear_alpha_cache();
}

void close_position_tables(int again) {
  close_psuit_tables();
  if (g_prepared) {
    if (get_log_amount(LOG_PLAY_GENER) >= 3 && g_phand.stores)
      log_message(LOG_PLAY_GENER, "- phand statist: store %lu find %lu search %lu found %lu\n",
                  (unsigned long)g_phand.stores, (unsigned long)g_phand.lookups,
                  (unsigned long)g_phand.visited, (unsigned long)g_phand.hits);
    g_phand.stores = g_phand.lookups = g_phand.visited = g_phand.hits = 0;
    g_prepared = false;
  }
  if (again) init_position_tables();
}

void drop_position_tables() {
  drop_psuit_tables();
  if (!g_prepared) return;
  chain_free(g_phand);
  clear_alpha_cache();
}

void reset_position_tables() {
  free_hand_table(g_phand);
  g_prepared = false;
  reset_psuit_tables();
}

bool find_phand(int leader, trick_pair so_far, trick_pair* out, int side, int low, int high,
                uint64_t* work) {
  uint32_t keys[4];
  current_keys(keys);
  return find_hand(g_phand, leader, get_search_trump(), so_far, keys, out, side, low, high, work);
}

void insert_phand(int leader, trick_pair so_far, trick_pair result, int side, int low,
                  int high, uint64_t work) {
  uint32_t keys[4];
  current_keys(keys);
  insert_hand(g_phand, leader, get_search_trump(), so_far, keys, result, side, low, high, work);
}

position_table_stats get_phand_stats() {
  position_table_stats s = {g_phand.stores, g_phand.lookups, g_phand.visited, g_phand.hits,
                            g_phand.filled, g_phand.count};
  return s;
}
