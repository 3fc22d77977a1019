// The simulation of the remaining play: rules from the estimate, the level
// stack with its budgets, and whole searches that go through it.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <random>
#include "search/base/bound_stack.h"
#include "search/pq/decision_tree.h"
#include "search/pq/search_control.h"
#include "search/pq/simul.h"
#include "search/pq/trick_analysis.h"
#include "search/pq/trick_estimates.h"
#include "search/pq/weight_eval.h"
#include "tests/search/search_fixture.h"

namespace {

const int kNone = -99999;

int weight_of(int action, int id) {
  const simul_rule_list* l = get_simul_rules(action);
  for (int i = 0; i < l->count; i++)
    if (l->rules[i].id == id) return l->rules[i].weight;
  return kNone;
}

class SimulTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_simul_param_reader(simul_param_default);
    memset(&estimate_table(), 0, sizeof(estimate_table()));
    clear_simul_actions();
  }
  void TearDown() override {
    set_simul_param_reader(nullptr);
    memset(&estimate_table(), 0, sizeof(estimate_table()));
  }
  void start(int trump, const card_layout& l) {
    setup_search(trump, SOUTH);
    reset_simul_levels();
    push_deal(deal_from_layout(l));
  }
  static simul_action* action(int i, int kind, int leader, int winner, const char* card, int mark = 0) {
    simul_action* a = get_simul_action(i);
    memset(a->cards, 255, 4);
    a->kind = kind;
    a->leader = (byte)leader;
    a->winner = (byte)winner;
    a->marks[leader] = (byte)mark;
    if (card) a->cards[winner] = (byte)card_from_text(card);
    return a;
  }
};

//           spades  hearts diamonds clubs
const card_layout kRulesDeal = layout_from_text("AK9.AQ3.-.-", "Q2.K.32.4", "54.J2.4.2", "T8.T.65.3");

}  // namespace

TEST_F(SimulTest, TrumpRulesDivideByThePlanAndNeedRuffs) {
  start(HEARTS, kRulesDeal);
  estimate_table().trumps_present = 1;
  estimate_table().should = 1;
  // Clubs: East and West can ruff twice; the plan gives N/S two tricks.
  action(0, SA_DIR, NORTH, SOUTH, "C2");
  estimate_table().max_ruffs[EAST][CLUBS] = 1;
  estimate_table().max_ruffs[WEST][CLUBS] = 1;
  estimate_table().before_opp[1][CLUBS] = 1;
  estimate_table().plan_t[0][CLUBS].row[0].c[NORTH][PC_T] = 1;
  estimate_table().plan_t[0][CLUBS].row[1].c[SOUTH][PC_T] = 1;
  // A ruff by East in row 2 ends the count there.
  estimate_table().plan_t[0][CLUBS].row[2].c[EAST][PC_R] = 1;
  estimate_table().plan_t[0][CLUBS].row[3].c[NORTH][PC_T] = 5;
  // Diamonds: nobody can ruff.
  action(4, SA_DIR, NORTH, EAST, "D3");
  estimate_table().before_opp[1][DIAMONDS] = 1;
  // Hearts (trump): "avoid" wins over the other trump rules.
  action(8, SA_DIR, NORTH, NORTH, "HA");
  estimate_table().avoid = 1;
  estimate_table().ruffs = 2;
  eval_simul_rules(NORTH);

  EXPECT_EQ(weight_of(0, 21), 1100 * 2 / 3);
  for (int id = 21; id <= 24; id++) EXPECT_EQ(weight_of(4, id), kNone) << id;
  EXPECT_EQ(weight_of(8, 19), 4000);
  EXPECT_EQ(weight_of(8, 20), kNone);

  // Without "should": TU3 instead of TU2.
  clear_simul_actions();
  estimate_table().should = 0;
  action(0, SA_DIR, NORTH, SOUTH, "C2");
  eval_simul_rules(NORTH);
  EXPECT_EQ(weight_of(0, 22), 300 * 2 / 3);
  EXPECT_EQ(weight_of(0, 21), kNone);
  pop_deal();
}

