// Algorithm r: budgets, budget splits, result corrections, choice lists,
// choice weights, main-suit patterns and suit trick counts.
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <string>
#include "core/log.h"
#include "search/base/bound_stack.h"
#include "search/base/suit_state.h"
#include "search/pq/search_control.h"
#include "search/pq/trick_estimates.h"
#include "search/r/algo_r.h"
#include "search/r/algo_r_suits.h"
#include "search/r/decision_store.h"
#include "search/request_view.h"
#include "tests/search/search_fixture.h"

namespace {

// The searched line at a position: the hands, the cards already in the trick
// and the seat to move, with a neutral estimate record.
struct line_fixture {
  int t = 0;
  void set(const card_layout& l, int trump, int declarer, int leader, const int* played, int pc,
           int depth_limit) {
    setup_search(trump, declarer);
    reset_r_state();
    prepare_analysis(l, trump, declarer, leader, played, pc);
    t = 13 - l.cards_per_hand;
    search_deal d = deal_from_layout(l);
    for (int i = 0; i < pc; i++) {
      hand_row& h = d.row[(leader + i) & 3][card_suit(played[i])];
      h.has[card_rank(played[i])] = 1;
      h.len++;
    }
    r_suits_from_hands(&d, t, nullptr);
    r_trick& T = algo_r().tricks[t];
    memset(T.card, 255, 4);
    T.leader = T.winner = (byte)leader;
    T.played = 0;
    for (int i = 0; i < pc; i++) {
      int s = (leader + i) & 3;
      T.card[s] = (byte)played[i];
      if (i > 0 && search_card_beats(T.card[T.winner], played[i], trump)) T.winner = (byte)s;
      T.played++;
      r_advance_suits(T.card, s, t, i);
    }
    memset(&r_header(), 0, sizeof(r_header()));
    r_header().trick = t;
    r_header().depth_limit = depth_limit;
    r_header().seat = (leader + pc) & 3;
    algo_r().position = T;
    algo_r().est = &algo_r().est_rec[t];
    algo_r().est2 = &algo_r().est_rec2[t];
    for (int k = 0; k < 4; k++) algo_r().est->suit[k][RS_CASH_NS] = algo_r().est->suit[k][RS_CASH_EW] = 1;
  }
  int choices() {
    memset(r_work(), 0, sizeof(r_work()));
    return make_r_choices(0);
  }
  static int card(int i) { return algo_r().choice[i].card; }
};

bool in_list(int n, int card) {
  for (int i = 0; i < n; i++)
    if (algo_r().choice[i].card == card) return true;
  return false;
}

}  // namespace

TEST(AlgoRSettings, BudgetByLevelTrickAndOpenHands) {
  struct { int level, trick, open; unsigned long long budget; } cases[] = {
      {6, 4, 0, 31680}, {6, 4, 1, 31680 * 6}, {1, 12, 1, 5760}, {1, 12, 0, 1440}, {5, 0, 1, 5 * 15 * 480 * 5}};
  for (const auto& c : cases) {
    set_r_budget(c.level, c.trick, c.open);
    EXPECT_EQ(get_r_budget(), c.budget) << c.level << " " << c.trick << " " << c.open;
  }
  set_r_budget(6, 4, 0);
  EXPECT_STREQ(format_r_budget(), "31680");
}

