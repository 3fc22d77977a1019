// The same deal analysed again after the tables were closed and prepared
// anew gives the same rows and the same work, in each regime of the search:
// exact p_q, with decision trees and with the simulation beyond the horizon.
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include "core/pools.h"
#include "search/base/position_tables.h"
#include "search/pq/search_control.h"
#include "search/pq/trick_analysis.h"
#include "tests/search/search_fixture.h"
#include "search/pq/decision_tree.h"
#include "search/pq/simul.h"


namespace {

struct repeat_case {
  const char* name;
  unsigned seed;
  int deals, passes;
  int min_k, k_span;        // cards a hand: min_k + deal % k_span
  int trumps[5], n_trumps;  // strain of deal i: trumps[i % n_trumps]
  bool rotate_seats;        // declarer i & 3, else South declares and West leads
  int alpha, first_choices; // first_choices 0: the default
  bool simulate;            // a simulation budget for the tricks beyond alpha
  bool other_deal_between;  // another deal analysed before every pass
};

struct run_result {
  deal_result_row row;
  uint64_t simulations;
};

run_result analyse_once(const repeat_case& c, const card_layout& l, int trump, int declarer, int leader) {
  reset_select_tree_counts();
  setup_search(trump, declarer);   // closes and opens the tables
  if (c.simulate) reset_simul_levels();
  set_trick_rm_alpha(c.alpha, 0);
  if (c.first_choices) set_first_choices(c.first_choices);
  if (c.simulate) set_simul_budget(4, 4, 0);
  prepare_analysis(l, trump, declarer, leader, nullptr, 0);
  search_deal d = deal_from_layout(l);
  uint64_t before = simul_runs();
  EXPECT_EQ(analyse_trick_p_q(&d), 0) << c.name;
  return run_result{*get_deal_result_row(0), simul_runs() - before};
}

const repeat_case kRepeatCases[] = {
    {"p_q", 2024, 24, 2, 2, 12, {0, 1, 2, 3, 4}, 5, true, 4, 2, false, true},
    {"decision tree", 7, 4, 2, 7, 1, {NOTRUMP, SPADES}, 2, false, 6, 0, false, false},
    // Pass 0 follows another deal (from the second deal on).
    {"simulation", 77, 3, 3, 9, 1, {NOTRUMP, HEARTS, NOTRUMP}, 3, false, 3, 2, true, false},
};

}  // namespace

TEST(AnalysisRepeat, SameDealAgainGivesSameRowsAndWork) {
  set_memory_model(1, 'T');
  for (int t = 0; t < 14; t++) current_request().tricks_score[t] = 100 * t;
  set_simul_param_reader(simul_param_default);
  for (const repeat_case& c : kRepeatCases) {
    clear_simul_actions();
    std::mt19937 rng(c.seed);
    for (int iter = 0; iter < c.deals; iter++) {
      card_layout l = random_layout(rng, c.min_k + iter % c.k_span);
      int trump = c.trumps[iter % c.n_trumps];
      int declarer = c.rotate_seats ? iter & 3 : SOUTH;
      int leader = c.rotate_seats ? (declarer + 1) & 3 : WEST;
      run_result first = analyse_once(c, l, trump, declarer, leader);
      if (c.simulate) {
        EXPECT_GT(first.simulations, 0u) << c.name << " deal " << iter;
      }
      for (int pass = 1; pass < c.passes; pass++) {
        // Another deal in between must leave nothing behind either.
        if (c.other_deal_between)
          analyse_once(c, random_layout(rng, l.cards_per_hand), (trump + 1) % 5, declarer, leader);
        run_result again = analyse_once(c, l, trump, declarer, leader);
        EXPECT_EQ(first.simulations, again.simulations) << c.name << " deal " << iter << " pass " << pass;
        EXPECT_EQ(first.row.work_count, again.row.work_count) << c.name << " deal " << iter << " pass " << pass;
        for (int i = 0; i < 13; i++) {
          const search_result& x = first.row.slot[i].result;
          const search_result& y = again.row.slot[i].result;
          EXPECT_EQ(memcmp(&x, &y, sizeof(x)), 0) << c.name << " deal " << iter << " pass " << pass << " slot " << i
                                                  << ": " << format_search_result(x) << " / "
                                                  << format_search_result(y);
          EXPECT_EQ(first.row.slot[i].copy_mark, again.row.slot[i].copy_mark) << c.name << " slot " << i;
        }
      }
    }
  }
  set_simul_budget(0, 0, 0);
  set_simul_param_reader(nullptr);
}