TEST_F(SimulTest, ChangeTopAndTakeRules) {
  start(HEARTS, kRulesDeal);
  // Spades led by North with mark 1: cards at 0, 1 and 4 give a run of two,
  // E/W hold two: TH1 when the change record says "can".
  action(12, SA_DIR, NORTH, NORTH, "SA", 1);
  estimate_table().change[SPADES].flags = 2;
  // Diamonds won by East: TM0 x d and OP0 x the top-trick difference.
  action(4, SA_DIR, NORTH, EAST, "D3");
  estimate_table().change[DIAMONDS].d = 2;
  estimate_table().tops_i[EAST] = 3;
  estimate_table().tops_i[WEST] = 1;
  // Clubs won by South, partner of the seat on lead: TA2.
  action(0, SA_DIR, NORTH, SOUTH, "C2");
  eval_simul_rules(NORTH);
  EXPECT_EQ(weight_of(12, 30), -100);
  EXPECT_EQ(weight_of(12, 31), kNone);
  EXPECT_EQ(weight_of(12, 10), -110);   // S01 of a suit contract
  EXPECT_EQ(weight_of(4, 16), 1000 * 2);
  EXPECT_EQ(weight_of(4, 18), 550 * 2);
  EXPECT_EQ(weight_of(0, 33), 280);

  // The cash flag turns off the change and top rules.
  clear_simul_actions();
  estimate_table().cash = 1;
  action(12, SA_DIR, NORTH, NORTH, "SA", 1);
  action(4, SA_DIR, NORTH, EAST, "D3");
  eval_simul_rules(NORTH);
  EXPECT_EQ(weight_of(12, 30), kNone);
  EXPECT_EQ(weight_of(12, 10), kNone);
  EXPECT_EQ(weight_of(4, 16), kNone);
  pop_deal();
}

TEST_F(SimulTest, PartnerEntryRuleCarriesTheScoreDifference) {
  start(NOTRUMP, kRulesDeal);
  estimate_table().tops_a[SOUTH] = 1;
  estimate_table().count[SOUTH][HEARTS][EC_AP] = 1;
  action(14, SA_IND, SOUTH, SOUTH, "S5");
  add_simul_rule(14, 30, -3000);
  action(8, SA_DIR, NORTH, SOUTH, "HJ");   // hearts, won by the partner
  add_simul_rule(8, 30, 500);
  action(4, SA_DIR, NORTH, EAST, "D3");
  add_simul_rule(4, 30, -1000);
  eval_simul_rules(NORTH);
  int32_t s14 = sum_simul_rules(get_simul_rules(14));
  int32_t s4 = sum_simul_rules(get_simul_rules(4));
  int tap = weight_of(8, 34);
  ASSERT_NE(tap, kNone);
  EXPECT_EQ(tap, s14 - s4);
  EXPECT_LT(tap, 0);   // the TAP parameter itself is 0
  EXPECT_EQ(weight_of(4, 34), kNone);
  pop_deal();
}

