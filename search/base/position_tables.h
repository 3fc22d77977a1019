// Hash tables of searched positions with the window each result was found under.
#pragma once
#include <cstdint>
#include "search/base/search_types.h"

#include "search/search.h"  // init_position_tables, close_position_tables
void reset_position_tables();  // frees everything (tests)
// After an abandoned analysis: the suit states and the positions it stored
// dropped, the tables as after init_position_tables.
void drop_position_tables();

bool find_phand(int leader, trick_pair so_far, trick_pair* out, int side, int low, int high,
                uint64_t* work);
void insert_phand(int leader, trick_pair so_far, trick_pair result, int side, int low,
                  int high, uint64_t work);

struct position_table_stats {
  uint64_t stores, lookups, visited, hits;
  int32_t filled, capacity;
};
position_table_stats get_phand_stats();
