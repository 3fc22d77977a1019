// Position tables: results of searched positions keyed by the four suit keys,
// the leader and the tricks so far, with the window they were found under.
#include <cstring>
#include "core/log.h"
#include "core/pools.h"
#include "search/alpha_search.h"
#include "search/position_tables.h"
#include "search/suit_state.h"

namespace {

// Caches search results in a fixed pool of entries, chained by index from hash buckets. A lookup
// builds the keys from the current suit states, walks one chain and accepts an entry only if the
// position matches in full and its window covers the one asked for. Storing takes an entry from
// the free list, purging little used ones when it runs out. init_position_tables must run before
// results can be stored; close keeps the memory for the next init, while reset gives it back.
struct position_entry {
  trick_pair result;
  trick_pair so_far;
  uint16_t leader;
  uint16_t side;
  uint16_t trump;     // the suit keys do not tell the trump suit
  int16_t low, high;
  uint32_t keys[4];   // clubs, diamonds, hearts, spades
  uint32_t bucket;
  uint32_t hash;
  uint32_t stamp;
  uint32_t next;
  uint64_t work;
};

// Index 0 ends both the bucket chains and the free list, so entry[0] is not used and a table of
// 10000 holds 9999 results. clock counts hits since the last purge or clearing.
struct hand_table {
  position_entry* entry = nullptr;
  uint32_t* bucket = nullptr;
  int32_t count = 0, buckets = 0;
  uint32_t free_index = 0;
  uint32_t clock = 0;
  int32_t filled = 0;
  uint64_t stores = 0, lookups = 0, visited = 0, hits = 0;
};

struct level_size { int entries, buckets; };
const level_size kPhand[5] = {{10000, 15113}, {40000, 60077}, {70000, 100131},
                              {120000, 140123}, {200000, 210169}};

hand_table g_phand;
bool g_prepared = false;
int g_level = 0;

// Empties the table and links entries 1 to count - 1 into the free list. The statistics are left
// alone, so they go on counting across a clearing.
void chain_free(hand_table& t) {
  memset(t.entry, 0, sizeof(position_entry) * (size_t)t.count);
  memset(t.bucket, 0, sizeof(uint32_t) * (size_t)t.buckets);
  t.free_index = 1;
  t.clock = 0;
  t.filled = 0;
  for (int i = 1; i < t.count; i++) t.entry[i].next = (uint32_t)(i + 1 < t.count ? i + 1 : 0);
}

void purge_old_hands(hand_table& t) {
  // Entries without a hit have stamp 0; a hit stamps the entry with the new clock. At clock 100
  // the limit is 25, so those last hit before stamp 25 go. Below clock 4 the limit is 0 and
  // nothing is freed.
  uint32_t limit = t.clock / 4;
  for (int b = 0; b < t.buckets; b++) {
    uint32_t* link = &t.bucket[b];
    while (*link) {
      position_entry& e = t.entry[*link];
      if (e.stamp < limit) {
        uint32_t i = *link;
        *link = e.next;
        e.next = t.free_index;
        t.free_index = i;
        t.filled--;
      } else {
        // The clock restarts below, so survivors restart too and need a new hit to outlast the
        // next purge.
        e.stamp = 0;
        link = &e.next;
      }
    }
  }
  t.clock = 0;
  log_message(LOG_DEBUG, "--- purge_old_hands, filled %ld\n", (long)t.filled);
}

void current_keys(uint32_t keys[4]) {
  for (int s = 0; s < 4; s++) keys[s] = get_psuit(peek_psuit(s))->key;
}

uint32_t make_hash(int leader, trick_pair so_far, const uint32_t k[4]) {
  // The low 5 bits of each key fill bits 0 to 19, with leader and tricks above them. Different
  // scores can share a value (1-0 and 0-10 both add 10), so the hash is only a quick test before
  // the full comparison.
  uint32_t h = (uint32_t)(leader * 100 + so_far.ns * 10 + so_far.ew) << 20;
  h += (k[3] & 31u) << 15;
  h += (k[2] & 31u) << 10;
  h += (k[1] & 31u) << 5;
  h += k[0] & 31u;
  return h;
}

bool find_hand(hand_table& t, int leader, trick_pair so_far, const uint32_t keys[4],
               trick_pair* out, int side, int low, int high, uint64_t* work) {
  if (!t.entry) return false;
  t.lookups++;
  uint32_t hash = make_hash(leader, so_far, keys);
  for (uint32_t i = t.bucket[hash % (uint32_t)t.buckets]; i; i = t.entry[i].next) {
    position_entry& e = t.entry[i];
    t.visited++;
    if (e.hash != hash || e.leader != leader || e.trump != get_search_trump() || e.so_far.ns != so_far.ns ||
        e.so_far.ew != so_far.ew || memcmp(e.keys, keys, sizeof(e.keys)) != 0)
      continue;
    // Side 255 marks a result good for any side and window. Otherwise the stored window must
    // contain the requested one: 3 to 7 answers 4 to 6 but not 2 to 6. The walk goes on after a
    // mismatch because the chain may hold the same position under another window.
    if (e.side != 255 && !(e.side == side && e.low <= low && e.high >= high)) continue;
    *out = e.result;
    *work = e.work;
    e.stamp = ++t.clock;
    t.hits++;
    return true;
  }
  return false;
}

void insert_hand(hand_table& t, int leader, trick_pair so_far, const uint32_t keys[4],
                 trick_pair result, int side, int low, int high, uint64_t work) {
  if (!t.entry) return;
  // A purge may free nothing, hence the second test before an entry is taken.
  if (t.free_index == 0) purge_old_hands(t);
  if (t.free_index == 0) {
    // A cache: when nothing is old enough to go, start it afresh.
    log_message(LOG_DEBUG, "insert_hand: table full, cleared\n");
    chain_free(t);
  }
  uint32_t i = t.free_index;
  position_entry& e = t.entry[i];
  t.free_index = e.next;
  t.stores++;
  t.filled++;
  e.result = result;
  e.so_far = so_far;
  e.leader = (uint16_t)leader;
  e.trump = (uint16_t)get_search_trump();
  e.side = (uint16_t)side;
  e.low = (int16_t)low;
  e.high = (int16_t)high;
  memcpy(e.keys, keys, sizeof(e.keys));
  e.hash = make_hash(leader, so_far, keys);
  e.bucket = e.hash % (uint32_t)t.buckets;
  e.stamp = 0;
  e.work = work;
  // Goes in at the head of the chain without a search for duplicates, so the newest of several
  // fitting results is found first.
  e.next = t.bucket[e.bucket];
  t.bucket[e.bucket] = i;
}

}  // namespace

