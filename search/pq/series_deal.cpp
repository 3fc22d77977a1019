// A deal of a card decision's series analysed in another session than the
// decision's own (a worker thread's): the series' state it starts from.
#include "search/base/search_state.h"
#include "search/pq/decision_tree.h"
#include "search/pq/simul_rules.h"
#include "search/pq/trick_analysis.h"
#include "search/request_view.h"
#include "search/schemes/scheme_tab.h"
#include "search/search.h"

void copy_series_start(const search_session& decision) {
  copy_search_state_from(decision);
  copy_simul_control_from(decision);
  copy_scheme_tab_from(decision);
  start_select_tree_like(decision);
}

bool same_series_start(const search_session& a, const search_session& b, int trick) {
  return same_search_state(a, b) && same_simul_control(a, b) && same_scheme_tab(a, b, trick);
}

void start_series_deal(const search_session& decision) {
  reset_search_control();
  copy_series_start(decision);
  reset_estimate_sum();
  close_position_tables(0);
  init_position_tables();
}

possible_cards prepare_series_deal(const search_request& first, const search_session& decision) {
  start_series_deal(decision);
  search_request& r = current_request();
  r = first;
  r.rows = nullptr;
  r.row_count = 0;
  prepare_trick_p_q(&r.deal);
  close_position_tables(0);
  return r.cards;
}
