// Lines that run long in one suit stay within the suit stacks, and an
// abandoned analysis leaves nothing behind: the analyses after it give the
// rows of fresh ones; so does one stopped at its deadline or by its flag.
#include <gtest/gtest.h>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include "core/log.h"
#include "core/pools.h"
#include "search/base/position_tables.h"
#include "search/pq/search_control.h"
#include "search/base/suit_state.h"
#include "search/pq/trick_analysis.h"
#include "search/search.h"
#include "tests/search/search_fixture.h"

namespace {

std::string g_faults;
void capture(const char* text, bool) { g_faults += text; }

// Channel 2 lines collected for the test's life.
struct fault_log {
  fault_log() {
    g_faults.clear();
    set_log_channel_flags(LOG_SYSERR, 1, true, false, false);
    set_log_monitor_sink(capture);
  }
  ~fault_log() {
    set_log_monitor_sink(nullptr);
    reset_log_state();
  }
};

int analyse(const card_layout& l, int trump, int declarer, int leader, int rm) {
  set_trick_rm_alpha(rm, 0);
  set_first_choices(2);
  set_suit_context(trump, partner_of(declarer));
  prepare_analysis(l, trump, declarer, leader, nullptr, 0);
  search_deal d = deal_from_layout(l);
  return analyse_trick_p_q(&d);
}

bool stacks_empty() {
  for (int s = 0; s < 4; s++)
    if (psuit_stack_level(s) != -1) return false;
  return true;
}

}  // namespace

// South runs seven clubs in the simulated lines: every trick of the run
// stays one level of the club stack.
TEST(AnalysisAbandon, LongSuitRunIsAnalysedToTheEnd) {
  fault_log log;
  card_layout l = layout_from_text("AJ.KQT853.K65.K6", "K9742.A64.A9.A94", "T63.J2.Q.QJT7532",
                                   "Q85.97.JT87432.8");
  for (int mem = 1; mem <= 2; mem++)
    for (int rm = 4; rm <= 6; rm++) {
      set_memory_model(mem, 'T');
      setup_search(NOTRUMP, NORTH);
      ASSERT_EQ(analyse(l, NOTRUMP, NORTH, EAST, rm), 0) << "memory " << mem << " rm " << rm;
      const possible_cards* pc = get_possible_cards();
      const deal_result_row* row = get_deal_result_row(0);
      EXPECT_EQ(row->analysed, 1);
      for (int i = 0; i < 13; i++) {
        if (pc->entry[i].card == 255) continue;
        EXPECT_EQ(row->slot[i].result.sum_ns + row->slot[i].result.sum_ew, 13) << card_text(pc->entry[i].card);
      }
      EXPECT_TRUE(stacks_empty());
    }
  EXPECT_EQ(g_faults, "");
}

// An analysis abandoned deep in its lines (the stack bound lowered for the
// test), then the same deal analysed twice: at once on the tables the
// abandon left, and after the tables were closed and set up again.
TEST(AnalysisAbandon, AnalysesAfterAnAbandonedOneMatchFreshOnes) {
  fault_log log;
  set_memory_model(1, 'T');
  std::mt19937 rng(31);
  for (int iter = 0; iter < 8; iter++) {
    card_layout l = random_layout(rng, 13 - iter % 4);
    int trump = iter % 5, declarer = iter & 3, leader = (declarer + 1) & 3;
    setup_search(trump, declarer);
    ASSERT_EQ(analyse(l, trump, declarer, leader, 5), 0);
    const deal_result_row fresh = *get_deal_result_row(0);
    const possible_cards fresh_cards = *get_possible_cards();

    // The deepest bound the line does not fit (the analyses that fit only
    // warm the tables further).
    int rc = 0;
    for (int limit = 8; limit >= 2 && rc != 2; limit--) {
      set_psuit_stack_limit(limit);
      rc = analyse(l, trump, declarer, leader, 5);
    }
    set_psuit_stack_limit(0);
    ASSERT_EQ(rc, 2) << "iter " << iter;
    EXPECT_NE(g_faults.find("push_psuit level"), std::string::npos);
    EXPECT_EQ(get_deal_result_row(0)->analysed, 0);
    EXPECT_TRUE(stacks_empty());
    EXPECT_EQ(psuit_used(), 0);
    g_faults.clear();

    for (int pass = 0; pass < 2; pass++) {
      if (pass == 1) setup_search(trump, declarer);
      prepare_analysis(l, trump, declarer, leader, nullptr, 0);
      ASSERT_EQ(analyse(l, trump, declarer, leader, 5), 0) << "iter " << iter << " pass " << pass;
      const deal_result_row* row = get_deal_result_row(0);
      EXPECT_EQ(row->work_count, fresh.work_count) << "iter " << iter << " pass " << pass;
      for (int i = 0; i < 13; i++)
        EXPECT_EQ(memcmp(&row->slot[i], &fresh.slot[i], sizeof(result_slot)), 0)
            << "iter " << iter << " pass " << pass << " slot " << i << ": "
            << format_search_result(row->slot[i].result) << " / " << format_search_result(fresh.slot[i].result);
      EXPECT_EQ(memcmp(get_possible_cards(), &fresh_cards, sizeof(fresh_cards)), 0) << "iter " << iter;
    }
    EXPECT_EQ(g_faults, "") << "iter " << iter;
  }
}

