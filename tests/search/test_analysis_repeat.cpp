// The same deal analysed again after the tables were closed and prepared
// anew gives the same rows and the same work.
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include "core/pools.h"
#include "search/base/position_tables.h"
#include "search/pq/search_control.h"
#include "search/pq/trick_analysis.h"
#include "tests/search/search_fixture.h"

namespace {

struct run_result {
  deal_result_row row;
  uint64_t work;
};

run_result analyse_once(const card_layout& l, int trump, int declarer, int leader) {
  close_position_tables(0);
  init_position_tables();
  reset_search_control();
  set_trick_rm_alpha(4, 0);
  set_first_choices(2);
  set_suit_context(trump, partner_of(declarer));
  prepare_analysis(l, trump, declarer, leader, nullptr, 0);
  search_deal d = deal_from_layout(l);
  EXPECT_EQ(analyse_trick_p_q(&d), 0);
  run_result r;
  r.row = *get_deal_result_row(0);
  r.work = r.row.work_count;
  return r;
}

}  // namespace

TEST(AnalysisRepeat, SameDealTwiceGivesSameRowsAndWork) {
  set_memory_model(1, 'T');
  std::mt19937 rng(2024);
  for (int iter = 0; iter < 24; iter++) {
    int k = 2 + iter % 12;
    card_layout l = random_layout(rng, k);
    int trump = iter % 5, declarer = iter & 3, leader = (declarer + 1) & 3;
    run_result a = analyse_once(l, trump, declarer, leader);
    // Another deal in between must leave nothing behind either.
    analyse_once(random_layout(rng, k), (trump + 1) % 5, declarer, leader);
    run_result b = analyse_once(l, trump, declarer, leader);
    EXPECT_EQ(a.work, b.work) << "iter " << iter;
    for (int i = 0; i < 13; i++) {
      const search_result& x = a.row.slot[i].result;
      const search_result& y = b.row.slot[i].result;
      EXPECT_EQ(memcmp(&x, &y, sizeof(x)), 0) << "iter " << iter << " slot " << i << ": "
                                              << format_search_result(x) << " / "
                                              << format_search_result(y);
    }
  }
}
