// Trick estimates, weight records, the finesse check and suit trick plans.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "core/log.h"
#include "search/base/bound_stack.h"
#include "search/base/position_tables.h"
#include "search/base/suit_state.h"
#include "search/pq/choices.h"
#include "search/pq/scenarios.h"
#include "search/pq/search_control.h"
#include "search/pq/trick_estimates.h"
#include "search/pq/trick_plan.h"
#include "search/pq/weight_eval.h"
#include "search/schemes/finesse.h"
#include "tests/search/search_fixture.h"

namespace {

class EstimateTest : public ::testing::Test {
 protected:
  void start(const char* n, const char* e, const char* s, const char* w, int trump, int declarer, int leader) {
    layout = layout_from_text(n, e, s, w);
    setup_search(trump, declarer);
    prepare_analysis(layout, trump, declarer, leader, nullptr, 0);
    first_trick().declaring_side = side_of(declarer);
    first_trick().tricks_needed = 13 - layout.cards_per_hand;
    push_deal(deal_from_layout(layout));
    pushed = true;
  }
  void TearDown() override {
    if (pushed) pop_deal();
    close_position_tables(0);
    EXPECT_EQ(psuit_used(), 0);
  }
  card_layout layout;
  bool pushed = false;
};

}  // namespace

TEST(Finesse, Cases) {
  struct row {
    const char *n, *e, *s, *w;
    bool found;
    int seat, kind;
  };
  const row cases[] = {
      // The king lies under the ace: South leads towards the queen.
      {"AQ", "64", "32", "K5", true, SOUTH, 3},
      // Behind the ace the king is safe.
      {"AQ", "K5", "32", "64", false, 255, 0},
      // A single card in a side's longer holding is never a finesse.
      {"AQ", "K", "3", "", false, 255, 0},
      // Solid opponents' holdings.
      {"A32", "KQ", "654", "JT", false, 255, 0},
  };
  for (const row& c : cases) {
    suit_state s = build_suit_state(SPADES, c.n, c.e, c.s, c.w);
    lohi_block l;
    calc_suit_lohi(&s, &l);
    int seat = 255, px = 15, py = 15, kind = 0;
    EXPECT_EQ(check_finesse(NORTH, SOUTH, &s, &l, &seat, &px, &py, &kind), c.found) << c.n << " " << c.e;
    if (!c.found) continue;
    EXPECT_EQ(seat, c.seat) << c.n;
    EXPECT_EQ(kind, c.kind) << c.n;
  }
}

TEST_F(EstimateTest, PlanLetsOnlyOneVoidOpponentRuffARound) {
  start("-.AKQJ.-.-", "2.-.AKQ.-", "-.5432.-.-", "3.-.-.AKQ", SPADES, NORTH, NORTH);
  trick_plan p;
  uint64_t before = plan_computations();
  plan_suit_tricks(&p, 3, 0, 0, HEARTS, SPADES);
  EXPECT_EQ(plan_computations(), before + 1);
  // Rounds 1 and 2 are ruffed, one opponent each; North wins the other two.
  EXPECT_EQ(p.row[0].c[EAST][PC_T], 1);
  EXPECT_EQ(p.row[0].c[WEST][PC_T], 1);
  EXPECT_EQ(p.row[0].c[EAST][PC_R] + p.row[0].c[EAST][PC_S], 1);
  // A row counts the wins after as many rounds lost: both of North's come
  // after the two ruffs, none in any other row.
  for (int j = 0; j < 4; j++) EXPECT_EQ(p.row[j].c[NORTH][PC_T], j == 2 ? 2 : 0) << j;
  EXPECT_EQ(p.row[0].minus, 0);
  EXPECT_EQ(p.row[0].s, 0);
  EXPECT_EQ(p.row[0].n, 4 * p.row[0].plus);
  // Unchanged suits, count and mode: the cached plan.
  trick_plan q;
  plan_suit_tricks(&q, 3, 0, 0, HEARTS, SPADES);
  EXPECT_EQ(plan_computations(), before + 1);
  EXPECT_EQ(memcmp(&p, &q, sizeof(p)), 0);
}

