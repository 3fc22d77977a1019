// Position tables: results of searched positions keyed by the four suit keys,
// the leader and the tricks so far, with the window they were found under.
#include <cstring>
#include <mutex>
#include "core/log.h"
#include "core/pools.h"
#include "search/base/alpha_search.h"
#include "search/base/hand_table.h"
#include "search/base/position_tables.h"
#include "search/base/suit_state.h"
#include "search/r/suit_memory.h"
#include "search/search_session.h"

namespace {

// This file's part of the search session.
struct position_tables_part {
  hand_table phand;
  // Set between init and close. The table's memory outlives a close, so this flag and not the
  // entry pointer tells whether it is ready.
  bool prepared = false;
  ~position_tables_part() { free_hand_table(phand); }
};
position_tables_part& part() { return session_part<position_tables_part>(PART_POSITION_TABLES); }

// Reads the keys of the suit states current at this moment. A result must therefore be stored
// while the suits stand as they did at its lookup, or it is filed under another position.
void current_keys(uint32_t keys[4]) {
  for (int s = 0; s < 4; s++) keys[s] = get_psuit(peek_psuit(s))->key;
}

}  // namespace

void init_position_tables() {
  // The core's list of hooks is shared by every analysing thread.
  static std::mutex hooks;
  {
    std::lock_guard<std::mutex> lock(hooks);
    add_pool_release_hook(close_position_tables);
  }
  // These two run on every call, even when the position table is already prepared.
  init_psuit_tables();
  init_q_suit_memory();
  if (part().prepared) return;
  if (size_hand_table(part().phand, get_memory_model(), "phand_tab", "phandTI"))
    log_message(LOG_DEBUG, "- p-hands %d, key_refs %d - need %lu\n", part().phand.count, part().phand.buckets,
                (unsigned long)(sizeof(position_entry) * (size_t)part().phand.count));
  part().prepared = true;
  // Needed whether the table was just allocated or kept from an earlier analysis: it clears the
  // buckets and sets the first usable entry.
  chain_free(part().phand);
  clear_alpha_cache();
}

// Keeps the position table allocated and only zeroes its counters and the flag; the next init
// empties it and fits it to the memory level. With again set that happens at once.
void close_position_tables(int again) {
  close_psuit_tables();
  if (part().prepared) {
    if (get_log_amount(LOG_PLAY_GENER) >= 3 && part().phand.stores)
      log_message(LOG_PLAY_GENER, "- phand statist: store %lu find %lu search %lu found %lu\n",
                  (unsigned long)part().phand.stores, (unsigned long)part().phand.lookups,
                  (unsigned long)part().phand.visited, (unsigned long)part().phand.hits);
    part().phand.stores = part().phand.lookups = part().phand.visited = part().phand.hits = 0;
    part().prepared = false;
  }
  if (again) init_position_tables();
}

void drop_position_tables() {
  drop_psuit_tables();
  // An unprepared table needs no emptying here, since init does it.
  if (!part().prepared) return;
  chain_free(part().phand);
  clear_alpha_cache();
}

void reset_position_tables() {
  free_hand_table(part().phand);
  // Without this the next init would return early and leave the session without a table.
  part().prepared = false;
  reset_psuit_tables();
}

bool find_phand(int leader, trick_pair so_far, trick_pair* out, int side, int low, int high,
                uint64_t* work) {
  uint32_t keys[4];
  current_keys(keys);
  // Trump is passed separately because the suit keys do not tell it.
  return find_hand(part().phand, leader, get_search_trump(), so_far, keys, out, side, low, high, work);
}

void insert_phand(int leader, trick_pair so_far, trick_pair result, int side, int low,
                  int high, uint64_t work) {
  uint32_t keys[4];
  current_keys(keys);
  insert_hand(part().phand, leader, get_search_trump(), so_far, keys, result, side, low, high, work);
}

position_table_stats get_phand_stats() {
  position_table_stats s = {part().phand.stores, part().phand.lookups, part().phand.visited, part().phand.hits,
                            part().phand.filled, part().phand.count};
  return s;
}