// The p_q recursion's helper: a zero budget becomes a million nodes, the
// analysis part starts cleared, and the p_q side (suit stacks, bound stack,
// trick view, decision-store mode) is left as it was.
TEST(AlgoRSettings, ZeroBudgetRestSearchRunsWithAMillionNodes) {
  struct {
    const char *n, *e, *s, *w;
    int ns;
  } cases[] = {
      {"A2.-.-.-", "K3.-.-.-", "Q4.-.-.-", "J5.-.-.-", 1},
      {"AK.2.-.3", "QJ.-.A2.-", "54.A.-.2", "76.4.3.-", 4},   // spades, heart ace, club
  };
  for (const auto& c : cases) {
    card_layout l = layout_from_text(c.n, c.e, c.s, c.w);
    int n = l.cards_per_hand;
    setup_search(NOTRUMP, SOUTH);
    reset_r_state();
    prepare_analysis(l, NOTRUMP, SOUTH, NORTH, nullptr, 0);
    push_deal(deal_from_layout(l));
    reset_tm_select(n);   // the p_q search's bound stack at its start
    set_r_budget_value(0);
    set_r_run_phase(2);
    get_analysis_settings()->store_mode = 3;
    algo_r().est_base[0] = tp_make(3, 3);
    algo_r().choices_tried[0][0] = 7;
    uint16_t psuits[4];
    int levels[4];
    for (int s = 0; s < 4; s++) {
      psuits[s] = peek_psuit(s);
      levels[s] = psuit_stack_level(s);
    }
    trick_view before = *get_trick_view();
    int tm_depth = get_tm_depth();
    int limit = get_r_depth_limit();
    trick_pair r = search_rest_r(NORTH, n, tp_make(0, 0), nullptr);
    EXPECT_EQ(get_r_budget(), 1000000u);
    EXPECT_EQ(algo_r().run_phase, 2);
    EXPECT_EQ(algo_r().est_base[0].ns + algo_r().est_base[0].ew, 0);
    EXPECT_EQ(algo_r().choices_tried[0][0], 0);
    EXPECT_EQ(get_analysis_settings()->store_mode, 3);
    EXPECT_EQ(get_r_depth_limit(), limit);
    EXPECT_EQ(get_tm_depth(), tm_depth);
    EXPECT_EQ(memcmp(&before, get_trick_view(), sizeof(before)), 0);
    for (int s = 0; s < 4; s++) {
      EXPECT_EQ(peek_psuit(s), psuits[s]);
      EXPECT_EQ(psuit_stack_level(s), levels[s]);
    }
    EXPECT_EQ(r.ns + r.ew, n);
    EXPECT_EQ(r.ns, c.ns) << c.n;
    pop_deal();
  }
}

TEST(AlgoRRecursion, BudgetSplitsAndNarrowing) {
  const uint64_t b = 1200;
  EXPECT_EQ(r_sub_budget(b, 1, 0, 1), b);
  EXPECT_EQ(r_sub_budget(b, 2, 1, 0), 600u);
  EXPECT_EQ(r_sub_budget(b, 3, 2, 0), 400u);
  EXPECT_EQ(r_sub_budget(b, 6, 5, 0), 300u);
  const uint64_t spread[] = {600, 400, 300, 240, 240};
  for (int i = 0; i < 5; i++) EXPECT_EQ(r_sub_budget(b, 5, i, 1), spread[i]) << i;
  EXPECT_EQ(r_narrow_by_budget(2, 2400, b), 2);   // two choices keep both up to twice the budget
  EXPECT_EQ(r_narrow_by_budget(2, 2401, b), 1);
  EXPECT_EQ(r_narrow_by_budget(3, 1201, b), 2);
  EXPECT_EQ(r_narrow_by_budget(3, 5000, b), 2);   // three lose one at a time
  EXPECT_EQ(r_narrow_by_budget(5, 1300, b), 4);
  EXPECT_EQ(r_narrow_by_budget(5, 2401, b), 3);
  EXPECT_EQ(r_narrow_by_budget(5, 1200, b), 5);
}

TEST(AlgoRRecursion, ResultShortOfTheEstimateIsCorrected) {
  trick_pair r = tp_make(2, 5);
  EXPECT_EQ(r_correct_result(&r, tp_make(4, 1), 0), 1);
  EXPECT_EQ(r.ns, 4);
  EXPECT_EQ(r.ew, 3);
  trick_pair same = tp_make(4, 3);
  EXPECT_EQ(r_correct_result(&same, tp_make(3, 2), 0), 0);
  EXPECT_EQ(same.ns, 4);
  EXPECT_EQ(same.ew, 3);
}