TEST_F(EstimateTest, TrumpTricksAndDrawing) {
  start("AKQ.2.-.-", "4.3.-.76", "5.-.-.432", "-.54.-.98", SPADES, NORTH, NORTH);
  trick_pair out = tp_make(0, 0);
  trump_tricks(NORTH, 4, &out);
  EXPECT_EQ(out.ns, 3);
  EXPECT_EQ(out.ew, 0);
  EXPECT_EQ(estimate_table().trumps_present, 1);
  EXPECT_EQ(estimate_table().count[NORTH][SPADES][EC_I], 3);
  EXPECT_EQ(estimate_table().can_draw[0], 1);
  EXPECT_EQ(estimate_table().can_draw[1], 0);
  EXPECT_EQ(estimate_table().draw_all[0], 1);
}

TEST_F(EstimateTest, ChangeRecordsNameThePartnersOnlyEntry) {
  // North on lead, South holds the spade winners and its only entry, the
  // heart ace.
  start("-.3.-.432", "JT.K.-.A", "AKQ.A.-.-", "98.Q.-.K", NOTRUMP, NORTH, NORTH);
  trick_pair out = tp_make(0, 0);
  int rc = via_tt(NORTH, 4, 0, &out);
  EXPECT_EQ(estimate_table().count[SOUTH][SPADES][EC_I], 3);
  EXPECT_EQ(estimate_table().count[SOUTH][HEARTS][EC_AP], 1);
  // The sixth count: South's hand changes in the other suits.
  EXPECT_EQ(estimate_table().count[SOUTH][SPADES][EC_SIX], 1);
  EXPECT_EQ(estimate_table().count[SOUTH][HEARTS][EC_SIX], 0);
  EXPECT_EQ(estimate_table().tops_a[SOUTH], 1);
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(estimate_table().change[HEARTS].flags, 1 | 2 | 4);
  EXPECT_EQ(estimate_table().change[CLUBS].flags, 0);
  // East's ace and West's singleton king fall together: one club trick.
  EXPECT_EQ(estimate_table().change[CLUBS].d, 1);
  EXPECT_EQ(estimate_table().change_all[0], 1);
  EXPECT_GE(out.ns, 0);
  EXPECT_LE(out.ns + out.ew, 4);
}

TEST_F(EstimateTest, OldDeclarerTopsRejectsDealsThatDoNotFit) {
  struct row {
    byte led_since[4];
    int rejected;
  };
  // Declarer North held eight top cards in the majors with four tricks left;
  // suits led since that lead do not count.
  row cases[2] = {{{0, 0, 0, 0}, 1}, {{0, 0, 0, 0}, 0}};
  cases[1].led_since[SPADES] = cases[1].led_since[HEARTS] = 1;
  for (const row& c : cases) {
    start("AKQJ.-.-.-", "-.T987.-.-", "-.AKQJ.-.-", "-.-.-.5432", NOTRUMP, NORTH, EAST);
    trick_view* tv = get_trick_view();
    tv->last_dcl_lead = (byte)card_from_text("S2");
    tv->last_dcl_leader = NORTH;
    memcpy(tv->suits_led_since, c.led_since, 4);
    EXPECT_EQ(old_dcl_tops(0, 4, 9), c.rejected) << (int)c.led_since[SPADES];
    pop_deal();
    pushed = false;
  }
}

