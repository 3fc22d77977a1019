// The face of the search: a request handed to `analyse_request` with a
// session gives every candidate the result the same analysis gets inside
// the session, in both engines, and the deal's row lands in the rows the
// caller lends (the session's own rows stay untouched).
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <vector>
#include "search/search.h"
#include "tests/search/search_fixture.h"

namespace {

// Limits and request of an ending as the endings tests analyse them.
void set_up(const card_layout& l, int trump, int leader, byte engine) {
  int declarer = previous_seat(leader);
  setup_search(trump, declarer);
  reset_r_state();
  if (engine == ENGINE_R) set_r_budget(6, 13 - l.cards_per_hand, 1);
  set_simul_param_reader(simul_param_default);
  prepare_analysis(l, trump, declarer, leader, nullptr, 0);
  get_trick_view()->sees_all_hands = 1;
}

// Per candidate: the card, its marks and both sides' tricks.
std::vector<int> results(const possible_cards& c, const deal_result_row& row) {
  std::vector<int> out;
  for (int i = 0; i < 13; i++) {
    if (c.entry[i].card == 255) continue;
    const search_result& r = row.slot[i].result;
    out.insert(out.end(), {c.entry[i].card, c.entry[i].equal_mark, r.sum_ns, r.sum_ew, r.winner});
  }
  return out;
}

TEST(SearchRequest, TheFaceGivesTheSessionsOwnResultsIntoTheLentRow) {
  std::mt19937 rng(5);
  for (int n = 0; n < 12; n++) {
    card_layout l = random_layout(rng, 4 + n % 3);
    int trump = n % 5, leader = (n / 2) % 4;
    search_deal d = deal_from_layout(l);
    for (byte engine : {ENGINE_P_Q, ENGINE_R}) {
      SCOPED_TRACE(testing::Message() << "ending " << n << " engine " << (int)engine);
      search_request request;
      std::vector<int> inside;
      {
        search_session s;
        search_session_scope scope(s);
        set_up(l, trump, leader, engine);
        request = current_request();
        ASSERT_EQ(engine == ENGINE_R ? analyse_trick_r(&d) : analyse_trick_p_q(&d), 0);
        inside = results(*get_possible_cards(), *get_deal_result_row(0));
      }
      search_session s;
      search_session_scope scope(s);
      set_up(l, trump, leader, engine);
      deal_result_row lent;
      memset(&lent, 0, sizeof lent);
      request.deal = d;
      request.engine = engine;
      request.rows = &lent;
      request.row_count = 1;
      search_answer answer = analyse_request(request, s);
      ASSERT_EQ(answer.status, 0);
      ASSERT_FALSE(inside.empty());
      EXPECT_EQ(results(answer.cards, lent), inside);
      current_request().rows = nullptr;
      EXPECT_EQ(get_deal_result_row(0)->slot[0].result.sum_ns + get_deal_result_row(0)->slot[0].result.sum_ew, 0);
    }
  }
}

}  // namespace
