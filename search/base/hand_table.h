// Chained hash table of searched positions: the result of a position keyed
// by the four suit keys, the leader, the trump suit and the tricks so far,
// with the window it was found under. The p_q search and algorithm r each
// keep one.
#pragma once
#include <cstdint>
#include "search/base/search_types.h"

struct position_entry {
  trick_pair result;
  trick_pair so_far;
  uint16_t leader;
  uint16_t side;
  uint16_t trump;     // the suit keys do not tell the trump suit
  int16_t low, high;
  uint32_t keys[4];   // clubs, diamonds, hearts, spades
  uint32_t hash;
  uint32_t stamp;
  uint32_t next;
  uint64_t work;
};

struct hand_table {
  position_entry* entry = nullptr;
  uint32_t* bucket = nullptr;
  int32_t count = 0, buckets = 0, level = 0;
  uint32_t free_index = 0;   // entries freed since the table was emptied, chained
  uint32_t fresh = 0;        // then the entries from here on, never taken since
  uint32_t clock = 0;
  int32_t filled = 0;
  uint64_t stores = 0, lookups = 0, visited = 0, hits = 0;
};

// Sizes the table for a memory level (1..5; allocated again only when the
// level changes); answers true when it was (re)allocated.
bool size_hand_table(hand_table& t, int level, const char* entry_tag, const char* bucket_tag);
void free_hand_table(hand_table& t);
// Empties the table: every entry on the free chain.
void chain_free(hand_table& t);
bool find_hand(hand_table& t, int leader, int trump, trick_pair so_far, const uint32_t keys[4],
               trick_pair* out, int side, int low, int high, uint64_t* work);
// A full table first drops the entries not used in the last quarter of the
// clock, and is emptied when that frees nothing.
void insert_hand(hand_table& t, int leader, int trump, trick_pair so_far, const uint32_t keys[4],
                 trick_pair result, int side, int low, int high, uint64_t work);
