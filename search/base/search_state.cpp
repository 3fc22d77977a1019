// Owner of the analysis record.
#include "search/base/search_state.h"
#include "search/search_session.h"

namespace {
// This file's part of the search session.
struct search_state_part {
  search_control search;
};
search_state_part& part() { return session_part<search_state_part>(PART_SEARCH_STATE); }
}  // namespace

search_control& search_state() { return part().search; }