TEST_F(SimulTest, LevelsQualifyAndSpendTheirBudgets) {
  start(NOTRUMP, kRulesDeal);
  set_trick_rm_alpha(4, 0);
  set_simul_budget(9, 0, 0);   // 9000, m_top 9
  action(12, SA_DIR, NORTH, NORTH, "SA");
  action(13, SA_SDI, NORTH, NORTH, "SK");
  action(8, SA_DIR, NORTH, NORTH, "HA");
  action(4, SA_DIR, NORTH, EAST, "D3");
  const int kept[4] = {12, 13, 8, 4};
  search_state().work_count = 1000;
  int first = push_simul_group(kept, 4);
  ASSERT_EQ(first, 0);
  const simul_control* c = get_simul_control();
  EXPECT_EQ(c->depth, 4);
  EXPECT_EQ(c->wtop, 2);
  struct expect { int kind, state; uint32_t budget; };
  // O = 60 + 30 for the one qualifying level; P = 4/5 of 9000.
  const expect e[4] = {{SL_FRST, SL_HAVE, 60 * 7200 / 90}, {SL_SAME, SL_WILL, 30 * 7200 / 90},
                       {SL_NEWS, SL_NOT, 2400}, {SL_NEWS, SL_NOT, 2400}};
  for (int i = 0; i < 4; i++) {
    const simul_level* l = get_simul_level_entry(i);
    EXPECT_EQ(l->kind, e[i].kind) << i;
    EXPECT_EQ(l->state, e[i].state) << i;
    EXPECT_EQ(l->budget, e[i].budget) << i;
    EXPECT_EQ(l->parent, -1);
  }
  EXPECT_TRUE(check_simul_budget(4, 1));   // opened
  EXPECT_TRUE(check_simul_budget(4, 2));   // one SAME below it, budget left
  EXPECT_EQ(get_simul_level_entry(2)->state, SL_HAVE);
  EXPECT_FALSE(check_simul_budget(4, 3));  // place 3 needs two SAME levels

  // A nested group under place 2: hearts then spades, both won by North as
  // led, so the second does not qualify; O = 60 and P = 4/5 of 2400.
  const int kept2[3] = {8, 12, 4};
  ASSERT_EQ(push_simul_group(kept2, 3), 4);
  EXPECT_EQ(get_simul_level_entry(4)->parent, 2);
  EXPECT_EQ(get_simul_level_entry(4)->budget, 1920u);
  EXPECT_EQ(get_simul_level_entry(5)->budget, 960u);
  EXPECT_EQ(get_simul_level_entry(5)->state, SL_NOT);
  search_state().work_count += 1000;               // 960 + 1000 reaches 4/5 of 2400
  EXPECT_FALSE(check_simul_budget(3, 1));
  EXPECT_FALSE(check_simul_budget(3, 2));    // place 2 without a SAME level
  pop_simul_group(3);
  EXPECT_EQ(c->curr, 2);
  EXPECT_EQ(c->depth, 4);
  EXPECT_EQ(pop_simul_group(4), 0);
  EXPECT_EQ(c->depth, 0);
  EXPECT_EQ(c->wtop, 0);
  EXPECT_EQ(c->curr, -1);
  for (int i = 0; i < 4; i++) EXPECT_EQ(c->poss[i], 0);
  pop_deal();
}

TEST_F(SimulTest, SimulationBeyondTheHorizonGivesWholeResultsNearTheSolver) {
  std::mt19937 rng(31);
  uint64_t runs = simul_runs();
  int positions = 0, simulated = 0;
  long err = 0;
  for (int iter = 0; iter < 40; iter++) {
    int k = 6 + iter % 3;
    card_layout l = random_layout(rng, k);
    int trump = iter % 5, leader = iter % 4;
    start(trump, l);
    set_trick_rm_alpha(2, 0);
    set_simul_budget(6, 13 - k, 0);
    reset_tm_select(k);
    trick_pair so_far = tp_make(0, 0);
    tp_add(so_far, side_of(leader), -1);
    trick_pair out = tp_make(0, 0);
    uint64_t before = simul_runs();
    calc_scen_tricks(leader, k, so_far, &out, 0);
    ASSERT_FALSE(is_search_abandoned()) << iter;
    ASSERT_GE(out.ns, 0);
    ASSERT_GE(out.ew, 0);
    ASSERT_LE(out.ns + out.ew, k);
    const simul_control* c = get_simul_control();
    EXPECT_EQ(c->depth, 0);
    EXPECT_EQ(c->curr, -1);
    EXPECT_EQ(c->wtop, 0);
    EXPECT_EQ(get_tm_depth(), 0);
    if (simul_runs() > before) {
      simulated++;
      EXPECT_EQ(out.ns + out.ew, k) << iter;
      dd_scores dd = solve_position(l, trump, leader, nullptr, 0);
      err += std::abs(tp_get(out, side_of(leader)) - dd.best);
    }
    positions++;
    pop_deal();
  }
  EXPECT_GT(simul_runs(), runs);
  // Every position goes beyond the horizon of two tricks.
  ASSERT_EQ(simulated, positions);
  // Rules and a few tricks of look-ahead: on this seed 16 tricks off over the
  // 40 positions (0.40 a position); a small margin above that.
  EXPECT_LE((double)err / simulated, 0.45);
}