TEST(AlgoRChoices, TouchingCardsGiveOneChoice) {
  // West leads the heart two; North holds K Q J of hearts.
  card_layout l = layout_from_text("A2.KQJ.-.-", "K3.T98.-.-", "Q4.765.-.-", "J5.A43.-.-");
  int lead = card_from_text("H3");
  line_fixture f;
  f.set(l, NOTRUMP, SOUTH, WEST, &lead, 1, 3);
  ASSERT_EQ(f.choices(), 1);
  EXPECT_EQ(f.card(0), card_from_text("HJ"));
  EXPECT_EQ(r_work()[0].winner, 255);
}

TEST(AlgoRChoices, AfterATrumpedTrickLowestFirstThenEveryDistinctCard) {
  // Spades trumps: West leads the club seven, North ruffs with the spade
  // four, East holds A T 5 2 of clubs.
  card_layout l = layout_from_text("AK4.2.-.-", "-.-.-.AT52", "-.-.-.KQ98", "-.-.-.J764");
  int played[2] = {card_from_text("C7"), card_from_text("S4")};
  for (int c : played) l.holder[c] = 255;
  line_fixture f;
  f.set(l, SPADES, SOUTH, WEST, played, 2, 3);
  int n = f.choices();
  EXPECT_STREQ(last_r_reason(), "suit trumped");
  ASSERT_EQ(n, 4);
  EXPECT_EQ(f.card(0), card_from_text("C2"));
  for (const char* c : {"CA", "CT", "C5"}) EXPECT_TRUE(in_list(n, card_from_text(c))) << c;
}

TEST(AlgoRChoices, LastTricksStartWithTheTopCardAndHoldEveryDistinctCard) {
  // South leads the heart nine; West holds A J 7 with K Q and T out.
  card_layout l = layout_from_text("2.KQ.-.-", "3.T5.-.-", "4.9.-.3", "-.AJ7.-.-");
  int led = card_from_text("H9");
  l.holder[led] = 255;
  line_fixture f;
  f.set(l, NOTRUMP, SOUTH, SOUTH, &led, 1, 5);
  int n = f.choices();
  EXPECT_EQ(f.card(0), card_from_text("HA"));
  EXPECT_EQ(n, 3);
  for (const char* c : {"HJ", "H7"}) EXPECT_TRUE(in_list(n, card_from_text(c))) << c;
}

TEST(AlgoRChoices, CannotOverruffLeavesOnlyTheCompletion) {
  // Hearts trumps: South leads the spade eight, West ruffs with the heart
  // ace; North holds hearts 7 5 and clubs. The underruff is no ruff, but as
  // the seat's highest and lowest trump it stays among the searched choices.
  card_layout l = layout_from_text("-.75.-.AKJ2", "AKQ.-.2.T9", "JT98.-.3.7", "-.AKQ.54.6");
  int played[2] = {card_from_text("S8"), card_from_text("HA")};
  for (int c : played) l.holder[c] = 255;
  line_fixture f;
  f.set(l, HEARTS, SOUTH, SOUTH, played, 2, 1);
  ASSERT_EQ(r_header().seat, NORTH);
  int n = f.choices();
  EXPECT_STREQ(last_r_reason(), "cannot overruff");
  int trumps = 0;
  for (int i = 0; i < n; i++) {
    if (card_suit(f.card(i)) != HEARTS) continue;
    trumps++;
    EXPECT_EQ(r_work()[i].hint1, 4) << card_text(f.card(i));
    EXPECT_LT(r_work()[i].hint2, 8000);
  }
  EXPECT_EQ(trumps, 1);   // the 7 and the 5 touch once the ace has gone by
  EXPECT_TRUE(in_list(n, card_from_text("C2")));
}

TEST(AlgoRChoices, LeadListsBySuitSpadesFirst) {
  card_layout l = layout_from_text("A.K.Q.J", "2.3.4.5", "6.7.8.9", "T.T.T.T");
  line_fixture f;
  f.set(l, NOTRUMP, SOUTH, NORTH, nullptr, 0, 2);
  int n = f.choices();
  ASSERT_EQ(n, 4);
  EXPECT_EQ(card_suit(f.card(0)), SPADES);
  EXPECT_EQ(card_suit(f.card(1)), HEARTS);
  EXPECT_EQ(card_suit(f.card(2)), DIAMONDS);
  EXPECT_EQ(card_suit(f.card(3)), CLUBS);
}

