// A deal of a card decision's series analysed in another session than the
// decision's own (a worker thread's): the series' state it starts from.
#include "search/base/search_state.h"
#include "search/pq/decision_tree.h"
#include "search/pq/simul_rules.h"
#include "search/schemes/scheme_tab.h"
#include "search/search.h"

void copy_series_start(const search_session& decision) {
  copy_search_state_from(decision);
  copy_simul_control_from(decision);
  copy_scheme_tab_from(decision);
  start_select_tree_like(decision);
}

bool same_series_start(const search_session& a, const search_session& b) {
  return same_search_state(a, b) && same_simul_control(a, b) && same_scheme_tab(a, b);
}

void start_series_deal(const search_session& decision) {
  reset_search_control();
  copy_series_start(decision);
  reset_estimate_sum();
  close_position_tables(0);
  init_position_tables();
}