// An analysis whose deadline is past, or whose stop flag is raised, stops at
// the first look at the clock without a fault: its row stays empty and the
// candidates' counts are those of the request. The same request without a
// deadline, with one far ahead, or with a flag that stays down, gives the
// rows of an analysis that never heard of either.
TEST(AnalysisAbandon, AnalysisPastItsDeadlineLeavesNothing) {
  fault_log log;
  set_memory_model(1, 'T');
  std::mt19937 rng(47);
  for (int iter = 0; iter < 4; iter++) {
    card_layout l = random_layout(rng, 13 - iter);
    int trump = iter % 5, declarer = iter & 3, leader = (declarer + 1) & 3;
    setup_search(trump, declarer);
    set_trick_rm_alpha(5, 0);
    set_first_choices(2);
    prepare_analysis(l, trump, declarer, leader, nullptr, 0);
    search_request req = current_request();
    req.deal = deal_from_layout(l);
    req.engine = ENGINE_P_Q;
    req.rows = nullptr;
    const int64_t past = 1, ahead = INT64_MAX;
    const std::atomic<bool> raised{true}, down{false};
    search_answer fresh = analyse_request(req, current_search_session());
    ASSERT_EQ(fresh.status, 0) << "iter " << iter;
    const deal_result_row fresh_row = *get_deal_result_row(0);

    struct Stop {
      int64_t deadline;
      const std::atomic<bool>* flag;
    };
    for (Stop stop : {Stop{past, nullptr}, Stop{0, &raised}}) {
      req.settings.deadline_ns = stop.deadline;
      req.settings.stop = stop.flag;
      search_answer late = analyse_request(req, current_search_session());
      EXPECT_EQ(late.status, 3) << "iter " << iter << " deadline " << stop.deadline;
      const deal_result_row* row = get_deal_result_row(0);
      EXPECT_EQ(row->analysed, 0);
      for (int i = 0; i < 13; i++) EXPECT_EQ(row->slot[i].result.sum_ns + row->slot[i].result.sum_ew, 0) << i;
      EXPECT_EQ(memcmp(&late.cards, &req.cards, sizeof req.cards), 0) << "iter " << iter;
      EXPECT_TRUE(stacks_empty());
    }

    for (Stop none : {Stop{0, nullptr}, Stop{ahead, nullptr}, Stop{0, &down}}) {
      int64_t deadline = none.deadline;
      req.settings.deadline_ns = deadline;
      req.settings.stop = none.flag;
      search_answer again = analyse_request(req, current_search_session());
      EXPECT_EQ(again.status, 0) << "iter " << iter << " deadline " << deadline;
      for (int i = 0; i < 13; i++)
        EXPECT_EQ(memcmp(&get_deal_result_row(0)->slot[i], &fresh_row.slot[i], sizeof(result_slot)), 0)
            << "iter " << iter << " slot " << i;
      EXPECT_EQ(memcmp(&again.cards, &fresh.cards, sizeof fresh.cards), 0) << "iter " << iter;
    }
  }
  EXPECT_EQ(g_faults, "");
}