TEST(AlgoRWeights, RelevantCountAndStableOrder) {
  card_layout l = layout_from_text("AKQ.-.-.-", "234.-.-.-", "567.-.-.-", "89T.-.-.-");
  line_fixture f;
  f.set(l, NOTRUMP, SOUTH, WEST, nullptr, 0, 2);
  algo_r().position.played = 1;   // a follow list: no lead rules
  algo_r().following = 1;
  auto load = [](int i, int card, int hint1, int hint2) {
    algo_r().choice[i].card = (uint16_t)card;
    r_work()[i].hint1 = (uint16_t)hint1;
    r_work()[i].hint2 = (uint16_t)hint2;
    r_work()[i].rule_count = 0;
  };
  load(0, 1, 4, 0);
  load(1, 2, 0, 0);
  EXPECT_EQ(apply_q_weight(2, 0), 1);   // the 'nosense' card sorts last: only one relevant
  EXPECT_EQ(algo_r().choice[0].card, 2);
  load(0, 5, 1, 0);
  load(1, 6, 8, 0);   // equal weights (10) keep their order
  load(2, 7, 0, 0);
  EXPECT_EQ(apply_q_weight(3, 0), 3);
  EXPECT_EQ(algo_r().choice[0].card, 7);
  EXPECT_EQ(algo_r().choice[1].card, 5);
  EXPECT_EQ(algo_r().choice[2].card, 6);
  load(0, 9, 4, 0);   // a first card that makes no sense: relevant 1
  load(1, 10, 4, 0);
  EXPECT_EQ(apply_q_weight(2, 0), 1);
  algo_r().following = 0;   // a void list: completion cards weigh 9800
  load(0, 11, 0, 5);
  load(1, 12, 4, 8000);
  EXPECT_EQ(apply_q_weight(2, 0), 1);
  EXPECT_STREQ(get_q_rule_name(6), "touch lose");
  EXPECT_STREQ(get_q_rule_name(42), "?qht?");
}

TEST(AlgoRWeights, MainSuitPattern) {
  // Seat A K Q 5, partner 3 2, opponents J T and three more (or one more).
  suit_state s = build_suit_state(SPADES, "AKQ5", "J98", "32", "T7");
  main_suit_pattern p;
  int ours = 0;
  make_main_suit_pattern(&p, &ours, NORTH, &s);
  EXPECT_EQ(ours, 6);
  EXPECT_EQ(p.length, 5);
  const byte holders[5] = {0, 0, 0, 2, 2};
  for (int i = 0; i < 5; i++) EXPECT_EQ(p.holder[i], holders[i]) << i;
  EXPECT_EQ(p.owner[12], 0);
  EXPECT_EQ(p.owner[1], 1);
  EXPECT_EQ(p.owner[9], 3);
  suit_state t = build_suit_state(SPADES, "AKQ5", "J9", "32", "T");
  make_main_suit_pattern(&p, &ours, NORTH, &t);
  EXPECT_EQ(p.length, 4);
  make_main_suit_pattern(&p, &ours, NORTH, nullptr);
  EXPECT_EQ(p.holder[0], 3);
  EXPECT_EQ(ours, 0);
}

namespace {

suit_count_record count_plain(const suit_state& s, int side, int limit) {
  lohi_block lo;
  calc_suit_lohi(&s, &lo);
  suit_count_record R;
  count_suit_holdings_on(&R, limit, side, &s, &lo.side[side], nullptr, nullptr);
  return R;
}

}  // namespace