TEST_F(EstimateTest, RequestsCarryTheSixthCountAndNeeds) {
  start("-.3.-.432", "JT.K.-.A", "AKQ.A.-.-", "98.Q.-.K", NOTRUMP, NORTH, NORTH);
  EXPECT_EQ(old_dcl_tops(0, 4, 0), 0);
  // South changes hands only through hearts: "no entry" in hearts, not in spades.
  EXPECT_EQ(suit_scenarios(HEARTS).flags[6 + SOUTH], 1);
  EXPECT_EQ(suit_scenarios(SPADES).flags[6 + SOUTH], 0);
  EXPECT_EQ(suit_scenarios(SPADES).flags[1], NORTH);
  // Every suit's branch record carries the requests of all four suits.
  for (int suit = 0; suit < 4; suit++)
    for (int k = 0; k < 4; k++) EXPECT_EQ(memcmp(suit_branches(suit).requests[k], suit_scenarios(k).flags, 10), 0);
}

TEST_F(EstimateTest, WeightRecordHoldsTheTrickAndItsLeaderMark) {
  start("AKQ.2.-.-", "432.3.-.-", "765.4.-.-", "T98.5.-.-", NOTRUMP, NORTH, NORTH);
  uint16_t si = peek_psuit(SPADES);
  byte req[10] = {3, NORTH, 1, 1, 0, 0, 0, 0, 0, 0};
  weight_record* w = eval_tm(si, 0, 0, req);
  ASSERT_GE(w->count, 1);
  EXPECT_EQ(w->request[0], 3);
  const scen_trick* t = weight_steps(w);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->count, 4);
  EXPECT_EQ(t->winner, NORTH);
  EXPECT_GE(t->tag[t->leader], 1);
  EXPECT_LE(t->tag[t->leader], 6);
  EXPECT_NE(t->row_after, 0);
  EXPECT_EQ(get_psuit_suit_state(t->row_after)->total, 8);
  // The same request again: the same record and steps, no new evaluation.
  const void* steps = w->steps;
  EXPECT_EQ(eval_tm(si, 0, 0, req), w);
  EXPECT_EQ(w->steps, steps);
  // The plan read from the records: North cashes its three tops.
  trick_plan p;
  plan_suit_tricks_by_weights(&p, 3, 0, 0, SPADES, NOTRUMP, req);
  EXPECT_EQ(p.row[0].c[NORTH][PC_T], 3);
  EXPECT_EQ(p.row[0].plus, 3);
  EXPECT_EQ(p.row[0].n, 12);
  // A suit without cards gives a final record.
  EXPECT_EQ(eval_tm(peek_psuit(DIAMONDS), 0, 1, req)->request[0], WK_LAST);
}

TEST_F(EstimateTest, VoidFollowerWithoutRuffDiscardsInTheWeightRecord) {
  // East holds no spade and cannot ruff: it discards its cheapest card.
  struct row {
    int trump;
    const char* east;
  };
  const row cases[] = {{NOTRUMP, "-.3.-.432"}, {HEARTS, "-.-.-.5432"}, {DIAMONDS, "-.3.-.432"}};
  for (const row& c : cases) {
    start("AKQ.2.-.-", c.east, "765.4.-.-", "T98.5.-.-", c.trump, NORTH, NORTH);
    byte req[10] = {3, NORTH, 1, 1, 0, 0, 0, 0, 0, 0};
    weight_record* w = eval_tm(peek_psuit(SPADES), c.trump <= 3 ? peek_psuit(c.trump) : 0, 0, req);
    EXPECT_FALSE(is_search_abandoned()) << c.trump;
    int steps = 0;
    for (const scen_trick* t = weight_steps(w); t; t = t->next, steps++) {
      ASSERT_EQ(t->count, 4);
      EXPECT_TRUE(is_card_code(t->card[EAST])) << c.trump;
      EXPECT_NE(card_suit(t->card[EAST]), SPADES);
      EXPECT_EQ(t->winner, NORTH);
    }
    EXPECT_GE(steps, 1) << c.trump;
    pop_deal();
    pushed = false;
  }
}

