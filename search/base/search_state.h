// The record of the analysis under way that every engine of the search
// shares: the p_q limits and scenario cursor, the work counts and the trace
// depth.
#pragma once
#include <cstdint>
#include "search/base/search_types.h"

struct search_control {
  int32_t trick_rm_alpha;
  byte q_flag;
  byte lowered;
  int32_t first_choices;
  int32_t follow_limit, other_limit;
  byte one_suit;
  byte branch_mark;
  int32_t tricks_left;
  int32_t dcl_tricks_before;
  int32_t scen_suit;
  int32_t scen_counter;
  int32_t candidate;
  byte alpha_active;
  uint64_t alpha_mark;
  uint64_t work_count;
  uint64_t alpha_work_count;
  int32_t trace_depth;
};

search_control& search_state();
// The analysis record of another session into the bound one's.
class search_session;
void copy_search_state_from(const search_session& from);
// Whether two sessions' analysis records start a p_q analysis alike (the
// fields it sets before it reads them aside).
bool same_search_state(const search_session& a, const search_session& b);