// Four tricks left. Notrump, East leads: East's singleton king of clubs and
// West's A 7 3 count two tricks, but West has no entry and the overtake costs
// the third club: E/W make three, not four. Clubs trump, North leads: the
// diamond J 7 run counts two, yet East ruffs the second: N/S make one.
TEST(AlgoREstimates, TopsThatNeedAnOvertakeOrGetRuffedAreNotSure) {
  struct {
    const char *n, *e, *s, *w;
    int trump, declarer, leader, sure, ew;
  } cases[] = {
      {"-.AK.-.T8", "-.3.J7.K", "Q5.Q.-.J", "-.-.2.A73", NOTRUMP, WEST, EAST, 0, -1},
      {"-.6.J7.T", "-.5.3.AJ", "-.932.-.9", "Q9.-.5.K", CLUBS, NORTH, NORTH, 0, -1},
      {"-.AKQJ.-.-", "AKQJ.-.-.-", "-.T987.-.-", "-.6543.-.-", NOTRUMP, WEST, EAST, 1, 4},
  };
  for (const auto& c : cases) {
    line_fixture f;
    f.set(layout_from_text(c.n, c.e, c.s, c.w), c.trump, c.declarer, c.leader, nullptr, 0, 5);
    trick_pair F, P;
    int sure = via_tt_r(c.leader, 4, 0, &algo_r().est_rec[f.t], tp_make(0, 0), &F, &P, &algo_r().est_rec2[f.t], 0);
    EXPECT_EQ(sure, c.sure) << c.e;
    if (c.ew >= 0) {
      EXPECT_EQ(F.ew + P.ew, c.ew) << c.e;
    }
  }
}

TEST(AlgoRCounts, SideWithoutCardsCountsNothing) {
  suit_state s = build_suit_state(HEARTS, "", "AK2", "", "QJ3");
  suit_count_record R = count_plain(s, 0, 5);
  for (int g = 0; g < 4; g++) {
    EXPECT_EQ(R.group[g].transfer, 255);
    for (int x = 0; x < 4; x++) {
      EXPECT_EQ(R.group[g].tricks[x], 0);
      EXPECT_EQ(R.group[g].entries[x], 0);
    }
  }
}

TEST(AlgoRCounts, SolidSuitOppositeAVoid) {
  suit_state s = build_suit_state(HEARTS, "AKQJ", "532", "", "T9");
  suit_count_record R = count_plain(s, 0, 0);
  EXPECT_EQ(R.group[0].tricks[NORTH], 4);
  EXPECT_EQ(R.group[0].length_wins[NORTH], 1);
  EXPECT_EQ(R.group[0].entries[NORTH], 1);
  EXPECT_EQ(R.group[0].plus, 4);
  EXPECT_EQ(R.group[0].score, 16);
}

TEST(AlgoRCounts, LoserLimitZeroCountsOnlyTheFirstRun) {
  // A K opposite small cards, the queen with the opponents: two rounds, then stop.
  suit_state s = build_suit_state(CLUBS, "AK32", "QJ5", "764", "T98");
  suit_count_record R = count_plain(s, 0, 0);
  EXPECT_EQ(R.group[0].tricks[NORTH] + R.group[0].tricks[SOUTH], 2);
  for (int g = 1; g < 4; g++) EXPECT_EQ(R.group[g].tricks[NORTH] + R.group[g].tricks[SOUTH], 0);
  suit_count_record R5 = count_plain(s, 0, 5);
  EXPECT_GT(R5.group[1].tricks[NORTH] + R5.group[1].tricks[SOUTH], 0);
}

TEST(AlgoRCounts, BothDefendersRuffOnlyOnce) {
  // North A K Q J T against singletons: in round 1 both defenders are void.
  suit_state s = build_suit_state(DIAMONDS, "AKQJT", "2", "543", "6");
  suit_state t = build_suit_state(SPADES, "", "32", "", "54");
  lohi_block lo;
  calc_suit_lohi(&s, &lo);
  const byte ruffs[4] = {0, 2, 0, 2};
  suit_count_record R;
  count_suit_holdings_on(&R, 5, 0, &s, &lo.side[0], &t, ruffs);
  int ruffs_counted = 0;
  for (int g = 0; g < 4; g++)
    for (int x : {EAST, WEST}) ruffs_counted += R.group[g].ruffs[x] + R.group[g].excess_ruffs[x];
  // Four rounds after the first: each one ruffed by one defender.
  EXPECT_EQ(ruffs_counted, 4);
  EXPECT_EQ(R.group[0].tricks[NORTH], 1);
}

