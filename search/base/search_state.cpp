// Owner of the analysis record.
#include "search/base/search_state.h"

#include <cstring>

#include "search/search_session.h"

namespace {
// This file's part of the search session.
struct search_state_part {
  search_control search;
};
search_state_part& part() { return session_part<search_state_part>(PART_SEARCH_STATE); }
}  // namespace

search_control& search_state() { return part().search; }

void copy_search_state_from(const search_session& from) {
  const search_state_part* p = static_cast<const search_state_part*>(from.part(PART_SEARCH_STATE));
  part().search = p ? p->search : search_control{};
}

bool same_search_state(const search_session& a, const search_session& b) {
  const search_state_part* p = static_cast<const search_state_part*>(a.part(PART_SEARCH_STATE));
  const search_state_part* q = static_cast<const search_state_part*>(b.part(PART_SEARCH_STATE));
  if (!p || !q) return p == q;
  // The fields a p_q analysis reads before it sets them; the work counts, the
  // horizon's cursors, the candidate and its scenario cursor, the choice
  // limits and the open tricks it sets first.
  const search_control &x = p->search, &y = q->search;
  return x.trick_rm_alpha == y.trick_rm_alpha && x.q_flag == y.q_flag && x.lowered == y.lowered &&
         x.first_choices == y.first_choices && x.trace_depth == y.trace_depth;
}