TEST_F(SimulTest, FullLevelStackKeepsTheEstimate) {
  std::mt19937 rng(5);
  card_layout l = random_layout(rng, 6);
  start(NOTRUMP, l);
  set_simul_budget(6, 7, 0);
  edit_simul_control()->depth = kSimulLevels;
  trick_pair est = tp_make(2, 1);
  trick_pair pair = est;
  EXPECT_EQ(simul(NORTH, 6, tp_make(0, 0), &pair, 0), -1);
  EXPECT_EQ(pair.ns, 2);
  EXPECT_EQ(pair.ew, 1);
  EXPECT_FALSE(is_search_abandoned());
  reset_simul_levels();
  pop_deal();
}

TEST_F(SimulTest, ActionsAreTheStoredTricksOfTheSideOnLead) {
  start(HEARTS, kRulesDeal);
  for (int s = 3; s >= 0; s--) build_suit_actions(s, SOUTH);
  // Every action is the first trick of the side's weight record for the
  // simulation's request, the leader's card tag being its mark.
  for (int s = 0; s < 4; s++) {
    byte req[10];
    build_simul_request(s, SOUTH, 3, req);
    const weight_record* w = eval_tm(peek_psuit(s), s == HEARTS ? 0 : peek_psuit(HEARTS), 0, req);
    const scen_trick* t = weight_steps(w);
    ASSERT_NE(t, nullptr) << s;
    const simul_action* a = get_simul_action(4 * s);
    EXPECT_EQ(a->kind, SA_DIR) << s;
    EXPECT_EQ(a->leader, t->leader);
    EXPECT_EQ(a->winner, t->winner);
    EXPECT_EQ(a->marks[SOUTH], t->tag[SOUTH]);
    EXPECT_EQ(memcmp(a->cards, t->card, 4), 0) << s;
    EXPECT_EQ(a->suit_after, t->row_after);
    EXPECT_EQ(a->owns1 + a->owns2, 0);
  }
  struct expect { int index; const char* lead; const char* winning; int winner; };
  const expect e[] = {
      {12, "S5", "SK", NORTH},   // low to the partner's honours
      {8, "HJ", "HA", NORTH},    // the ace drops East's single king
      {4, "D4", "H3", NORTH},    // the void partner ruffs
      {0, "C2", "H3", NORTH},
  };
  for (const expect& x : e) {
    const simul_action* a = get_simul_action(x.index);
    EXPECT_EQ(a->leader, SOUTH);
    EXPECT_EQ(a->cards[SOUTH], card_from_text(x.lead)) << x.index;
    EXPECT_EQ(a->winner, x.winner) << x.index;
    EXPECT_EQ(a->cards[x.winner], card_from_text(x.winning)) << x.index;
  }
  // East on lead: the heart king with North's second choice (duck) as the
  // alternative.
  clear_simul_actions();
  build_suit_actions(HEARTS, EAST);
  EXPECT_EQ(get_simul_action(8)->winner, NORTH);
  const simul_action* alt = get_simul_action(9);
  EXPECT_EQ(alt->kind, SA_SDI);
  EXPECT_EQ(alt->cards[EAST], card_from_text("HK"));
  EXPECT_EQ(alt->winner, EAST);
  // North on lead has no diamond: the only diamond lead is the partner's
  // ("only"), an indirect action once the partner has a hand change left.
  clear_simul_actions();
  build_suit_actions(DIAMONDS, NORTH);
  EXPECT_EQ(get_simul_action(4)->kind, SA_NON);
  estimate_table().count[SOUTH][DIAMONDS][EC_SIX] = 1;
  build_suit_actions(DIAMONDS, NORTH);
  EXPECT_EQ(get_simul_action(4)->kind, SA_IND);
  EXPECT_EQ(get_simul_action(4)->leader, SOUTH);
  EXPECT_EQ(get_simul_action(4)->marks[SOUTH], 1);
  pop_deal();

  // At notrump North cannot ruff the club: the stored discard is left to
  // North's choice when the action is played.
  start(NOTRUMP, kRulesDeal);
  clear_simul_actions();
  build_suit_actions(CLUBS, SOUTH);
  EXPECT_EQ(get_simul_action(0)->cards[SOUTH], card_from_text("C2"));
  EXPECT_EQ(get_simul_action(0)->cards[NORTH], 255);
  pop_deal();
}