// Three runs over the same deals with the decision store: identifying,
// middle and last pass. Every candidate keeps a complete result.
TEST(AlgoRStore, RunsWithTheDecisionStore) {
  std::mt19937 rng(31);
  const int k = 7, deals = 12;
  card_layout layouts[deals];
  for (int d = 0; d < deals; d++) layouts[d] = random_layout(rng, k);
  setup_search(SPADES, SOUTH);
  reset_r_state();
  clear_ds_tables();
  set_ds_horizon(3, 13 - k + 2);
  set_r_search_range(13 - k, 13 - k + 1);
  const int modes[3] = {3, 4, 5};
  for (int run = 1; run <= 3; run++) {
    set_r_run_phase(run == 3 ? 1 : 2);
    for (int d = 0; d < deals; d++) {
      set_r_budget(3, 13 - k, 0);
      prepare_analysis(layouts[d], SPADES, SOUTH, NORTH, nullptr, 0);
      analysis_settings* as = get_analysis_settings();
      as->deals = deals;
      as->deal_index = d;
      as->r_run = run;
      as->store_mode = modes[run - 1];
      search_deal sd = deal_from_layout(layouts[d]);
      int rc = analyse_trick_r(&sd);
      ASSERT_LE(rc, 1) << "run " << run << " deal " << d;
      if (rc) continue;
      const possible_cards* pc = get_possible_cards();
      const deal_result_row* row = get_deal_result_row(d);
      EXPECT_EQ(row->analysed, 2);
      for (int i = 0; i < 13; i++) {
        if (pc->entry[i].card == 255) continue;
        EXPECT_EQ(row->slot[i].result.sum_ns + row->slot[i].result.sum_ew, k) << run << " " << d;
      }
    }
  }
  EXPECT_FALSE(is_search_abandoned());
  set_r_search_range(13, 13);
  clear_ds_tables();
}

// The decision store keys its decisions by these patterns.
TEST(AlgoRWeights, PatternsGiveTheStoreIndexes) {
  card_layout l = layout_from_text("-.-.-.-", "-.-.-.-", "-.-.-.-", "-.-.-.-");
  prepare_analysis(l, NOTRUMP, SOUTH, SOUTH, nullptr, 0);
  // Declarer A K J 2, dummy 5 4 3, the queen with the opponents.
  suit_state s = build_suit_state(SPADES, "543", "Q76", "AKJ2", "T98");
  main_suit_pattern p;
  int ours = 0;
  make_main_suit_pattern(&p, &ours, SOUTH, &s);
  EXPECT_EQ(ds_main_suit_index(SOUTH, 0, &p), 411);
  EXPECT_EQ(ds_main_suit_index(NORTH, 0, &p), 2430 + 411);   // dummy as the seat
  make_main_suit_pattern(&p, &ours, NORTH, &s);
  EXPECT_EQ(p.holder[0], 1);
  // Diamonds decided; our clubs 3, hearts 3, spades 2: clubs then hearts.
  main_suit_pattern pats[4];
  suit_state c = build_suit_state(CLUBS, "A2", "KQ", "3", "J");
  suit_state d = build_suit_state(DIAMONDS, "A2", "K", "3", "Q");
  suit_state h = build_suit_state(HEARTS, "2", "AK", "43", "J");
  suit_state sp = build_suit_state(SPADES, "A", "KQ", "2", "J");
  const suit_state* st[4] = {&c, &d, &h, &sp};
  for (int k = 0; k < 4; k++) make_main_suit_pattern(&pats[k], &ours, NORTH, st[k]);
  EXPECT_EQ(ds_side_suit_index(2, DIAMONDS, pats), 32 + 4 * 0 + 2);   // our club ace, their heart ace
}