TEST_F(EstimateTest, FinalRecordNamesTheLongHandAndItsRuffers) {
  start("2.AKQ32.-.-", "3.4.-.AKQJ", "4.65.-.T98", "5.-.-.76543", SPADES, NORTH, NORTH);
  uint16_t hi = peek_psuit(HEARTS);
  weight_record w;
  memset(&w, 0, sizeof(w));
  fill_last_record(hi, peek_psuit(SPADES), 0, &w);
  EXPECT_EQ(w.request[0], WK_LAST);
  EXPECT_EQ(w.request[2], NORTH);
  EXPECT_EQ(w.count, 3);
  EXPECT_LT(w.last_seats[0], 4);
  EXPECT_EQ(side_of(w.last_seats[0]), 1);
  // A side without cards: no seat and no tricks.
  fill_last_record(peek_psuit(DIAMONDS), 0, 0, &w);
  EXPECT_EQ(w.count, 0);
  EXPECT_EQ(w.request[2], 255);
}

namespace {
std::string g_trace;
void capture(const char* text, bool) { g_trace += text; }
}  // namespace

TEST_F(EstimateTest, TracesNameTheEstimateQuantities) {
  set_log_monitor_sink(capture);
  set_log_channel_flags(LOG_PLAY_IDEA, 9, true, false, false);
  set_log_channel_flags(LOG_PLAY_GENER, 9, true, false, false);
  g_trace.clear();
  start("AKQ.2.-.-", "4.3.-.76", "5.-.-.432", "-.54.-.98", SPADES, NORTH, EAST);
  trick_pair out = tp_make(0, 0);
  via_tt(EAST, 4, 0, &out);
  log_suit_trick_counts(LOG_PLAY_GENER, &estimate_table(), 1);
  byte req[10] = {3, EAST, 1, 1, 0, 0, 0, 0, 0, 0};
  eval_tm(peek_psuit(CLUBS), peek_psuit(SPADES), 1, req);
  // South's one trump ruffs a heart for an extra trick; North's long trumps do not.
  EXPECT_EQ(get_ruff_as_trump(SOUTH, HEARTS, 2, 3, 1), 1);
  EXPECT_EQ(get_ruff_as_trump(NORTH, HEARTS, 1, 3, 1), 0);
  reset_log_state();
  set_log_monitor_sink(nullptr);
  for (const char* text : {"--> via_tt E tricks: o 4", "trump1: view", "trump2: can draw N/S 1", "max_ruffs:",
                           "need a:", "<-- via_tt rc", "tops:", "- trumps:", "before opp:", "delta-tricks",
                           "ev--> ", "ev<-- ", "dyna: ", "get_ruff_as_trump S "})
    EXPECT_NE(g_trace.find(text), std::string::npos) << text;
}

// Beyond the exact horizon the trace shows the position's hands before the
// estimate; under the q flag the exact search of algorithm r gives kind "qf".
TEST_F(EstimateTest, RestOfDealTraceNamesHandsAndKinds) {
  set_log_monitor_sink(capture);
  set_log_channel_flags(LOG_PLAY_GENER, 4, true, false, false);
  start("AKQ.2.-.-", "4.3.-.76", "5.-.-.432", "-.54.-.98", SPADES, NORTH, NORTH);
  for (int q = 0; q < 2; q++) {
    g_trace.clear();
    set_trick_rm_alpha(q ? 4 : 3, q);
    reset_tm_select(4);
    trick_pair out = tp_make(0, 0);
    trick_pair so_far = tp_make(-1, q);   // another position key: no stored result
    calc_scen_tricks(NORTH, 4, so_far, &out, 0);
    EXPECT_EQ(out.ns + out.ew, 4) << q;
    EXPECT_NE(g_trace.find("=> t 4 (in t:0-0) +o t:0-"), std::string::npos) << g_trace;
    if (q) {
      EXPECT_NE(g_trace.find("<= qf "), std::string::npos) << g_trace;
    } else {
      EXPECT_NE(g_trace.find("  :   "), std::string::npos) << g_trace;   // West and East beside each other
      EXPECT_EQ(g_trace.find("<= qf "), std::string::npos) << g_trace;
    }
  }
  set_trick_rm_alpha(6, 0);
  reset_log_state();
  set_log_monitor_sink(nullptr);
}