void init_position_tables() {
  init_psuit_tables();
  if (g_prepared) return;
  int level = get_memory_model();
  if (level < 1) level = 1;
  if (level > 5) level = 5;
  // Memory is allocated again only when the level changes or none is held; otherwise the old
  // arrays are reused and chain_free clears them.
  if (level != g_level || !g_phand.entry) {
    log_message(LOG_DEBUG, "- p-hands %d, key_refs %d - need %lu\n", kPhand[level - 1].entries,
                kPhand[level - 1].buckets,
                (unsigned long)(sizeof(position_entry) * (size_t)kPhand[level - 1].entries));
    if (g_phand.entry) mem_free(g_phand.entry);
    if (g_phand.bucket) mem_free(g_phand.bucket);
    g_phand.count = kPhand[level - 1].entries;
    g_phand.buckets = kPhand[level - 1].buckets;
    g_phand.entry = (position_entry*)mem_alloc(sizeof(position_entry) * (size_t)g_phand.count, "phand_tab");
    g_phand.bucket = (uint32_t*)mem_alloc(sizeof(uint32_t) * (size_t)g_phand.buckets, "phandTI");
    g_level = level;
  }
  g_prepared = true;
  chain_free(g_phand);
  clear_alpha_cache();
}

// Clears the prepared mark but not the entries: the next init does that, at once when again is
// set.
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

void reset_position_tables() {
  if (g_phand.entry) mem_free(g_phand.entry);
  if (g_phand.bucket) mem_free(g_phand.bucket);
  // The null pointers make find_hand and insert_hand return early until the next init.
  g_phand = hand_table();
  g_prepared = false;
  g_level = 0;
  reset_psuit_tables();
}

// On a miss out and work are left untouched, so the caller must test the result first.
bool find_phand(int leader, trick_pair so_far, trick_pair* out, int side, int low, int high,
                uint64_t* work) {
  uint32_t keys[4];
  current_keys(keys);
  return find_hand(g_phand, leader, so_far, keys, out, side, low, high, work);
}

void insert_phand(int leader, trick_pair so_far, trick_pair result, int side, int low,
                  int high, uint64_t work) {
  uint32_t keys[4];
  // The keys come from the suit states as they stand now, so the caller must have taken back all
  // cards played below the position the result belongs to.
  current_keys(keys);
  insert_hand(g_phand, leader, so_far, keys, result, side, low, high, work);
}

position_table_stats get_phand_stats() {
  position_table_stats s = {g_phand.stores, g_phand.lookups, g_phand.visited, g_phand.hits,
                            g_phand.filled, g_phand.count};
  return s;
}
