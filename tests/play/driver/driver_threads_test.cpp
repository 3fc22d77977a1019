// The card decision's generated deals analysed on the worker threads: on one
// thread and on four the decisions are the same, deal by deal. Built once
// more under ThreadSanitizer (label threads), where a record the analyses
// share shows.
#include <gtest/gtest.h>

#include <vector>

#include "core/worker_pool.h"
#include "play/deal_batch.h"
#include "play/play_context.h"
#include "play/play_services.h"
#include "play/strength.h"
#include "play/think_ceiling.h"
#include "tests/play/driver/driver_fixture.h"

namespace {

class DriverThreadsTest : public RealCardPlayTest {
 protected:
  // The decision of the seat to play (proposed, not played): its candidates,
  // the results of every deal slot, the estimate sums, the work and the card.
  // The contract 1S (opened in third seat), both sides at a play strength of
  // `deals` deals per card, the four seats played by the test.
  void open_one_spade(int deals) {
    const play_strength strength = {deals, 1, 0, 0, 1, 0};
    for (int side = 0; side < 2; side++) set_play_strength(side, &strength, 'P');
    for (int s = 0; s < 4; s++) set_player_type(s, KIND_HUMAN, 'I');
    bid_and_open({"P", "P", "1S", "P", "P", "P"});
  }

  std::vector<int64_t> decision(int seat, int threads) {
    set_worker_cap(threads);
    find_card(seat, 1, 0);
    set_worker_cap(0);
    std::vector<int64_t> out;
    auto add = [&](const search_result& r) {
      for (int64_t v : {r.sum_ns, r.sum_ew, r.local_ns, r.local_ew, r.winner, r.score}) out.push_back(v);
    };
    const candidate_table* t = get_candidate_table();
    for (const candidate_row& r : t->row) {
      for (int64_t v : {(int64_t)r.card, (int64_t)r.eq, (int64_t)r.low, (int64_t)r.win[0], (int64_t)r.win[1],
                        (int64_t)r.win[2], (int64_t)r.win[3]})
        out.push_back(v);
      add(r.result);
    }
    for (int d = 0; d < get_deal_result_capacity(); d++) {
      out.push_back(get_deal_result(d)->weight);
      for (const search_result& r : get_deal_result(d)->cand) add(r);
    }
    const int16_t* sums = get_estimate_sums();
    out.insert(out.end(), sums, sums + ESTIMATE_COUNTERS);
    const analysis_context* a = get_analysis_context();
    for (int64_t v : {(int64_t)a->pq_ops, (int64_t)a->pq_deals}) out.push_back(v);
    out.push_back(get_proposed_card());
    return out;
  }
};

// Declarer's and a defender's decisions at the first tricks of a 1S contract,
// with deals enough for two batches after deal 0.
TEST_F(DriverThreadsTest, OneThreadAndFourGiveTheSameDecisions) {
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
  const int positions = 2;
#else
  const int positions = 5;
#endif
  open_one_spade(15);
  play_one_card();
  int analysed = 0;
  for (int p = 0; p < positions; p++) {
    SCOPED_TRACE(p);
    int seat = get_seat_to_play();
    std::vector<int64_t> serial = decision(seat, 1);
    std::vector<int64_t> threaded = decision(seat, 4);
    EXPECT_EQ(serial, threaded);
    analysed += get_analysis_context()->pq_deals > 8;
    play_one_card();
  }
  EXPECT_GT(analysed, 0) << "no decision took a batch of deals";
}

// Dummy's first card with deals enough for batches that end before the check
// half-way: the declaring side's analyses reject no deal, so the loop
// generates each next batch while the one before is analysed, and the workers
// analyse it beside the caller taking the first. One thread and four give the
// same decision.
TEST_F(DriverThreadsTest, BatchGeneratedAheadGivesTheSameDecisionsOnOneThreadAndFour) {
  open_one_spade(40);
  play_one_card();
  int seat = get_seat_to_play();
  std::vector<int64_t> serial = decision(seat, 1);
  std::vector<int64_t> threaded = decision(seat, 4);
  EXPECT_EQ(serial, threaded);
  EXPECT_GT(get_analysis_context()->pq_deals, 2 * deal_batch::kDeals);
}

// A decision traced at the deal level on four threads, once with all its
// deals and once with a budget that runs out while its batches are under
// way: the workers write their trace lines and stop at the deadline beside
// each other, and the card proposed is one of the seat's.
TEST_F(DriverThreadsTest, TracedDecisionStopsAtItsDeadlineOnFourThreads) {
  open_one_spade(15);
  play_one_card();
  set_log_channel_flags(LOG_PLAY_GENER, 2, true, false, false);
  int seat = get_seat_to_play();
  std::vector<int64_t> full = decision(seat, 4);
  int all_deals = get_analysis_context()->pq_deals;
  set_think_budget({15, 0});
  decision(seat, 4);
  set_think_budget({0, 0});
  set_log_channel_flags(LOG_PLAY_GENER, 0, false, false, false);
  EXPECT_LE(get_analysis_context()->pq_deals, all_deals);
  int card = get_proposed_card();
  EXPECT_TRUE(is_card_code(card) && get_card_status(card) == 'H' && get_card_owner(card) == seat) << card;
}

}  // namespace