TEST_F(SimulTest, FinalRecordActionOwnsItsSuitStates) {
  // Spades are North's alone: the side's record is final (LAST); East ruffs
  // the long hand's extra tricks.
  start(HEARTS, layout_from_text("AKQ.-.-.2", "-.5.432.-", "-.-.AK.43", "-.-.QJT.5"));
  build_suit_actions(SPADES, NORTH);
  simul_action* a = get_simul_action(12);
  EXPECT_EQ(a->kind, SA_DIR);
  EXPECT_EQ(a->leader, NORTH);
  EXPECT_EQ(a->cards[NORTH], card_from_text("SA"));
  EXPECT_EQ(a->cards[EAST], card_from_text("H5"));
  EXPECT_EQ(a->winner, EAST);
  EXPECT_EQ(a->cards[SOUTH], 255);
  EXPECT_EQ(a->cards[WEST], 255);
  ASSERT_EQ(a->owns1, 1);
  ASSERT_EQ(a->owns2, 1);
  uint16_t after = a->suit_after, trump_after = a->trump_after;
  const simtr* led = get_psuit_suit_state(after)->trick;
  ASSERT_NE(led, nullptr);
  EXPECT_EQ(led->played, 1);
  EXPECT_EQ(led->leader, NORTH);
  EXPECT_EQ(get_psuit_suit_state(trump_after)->hold[EAST].count, 0);
  add_psuit_ref(after);   // keeps the states while the test looks at them
  add_psuit_ref(trump_after);
  int refs = get_psuit(after)->refs, trefs = get_psuit(trump_after)->refs;
  // South on lead: the long hand is the partner's, the suit offers no
  // action, and the states are released.
  build_suit_actions(SPADES, SOUTH);
  EXPECT_EQ(get_simul_action(12)->kind, SA_NON);
  EXPECT_EQ(get_psuit(after)->refs, refs - 1);
  EXPECT_EQ(get_psuit(trump_after)->refs, trefs - 1);
  // A whole simulation with North on lead plays it and releases every state.
  clear_simul_actions();
  set_simul_budget(4, 9, 0);
  set_trick_rm_alpha(2, 0);
  reset_tm_select(4);
  trick_pair pair = tp_make(0, 0);
  EXPECT_GE(simul(NORTH, 4, tp_make(0, 0), &pair, 0), 0);
  EXPECT_EQ(pair.ns + pair.ew, 4);
  EXPECT_EQ(get_psuit(after)->refs, refs - 1);
  EXPECT_EQ(get_psuit(trump_after)->refs, trefs - 1);
  EXPECT_EQ(get_simul_control()->depth, 0);
  release_psuit(after);
  release_psuit(trump_after);
  pop_deal();
}
