// Chained hash table of searched positions.
#include "search/base/hand_table.h"
#include <cstring>
#include "core/log.h"
#include "core/pools.h"

namespace {

// Each level has more buckets than entries, so chains average less than one entry even in a full
// table.
struct level_size { int entries, buckets; };
const level_size kSizes[5] = {{10000, 15113}, {40000, 60077}, {70000, 100131},
                              {120000, 140123}, {200000, 210169}};

// Packs the low five bits of each suit key below the leader and tricks. Different positions can
// share a value, as 1-0 and 0-10 tricks both give 10, and trump is left out, so find_hand compares
// the full fields too.
uint32_t make_hash(int leader, trick_pair so_far, const uint32_t k[4]) {
  uint32_t h = (uint32_t)(leader * 100 + so_far.ns * 10 + so_far.ew) << 20;
  h += (k[3] & 31u) << 15;
  h += (k[2] & 31u) << 10;
  h += (k[1] & 31u) << 5;
  h += k[0] & 31u;
  return h;
}

void purge_old_hands(hand_table& t) {
  // An entry's stamp is the clock at its last hit, 0 if it had none. With the clock at 1000,
  // stamps below 250 go; survivors restart at 0 with the clock.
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
        e.stamp = 0;
        link = &e.next;
      }
    }
  }
  t.clock = 0;
  log_message(LOG_DEBUG, "--- purge_old_hands, filled %ld\n", (long)t.filled);
}

}  // namespace

// The entries need no clearing: an entry is written whole when it is taken.
void chain_free(hand_table& t) {
  memset(t.bucket, 0, sizeof(uint32_t) * (size_t)t.buckets);
  t.free_index = 0;
  // Index 0 ends a chain, so entry 0 is not handed out and the first fresh one is 1.
  t.fresh = 1;
  t.clock = 0;
  t.filled = 0;
}

bool size_hand_table(hand_table& t, int level, const char* entry_tag, const char* bucket_tag) {
  if (level < 1) level = 1;
  if (level > 5) level = 5;
  // An unchanged level keeps the table and its contents; emptying it is left to chain_free.
  if (t.entry && level == t.level) return false;
  free_hand_table(t);
  t.level = level;
  t.count = kSizes[level - 1].entries;
  t.buckets = kSizes[level - 1].buckets;
  t.entry = (position_entry*)mem_alloc(sizeof(position_entry) * (size_t)t.count, entry_tag);
  t.bucket = (uint32_t*)mem_alloc(sizeof(uint32_t) * (size_t)t.buckets, bucket_tag);
  return true;
}

void free_hand_table(hand_table& t) {
  if (t.entry) mem_free(t.entry);
  if (t.bucket) mem_free(t.bucket);
  t = hand_table();
}

bool find_hand(hand_table& t, int leader, int trump, trick_pair so_far, const uint32_t keys[4],
               trick_pair* out, int side, int low, int high, uint64_t* work) {
  if (!t.entry) return false;
  t.lookups++;
  uint32_t hash = make_hash(leader, so_far, keys);
  for (uint32_t i = t.bucket[hash % (uint32_t)t.buckets]; i; i = t.entry[i].next) {
    position_entry& e = t.entry[i];
    t.visited++;
    if (e.hash != hash || e.leader != leader || e.trump != trump || e.so_far.ns != so_far.ns ||
        e.so_far.ew != so_far.ew || memcmp(e.keys, keys, sizeof(e.keys)) != 0)
      continue;
    // Side 255 holds for any window. Otherwise the stored window must enclose the asked one: 3 to
    // 7 serves 4 to 6 but not 2 to 6.
    if (e.side != 255 && !(e.side == side && e.low <= low && e.high >= high)) continue;
    *out = e.result;
    *work = e.work;
    e.stamp = ++t.clock;
    t.hits++;
    return true;
  }
  return false;
}

void insert_hand(hand_table& t, int leader, int trump, trick_pair so_far, const uint32_t keys[4],
                 trick_pair result, int side, int low, int high, uint64_t work) {
  if (!t.entry) return;
  // Full means no freed entry and no fresh one left; only then is a purge worth its walk over all
  // buckets.
  bool full = t.free_index == 0 && (t.fresh == 0 || t.fresh >= (uint32_t)t.count);
  if (full) purge_old_hands(t);
  if (full && t.free_index == 0) {
    // A cache: when nothing is old enough to go, start it afresh.
    log_message(LOG_DEBUG, "insert_hand: table full, cleared\n");
    chain_free(t);
  }
  uint32_t i;
  if (t.free_index != 0) {
    i = t.free_index;
    // next doubles as the free chain's link and must be read before the entry is linked into a
    // bucket.
    t.free_index = t.entry[i].next;
  } else {
    i = t.fresh++;
  }
  position_entry& e = t.entry[i];
  t.stores++;
  t.filled++;
  e.result = result;
  e.so_far = so_far;
  e.leader = (uint16_t)leader;
  e.trump = (uint16_t)trump;
  e.side = (uint16_t)side;
  e.low = (int16_t)low;
  e.high = (int16_t)high;
  memcpy(e.keys, keys, sizeof(e.keys));
  e.hash = make_hash(leader, so_far, keys);
  e.stamp = 0;
  e.work = work;
  uint32_t b = e.hash % (uint32_t)t.buckets;
  // Goes to the head of its chain without a search for an older entry of the position, so the
  // newest is met first.
  e.next = t.bucket[b];
  t.bucket[b] = i;
}

