// Simulation budget, rule lists and the ranking of actions.
#include <gtest/gtest.h>
#include <cstring>
#include "search/pq/search_control.h"
#include "search/pq/simul_rules.h"

namespace {

// Checks the budget formulas, the weighted rule lists and the ranking that decide the order in
// which the simulation tries its actions. The tests fill a global table of actions by index,
// attach rules to them, then rank the actions by their summed weights and expand the ranking into
// a list of places. A lower sum ranks earlier, so positive weights are penalties. That table is
// shared state, so it has to be cleared before each test.
class SimulRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_simul_param_reader(simul_param_default);
    clear_simul_actions();
  }
  void TearDown() override { set_simul_param_reader(nullptr); }
  static simul_action* action(int i, int kind, int leader = 0, int mark = 0) {
    simul_action* a = get_simul_action(i);
    a->kind = kind;
    a->leader = (byte)leader;
    a->marks[leader] = (byte)mark;
    return a;
  }
};

}  // namespace

TEST_F(SimulRulesTest, BudgetFormulas) {
  set_trick_rm_alpha(4, 0);
  struct budget_case { int level, trick, flag; uint32_t budget; int mbot, mtop; };
  // Level 9 starts from 9000, and trick 5 leaves 88 percent of it: 9000 * 88 / 100 = 7920. The
  // flag triples the budget (16000 to 48000 at level 12); it leaves both limits alone there but
  // raises them at level 40.
  const budget_case cases[] = {{0, 0, 0, 300, 0, 0},      {9, 5, 0, 7920, 2, 7},
                               {12, 0, 0, 16000, 3, 9},   {12, 0, 1, 48000, 3, 9},
                               {18, 0, 0, 30000, 4, 14},  {40, 0, 0, 96000, 8, 24},
                               {40, 0, 1, 288000, 10, 30}};
  for (const budget_case& c : cases) {
    set_simul_budget(c.level, c.trick, c.flag);
    const simul_control* s = get_simul_control();
    EXPECT_EQ(s->budget, c.budget) << c.level;
    EXPECT_EQ(s->mbot, c.mbot) << c.level;
    EXPECT_EQ(s->m_top, c.mtop) << c.level;
    EXPECT_EQ(s->add_lead, 0);
  }
  set_simul_budget(12, 0, 0);
  EXPECT_STREQ(format_search_depth(), "4+3 # 16000 (a 4)");
  EXPECT_EQ(get_simul_control()->budget2, 32000u);
  EXPECT_EQ(calc_simul_budget(5, 0), 16000u * 88 / 100);
}

TEST_F(SimulRulesTest, ThirteenthRuleIsRefusedAndWeightsSaturate) {
  for (int i = 0; i < 12; i++) EXPECT_TRUE(add_simul_rule(0, 30, -100));
  EXPECT_FALSE(add_simul_rule(0, 30, 1000000));
  EXPECT_EQ(get_simul_rules(0)->count, 12);
  // Twelve times -100; had the refused rule been stored, its 1000000 would show here.
  EXPECT_EQ(sum_simul_rules(get_simul_rules(0)), -1200);

  // A heavy penalty never wraps round into a bonus.
  for (int i = 0; i < 12; i++) add_simul_rule(1, 21, 1100 * 40);
  // 1100 * 40 = 44000 does not fit 16 bits, so each weight is held at 32767 before the wider sum
  // is taken.
  EXPECT_EQ(sum_simul_rules(get_simul_rules(1)), 12 * 32767);
  add_simul_rule(2, 200, 5);   // invalid id: skipped
  add_simul_rule(2, 1, 7);
  EXPECT_EQ(sum_simul_rules(get_simul_rules(2)), 7);
}

TEST_F(SimulRulesTest, LeaderMarksRankLd3BeforeLd1) {
  action(0, SA_DIR, 2, 4);    // spades: LD1 1000
  action(4, SA_DIR, 2, 3);    // hearts: LD3 -100
  action(8, SA_DIR, 2, 6);    // diamonds: LD2 100
  action(12, SA_DIR, 1, 3);   // not led by the seat on lead: no rule
  add_leader_mark_rules(2, 4);
  EXPECT_EQ(get_simul_rules(0)->rules[0].id, 1);
  EXPECT_EQ(get_simul_rules(4)->rules[0].id, 5);
  EXPECT_EQ(get_simul_rules(12)->count, 0);
  int ranked[8];
  // Lowest score first: -100, then 0 for the action without a rule, then 100 and 1000.
  rank_simul_actions(ranked, 1);
  EXPECT_EQ(ranked[0], 4);
  EXPECT_EQ(ranked[1], 12);
  EXPECT_EQ(ranked[2], 8);
  EXPECT_EQ(ranked[3], 0);
  EXPECT_EQ(get_simul_action(4)->score, -100);
  EXPECT_EQ(get_simul_action(0)->score, 1000);

  // In a suit contract the second id of each pair is used.
  clear_simul_actions();
  action(0, SA_DIR, 2, 4);
  add_leader_mark_rules(2, 0);
  EXPECT_EQ(get_simul_rules(0)->rules[0].id, 2);
}

TEST_F(SimulRulesTest, RankingKeepsEqualScoresInOrderAndPairsAlternatives) {
  action(0, SA_DIR);
  add_simul_rule(0, 30, 50);
  action(1, SA_SDI);          // alternative worth more: both score 80
  add_simul_rule(1, 30, 80);
  action(4, SA_DIR);
  add_simul_rule(4, 30, 80);
  action(5, SA_SDI);
  add_simul_rule(5, 30, 10);
  action(8, SA_IND);          // left out of a first-only list
  add_simul_rule(8, 30, -500);
  int ranked[8];
  rank_simul_actions(ranked, 1);
  // Each pair counts with the larger of its two scores, so 0/1 and 4/5 tie at 80 and keep their
  // index order.
  EXPECT_EQ(ranked[0], 0);
  EXPECT_EQ(ranked[1], 4);
  EXPECT_EQ(ranked[2], kSimulEmpty);
  rank_simul_actions(ranked, 0);
  EXPECT_EQ(ranked[0], 8);

  int places[4];
  // Action 8 takes one place and the pair 0/1 two; the pair 4/5 would need two more, but one is
  // left.
  ASSERT_EQ(expand_simul_actions(ranked, places), 3);
  EXPECT_EQ(places[0], 8);
  EXPECT_EQ(places[1], 1);   // higher-valued of the pair first
  EXPECT_EQ(places[2], 0);
  EXPECT_EQ(places[3], kSimulEmpty);   // a pair cannot start at the last place
}

TEST_F(SimulRulesTest, NoActionGivesAnEmptyListNotAnExit) {
  int ranked[8];
  rank_simul_actions(ranked, 1);
  int places[4];
  EXPECT_EQ(expand_simul_actions(ranked, places), 0);
  EXPECT_EQ(places[0], kSimulEmpty);
}
