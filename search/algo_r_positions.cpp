// Table of positions searched by algorithm r: keyed by the four suits'
// holdings at a trick boundary, the leader and the tricks so far, with the
// window each result was found under.
#include <cstring>
#include "core/log.h"
#include "core/pools.h"
#include "search/algo_r.h"
#include "search/algo_r_suits.h"
#include "search/search_control.h"

namespace {

// Remembers solved positions in a fixed pool of entries linked by index, so that a search meeting
// the same cards, leader, trump and tricks so far can reuse a result. Lookup and storing build the
// same key from the suit states at the start of a trick, hash it to a bucket and work on that
// bucket's chain. clear_qhand_tab has to run first because it allocates the arrays; until then
// lookups miss and stores are dropped. Index 0 ends a chain, so entry 0 never holds a position.
struct q_entry {
  trick_pair result;
  trick_pair so_far;
  uint16_t leader, side, trump;
  int16_t low, high;
  uint32_t keys[4];
  uint32_t hash, stamp, next;
  uint64_t work;
};

struct q_table {
  q_entry* entry = nullptr;
  uint32_t* bucket = nullptr;
  int32_t count = 0, buckets = 0, level = 0;
  uint32_t free_index = 0, clock = 0;
  int32_t filled = 0;
  uint64_t stores = 0, lookups = 0, hits = 0;
};

struct level_size { int entries, buckets; };
const level_size kQhand[5] = {{10000, 15113}, {40000, 60077}, {70000, 100131},
                              {120000, 140123}, {200000, 210169}};

q_table g_q;

// Links entries 1 to count - 1 into the free list, the last one pointing to 0. The counters for
// stores, lookups and hits survive.
void chain_free() {
  memset(g_q.entry, 0, sizeof(q_entry) * (size_t)g_q.count);
  memset(g_q.bucket, 0, sizeof(uint32_t) * (size_t)g_q.buckets);
  g_q.free_index = 1;
  g_q.clock = 0;
  g_q.filled = 0;
  for (int i = 1; i < g_q.count; i++) g_q.entry[i].next = (uint32_t)(i + 1 < g_q.count ? i + 1 : 0);
}

// Reallocates only when the memory level, clamped to 1..5, has changed; otherwise the table keeps
// its contents.
void prepare() {
  int level = get_memory_model();
  if (level < 1) level = 1;
  if (level > 5) level = 5;
  if (g_q.entry && level == g_q.level) return;
  if (g_q.entry) {
    mem_free(g_q.entry);
    mem_free(g_q.bucket);
  }
  g_q.level = level;
  g_q.count = kQhand[level - 1].entries;
  g_q.buckets = kQhand[level - 1].buckets;
  g_q.entry = (q_entry*)mem_alloc(sizeof(q_entry) * (size_t)g_q.count, "qhand_tab");
  g_q.bucket = (uint32_t*)mem_alloc(sizeof(uint32_t) * (size_t)g_q.buckets, "qhand_keys");
  chain_free();
}

// Key of a suit: 0 when empty, else 2 * total + shown_out shifted above the
// holders of the positions (two bits each, lowest card first).
uint32_t suit_key(const suit_state* s) {
  if (s->total == 0) return 0;
  // Two cards, position 0 held by seat 1 and position 1 by seat 3, nobody shown out: 4, then 4 * 4
  // + 3 = 19, then 19 * 4 + 1 = 77.
  uint32_t k = (uint32_t)(2 * s->total + (s->shown_out ? 1 : 0));
  for (int p = s->total - 1; p >= 0; p--) k = (k << 2) | (s->holder_at[p] & 3u);
  return k;
}

void keys_at(int trick, uint32_t k[4]) {
  for (int s = 0; s < 4; s++) k[s] = suit_key(r_state_at(s, trick, 0));
}

// Uses just the low five bits of each suit key, so different positions can share a hash;
// find_qhand therefore compares the full keys too.
uint32_t make_hash(int leader, trick_pair so_far, const uint32_t k[4]) {
  uint32_t h = (uint32_t)(leader * 100 + so_far.ns * 10 + so_far.ew) << 20;
  h += (k[3] & 31u) << 15;
  h += (k[2] & 31u) << 10;
  h += (k[1] & 31u) << 5;
  h += k[0] & 31u;
  return h;
}

// Frees entries whose last hit lies in the oldest quarter of the clock: at clock 400, stamps 0 to
// 99 go. Below clock 4 the limit is 0 and nothing is freed, which is why insert_qhand can still
// need chain_free afterwards.
void purge_old() {
  uint32_t limit = g_q.clock / 4;
  for (int b = 0; b < g_q.buckets; b++) {
    // Points at the index that leads to the entry, so unlinking works alike for the bucket head
    // and for later entries.
    uint32_t* link = &g_q.bucket[b];
    while (*link) {
      q_entry& e = g_q.entry[*link];
      if (e.stamp < limit) {
        uint32_t i = *link;
        *link = e.next;
        e.next = g_q.free_index;
        g_q.free_index = i;
        g_q.filled--;
      } else {
        e.stamp = 0;
        link = &e.next;
      }
    }
  }
  g_q.clock = 0;
  log_message(LOG_DEBUG, "--- purge_old_hands, filled %ld\n", (long)g_q.filled);
}

}  // namespace

void clear_qhand_tab() {
  prepare();
  chain_free();
}

bool find_qhand(int leader, int trick, trick_pair so_far, trick_pair* out, int side, int low, int high,
                uint64_t* work) {
  if (!g_q.entry) return false;
  g_q.lookups++;
  g_search.work_count++;
  uint32_t keys[4];
  keys_at(trick, keys);
  uint32_t hash = make_hash(leader, so_far, keys);
  int trump = get_search_trump();
  for (uint32_t i = g_q.bucket[hash % (uint32_t)g_q.buckets]; i; i = g_q.entry[i].next) {
    q_entry& e = g_q.entry[i];
    if (e.hash != hash || e.leader != leader || e.trump != trump || e.so_far.ns != so_far.ns ||
        e.so_far.ew != so_far.ew || memcmp(e.keys, keys, sizeof(keys)) != 0)
      continue;
    // Side 255 fits any request. Otherwise the stored window must enclose the one asked for: 4..9
    // serves 5..8 but not 3..8.
    if (e.side != 255 && !(e.side == side && e.low <= low && e.high >= high)) continue;
    *out = e.result;
    *work = e.work;
    e.stamp = ++g_q.clock;
    g_q.hits++;
    return true;
  }
  return false;
}

void insert_qhand(int leader, int trick, trick_pair so_far, trick_pair result, int side, int low, int high,
                  uint64_t work) {
  if (!g_q.entry) return;
  if (g_q.free_index == 0) purge_old();
  if (g_q.free_index == 0) chain_free();
  uint32_t i = g_q.free_index;
  q_entry& e = g_q.entry[i];
  g_q.free_index = e.next;
  g_q.stores++;
  g_q.filled++;
  e.result = result;
  e.so_far = so_far;
  e.leader = (uint16_t)leader;
  e.trump = (uint16_t)get_search_trump();
  e.side = (uint16_t)side;
  e.low = (int16_t)low;
  e.high = (int16_t)high;
  keys_at(trick, e.keys);
  e.hash = make_hash(leader, so_far, e.keys);
  e.stamp = 0;
  e.work = work;
  uint32_t b = e.hash % (uint32_t)g_q.buckets;
  // Goes in front of the chain, so a newer result for the same position is met before an older
  // one.
  e.next = g_q.bucket[b];
  g_q.bucket[b] = i;
}

uint64_t get_qhand_hits() { return g_q.hits; }