TEST(AlgoRAnalysis, AdjacentCardsAreSearchedOnce) {
  card_layout l = layout_from_text("KQ.2.-.-", "A3.-.2.-", "54.3.-.-", "76.4.-.-");
  setup_search(NOTRUMP, SOUTH);
  reset_r_state();
  set_r_budget(6, 10, 1);
  prepare_analysis(l, NOTRUMP, SOUTH, NORTH, nullptr, 0);
  get_trick_view()->sees_all_hands = 1;
  search_deal d = deal_from_layout(l);
  ASSERT_EQ(analyse_trick_r(&d), 0);
  const possible_cards* pc = get_possible_cards();
  const deal_result_row* row = get_deal_result_row(0);
  ASSERT_EQ(pc->entry[0].card, card_from_text("SK"));
  ASSERT_EQ(pc->entry[1].card, card_from_text("SQ"));
  EXPECT_EQ(row->slot[1].copy_mark, 1 + 9);
  EXPECT_EQ(row->slot[1].result.sum_ns, row->slot[0].result.sum_ns);
  EXPECT_EQ(row->slot[0].copy_mark, 0);
  EXPECT_EQ(row->analysed, 2);
}

TEST(AlgoREstimates, TableAddsIntoTheSum) {
  trick_estimate_table sum;
  memset(&sum, 0, sizeof(sum));
  sum.tops_i[EAST] = 1;
  r_estimate_table r;
  memset(&r, 0, sizeof(r));
  r.count[NORTH][SPADES][0] = 2;
  r.count[WEST][HEARTS][5] = 3;
  r.count[EAST][CLUBS][0] = 1;
  r.tops[EAST] = 4;
  r.entries[SOUTH] = 2;
  r.trump = CLUBS;
  add_trick_estimates_r(&sum, &r);
  add_trick_estimates_r(&sum, &r);
  EXPECT_EQ(sum.count[NORTH][SPADES][0], 4);
  EXPECT_EQ(sum.count[WEST][HEARTS][5], 6);
  EXPECT_EQ(sum.tops_i[EAST], 1 + 2 * (4 + 1));   // counted winners plus the trump tricks
  EXPECT_EQ(sum.tops_a[SOUTH], 4);
  r.trump = 4;   // notrump: no trump count
  add_trick_estimates_r(&sum, &r);
  EXPECT_EQ(sum.tops_i[EAST], 11 + 4);
}

namespace {
std::string g_r_log;
void capture_r_log(const char* text, bool) { g_r_log += text; }
}  // namespace

// An analysed deal adds its estimate to the sum; the trace shows the hands
// left after each searched trick and the deal's results.
TEST(AlgoRAnalysis, AddsTheEstimateAndTracesTheDeal) {
  card_layout l = layout_from_text("AK.2.-.-", "QJ.3.-.-", "54.A.-.-", "76.4.-.-");
  setup_search(NOTRUMP, SOUTH);
  reset_r_state();
  reset_estimate_sum();
  set_r_budget(6, 10, 1);
  prepare_analysis(l, NOTRUMP, SOUTH, NORTH, nullptr, 0);
  get_trick_view()->sees_all_hands = 1;
  search_deal d = deal_from_layout(l);
  g_r_log.clear();
  set_log_monitor_sink(capture_r_log);
  set_log_channel_flags(LOG_PLAY_GENER, 4, true, false, false);
  ASSERT_EQ(analyse_trick_r(&d), 0);
  reset_log_state();
  const trick_estimate_table* sum = get_estimate_sum();
  EXPECT_GT(sum->tops_i[NORTH], 0);
  EXPECT_GT(sum->count[NORTH][SPADES][0], 0);
  size_t qc = g_r_log.find("=>qc t# 11 p = N have ");
  ASSERT_NE(qc, std::string::npos) << g_r_log;
  // The diagram follows: North's remaining king of spades on its first line.
  size_t next = g_r_log.find('\n', qc) + 1;
  std::string first = g_r_log.substr(next, g_r_log.find('\n', next) - next);
  EXPECT_EQ(first.find("  :"), 0u) << first;
  EXPECT_NE(first.find(" K "), std::string::npos) << first;
  EXPECT_NE(g_r_log.find("- prob deal "), std::string::npos) << g_r_log;
  EXPECT_NE(g_r_log.find("(alg 2, tc "), std::string::npos) << g_r_log;
}
