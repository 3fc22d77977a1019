// The deals after a series' first deal may start from that deal's set-up
// before it is analysed: the set-up gives the candidates the equal marks the
// analysis gives them, its start compares as the one the analysis leaves,
// and the next deal analysed from either start gets the same rows and work.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <random>
#include <vector>
#include "core/pools.h"
#include "search/search.h"
#include "search/search_session.h"
#include "tests/search/search_fixture.h"

namespace {

struct series_case {
  const char* name;
  unsigned seed;
  int cards;            // a hand
  int trump;
  int lead_by_defender; // 1: the defender on the declarer's left leads and dummy follows
  int alpha;
  bool simulate;        // a simulation budget beyond the horizon
};

const series_case kCases[] = {
    {"declarer leads, notrump", 3, 13, NOTRUMP, 0, 4, false},
    {"declarer leads, trumps, simulation", 5, 12, SPADES, 0, 3, true},
    {"dummy follows, simulation", 8, 11, HEARTS, 1, 3, true},
    {"declarer leads, late", 13, 7, DIAMONDS, 0, 6, false},
};

// The layout with East's and West's cards dealt again at random, each
// keeping its count.
card_layout redeal_defenders(std::mt19937& rng, card_layout l) {
  std::vector<int> cards;
  int east = 0;
  for (int c = 0; c < 52; c++)
    if (l.holder[c] == EAST || l.holder[c] == WEST) {
      cards.push_back(c);
      east += l.holder[c] == EAST;
    }
  std::shuffle(cards.begin(), cards.end(), rng);
  for (size_t i = 0; i < cards.size(); i++) l.holder[cards[i]] = (byte)((int)i < east ? EAST : WEST);
  return l;
}

search_request request_for(const search_deal& d, int index) {
  search_request r = current_request();
  r.deal = d;
  r.engine = ENGINE_P_Q;
  r.settings.deal_index = index;
  r.rows = nullptr;
  r.row_count = 0;
  return r;
}

// The deal analysed as deal 1 in a session of its own started from start.
deal_result_row analyse_next(const search_session& start, search_request r) {
  search_session worker;
  search_session_scope scope(worker);
  start_series_deal(start);
  analyse_request(r, worker);
  return *get_deal_result_row(1);
}

}  // namespace

TEST(SeriesStart, FirstDealsSetUpStartsTheNextDealAsItsAnalysis) {
  set_memory_model(1, 'T');
  set_simul_param_reader(simul_param_default);
  int marked = 0;
  for (const series_case& c : kCases) {
    std::mt19937 rng(c.seed);
    card_layout l = random_layout(rng, c.cards);
    const int declarer = SOUTH, leader = c.lead_by_defender ? WEST : SOUTH;
    int played[3];
    int count = c.lead_by_defender ? play_random_cards(rng, l, leader, 1, played) : 0;
    const int trick = 13 - c.cards;
    search_session decision;
    search_session_scope scope(decision);
    for (int t = 0; t < 14; t++) current_request().tricks_score[t] = 100 * t;
    setup_search(c.trump, declarer);
    set_trick_rm_alpha(c.alpha, 1);
    set_first_choices(2);
    set_simul_budget(c.simulate ? 6 : 0, trick, 0);
    prepare_analysis(l, c.trump, declarer, leader, played, count);
    const search_request first = request_for(deal_from_layout(l), 0);

    search_session set_up;
    possible_cards marks;
    {
      search_session_scope bound(set_up);
      marks = prepare_series_deal(first, decision);
    }
    search_answer answer = analyse_request(first, decision);
    ASSERT_EQ(answer.status, 0) << c.name;
    for (int i = 0; i < 13; i++) {
      EXPECT_EQ(marks.entry[i].equal_mark, answer.cards.entry[i].equal_mark) << c.name << " candidate " << i;
      marked += answer.cards.entry[i].equal_mark != 0;
    }
    EXPECT_TRUE(same_series_start(set_up, decision, trick)) << c.name;

    search_request next = request_for(deal_from_layout(redeal_defenders(rng, l)), 1);
    next.cards = answer.cards;
    for (possible_card_entry& e : next.cards.entry) {
      memset(e.winner_count, 0, sizeof e.winner_count);
      e.low_count = 0;
    }
    const deal_result_row from_set_up = analyse_next(set_up, next), from_analysis = analyse_next(decision, next);
    EXPECT_GT(from_analysis.work_count, 0u) << c.name;
    EXPECT_EQ(from_set_up.work_count, from_analysis.work_count) << c.name;
    for (int i = 0; i < 13; i++)
      EXPECT_EQ(memcmp(&from_set_up.slot[i], &from_analysis.slot[i], sizeof from_set_up.slot[i]), 0)
          << c.name << " slot " << i;

    // Limits changed after the set-up: the start no longer holds.
    set_first_choices(3);
    EXPECT_FALSE(same_series_start(set_up, decision, trick)) << c.name;
  }
  EXPECT_GT(marked, 0);
  set_simul_budget(0, 0, 0);
  set_simul_param_reader(nullptr);
}
