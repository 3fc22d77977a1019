// Sure tricks of the estimates beyond the exact horizon against the solver:
// the tricks an estimate hands either side must be there in every play.
#include <gtest/gtest.h>
#include <random>
#include "search/base/position_tables.h"
#include "search/base/suit_state.h"
#include "search/pq/search_control.h"
#include "search/pq/simul_rules.h"
#include "search/pq/trick_analysis.h"
#include "tests/search/search_fixture.h"

namespace {

struct sure_case {
  const char *n, *e, *s, *w;
  int trump, leader;
  const char* why;
};

// The smallest positions in which an estimate once counted a trick that the
// solver shows is not sure.
const sure_case kSureCases[] = {
    // East on lead cannot reach West's diamonds: they are not East's tricks.
    {"-.K.-.Q", "-.Q.-.5", "-.8.-.K", "-.-.KQ.-", NOTRUMP, EAST, "partner's tops without an entry"},
    // East and West ruff the second spade and North/South cannot draw
    // their trumps: North cashes one spade, not two.
    {"T8.-.-.5", "3.-.J4.-", "-.K.8.9", "5.2.Q.-", DIAMONDS, NORTH, "tops cashed into a ruff"},
    // South's singleton diamond jack blocks North's diamonds, South's entry
    // is that suit itself and North has none of its own: one trick, not two.
    {"5.-.T97.-", "-.Q.-.A85", "Q.5.J.7", "K.4.4.Q", NOTRUMP, NORTH, "suit blocked by the short hand"},
    // East's heart king blocks West's hearts, and West's spade nine needs
    // an entry West has not: one trick, not two.
    {"3.-.9.8", "-.K.86.-", "-.-.A3.9", "9.93.-.-", NOTRUMP, EAST, "blocked suit cashed by the short hand"},
    // North's spade queen wins only when South leads through West's king,
    // and South has no entry: one trick, not two.
    {"AQ.-.-.-", "-.-.-.32", "32.-.-.-", "K4.-.-.-", NOTRUMP, NORTH, "finesse without the lead"},
    // The same in trumps: North's A64 make three rounds only when South
    // leads through West's K5, and South has no entry: two, not three.
    {"-.-.-.A64", "Q98.-.-.-", "76.-.-.8", "-.-.3.K5", CLUBS, NORTH, "trump finesse without the lead"},
    // East's spades are ruffed unless trumps are drawn, and drawing them
    // (the ten to West's ace) leaves East without an entry: two, not three.
    {"-.4.J.5", "97.T.-.-", "-.K.K8.-", "-.A.Q.7", HEARTS, EAST, "drawing trumps strands the long hand"},
    // North's club jack wins the first round when East ducks, and North has
    // no second trump to lead: West keeps a trump and ruffs the diamond king.
    {"Q.9.6.J", "T.-.4.K8", "-.J.K.AT", "J2.-.-.52", CLUBS, NORTH, "drawing trumps led from a single trump"},
    // West's club queen and ten block East's clubs; East's only entry is
    // the spade jack, which must first draw South's trump (else South ruffs
    // the second club): two clubs and the jack, not four tricks.
    {"-.AK7.A9.-", "J.-.7.852", "2.98.5.7", "6.-.J2.QT", SPADES, EAST, "trump entry spent on drawing"},
    // West's bare spade king is the only way to West's diamonds; crossing
    // to it strands East's spades, cashing them drops it: five, not six.
    {"93.K.-.QJ4", "AT854.J.-.-", "-.92.-.A965", "K.8.8742.-", NOTRUMP, EAST, "bare entry in the seat's own suit"},
    // South's diamonds win a round only when South leads through West's
    // eight-two, and South's own diamonds are no entry to it: North on lead
    // makes two spades and the ace, not four tricks.
    {"J4.-.A5.-", "-.K.4.T6", "-.2.76.K", "-.J.82.2", NOTRUMP, NORTH, "finesse card as its own entry"},
    // West's diamond six is caught only by a lead through it from South,
    // and South's single ten falls under the ace that drops East's king:
    // the ace and South's heart ace, not three tricks.
    {"-.7.A53.4", "A8.Q.K.J", "2.A.T.72", "T.5.62.Q", NOTRUMP, NORTH, "lead through spent on an earlier round"},
    // West's single club jack wins when North ducks it, and East's clubs
    // have no entry: West leads the jack, not East's king, ten and two.
    {"A2.Q.-.Q8", "-.9.8.KT2", "J.T.74.7", "T.852.-.J", NOTRUMP, WEST, "finesse led from a single card"},
    // North on lead runs the hearts, the eight falling under the ten, and
    // West throws two of his three winners: not three tricks for East/West.
    {"-.T74.7.-", "J.8.T.3", "9.-.J2.5", "A.3.K.J", NOTRUMP, NORTH, "leader's suit needs no entry"},
    // South's Q-8-6 of trumps make three rounds only when North leads
    // through East's T-2, and North's one entry, the diamond seven, East
    // ruffs: four tricks, not five.
    {"4.5.7.T4", "T2.A.-.73", "Q86.-.Q5.-", "5.J.42.9", SPADES, SOUTH, "entry ruffed before the trumps are drawn"},
    // East's K-J-9-5 catch North's Q-8 only when West leads through it,
    // and West has no entry: the king, then North's queen takes the lead
    // and East never gets back to his diamonds. One trick, not two.
    {"J.98.Q8.J", "3.T.KJ95.-", "Q4.AQJ.-.5", "75.5.7.97", NOTRUMP, EAST, "finesse not taken loses the lead"},
    // West's single diamond queen either wins the first round and leaves
    // West on lead without a diamond, or falls under East's king, and East
    // then leads the nine into North's ten: one trick, not two.
    {"-.-.T8.-", "-.-.K9.-", "-.-.3.9", "-.-.Q.5", NOTRUMP, WEST, "top cards stuck in the wrong hand"},
    // West's diamond ace drops South's king, but East's seven and five are
    // above West's four and three: East wins the second round and has no
    // diamond left to lead. Two tricks, not three.
    {"-.9.6.K", "-.7.75.-", "-.3.K.J", "-.-.A43.-", NOTRUMP, EAST, "run ends in a hand with nothing to lead"},
    // A second heart trick needs a lead from South through West's king, and
    // South has no entry. Once West takes the king, East/West cash two
    // diamonds before North/South get back: the two aces, not three tricks.
    {"A7.A5.-.-", "Q2.-.J8.-", "8.QT7.-.-", "-.K6.K9.-", NOTRUMP, NORTH, "winners after a lost lead come too late"},
    // East's bare spade king is the top trump: it takes a trick whatever
    // North/South do, so their five side winners and trumps are not five.
    {"J76.-.T.K", "K.8.4.Q7", "-.AQ.A.AJ", "9.9.Q.98", SPADES, NORTH, "the opponents' top trump"},
};

// The sure tricks via_tt gives each side of the position with the leader on
// lead: true when neither side gets more than the solver allows it.
bool sure_counts_hold(const card_layout& l, int trump, int leader) {
  int n = l.cards_per_hand;
  dd_scores dd = solve_position(l, trump, leader, nullptr, 0);
  EXPECT_GE(dd.best, 0);
  trick_pair out = sure_tricks_of(l, trump, leader);
  EXPECT_EQ(psuit_used(), 0);
  int side = side_of(leader);
  bool held = tp_get(out, side) <= dd.best && tp_get(out, 1 - side) <= n - dd.best;
  return held;
}

}  // namespace

TEST(EstimatesDds, SureTricksAreSure) {
  for (const sure_case& c : kSureCases)
    EXPECT_TRUE(sure_counts_hold(layout_from_text(c.n, c.e, c.s, c.w), c.trump, c.leader)) << c.why;
}

// Random endings of 3 to 6 tricks: the sure tricks of either side are there
// in every play.
TEST(EstimatesDds, SureTricksOnRandomEndings) {
  std::mt19937 rng(1);
  int over = 0;
  for (int iter = 0; iter < 3000; iter++) {
    card_layout l = random_layout(rng, 3 + iter % 4);
    int trump = (int)(rng() % 5), leader = (int)(rng() % 4);
    if (!sure_counts_hold(l, trump, leader)) over++;
  }
  EXPECT_EQ(over, 0);
}

namespace {

struct card_case {
  const char *n, *e, *s, *w;
  int trump, leader, exact;   // exact: tricks left to the exact search
  const char* card;
  const char* why;
};

// Small positions analysed with the exact search only for the last tricks,
// so that the choices, estimates and the simulation decide the rest.
const card_case kCardCases[] = {
    // East must be allowed to ruff the first trick with his only trump, the
    // king: the discard hands North/South a second trick.
    {"6.-.J.7", "A.8.-.K", "Q.-.AK.-", "-.-.Q65.-", CLUBS, NORTH, 1, "DJ", "ruff with a drawing trump"},
    // After the diamond king the simulation's second spade action only
    // differs in East's card (a duck of the jack): South may not choose it.
    {"-.3.8.T2", "J5.T.4.-", "87.-.KJ.-", "-.K.-.J96", NOTRUMP, SOUTH, 2, "DK", "opponents' card is theirs"},
    // Far from the end each follower gets one card: North, fourth hand over
    // South's club jack, keeps the ace, as his clubs are not all winners.
    {"94.98753.A73.AKT", "J8.Q.KQ986.Q9763", "AKQT763.AK6.JT.J", "52.JT42.542.8542", NOTRUMP, EAST, 6, "C9", "fourth hand keeps a winner"},
};

}  // namespace

TEST(EstimatesDds, CardCountsBeyondTheHorizon) {
  for (const card_case& c : kCardCases) {
    card_layout l = layout_from_text(c.n, c.e, c.s, c.w);
    dd_scores dd = solve_position(l, c.trump, c.leader, nullptr, 0);
    int card = card_from_text(c.card);
    ASSERT_GE(dd.score[card], 0) << c.why;
    int declarer = previous_seat(c.leader);
    setup_search(c.trump, declarer);
    // The simulation weighs its actions with the program's play parameters.
    set_simul_param_reader(simul_param_default);
    set_trick_rm_alpha(c.exact, 0);
    set_first_choices(2);
    prepare_analysis(l, c.trump, declarer, c.leader, nullptr, 0);
    search_deal d = deal_from_layout(l);
    ASSERT_EQ(analyse_trick_p_q(&d), 0) << c.why;
    const possible_cards* pc = get_possible_cards();
    const deal_result_row* row = get_deal_result_row(0);
    bool found = false;
    for (int i = 0; i < 13; i++) {
      if (pc->entry[i].card != card) continue;
      const search_result& r = row->slot[i].result;
      EXPECT_EQ(side_of(c.leader) ? r.sum_ew : r.sum_ns, dd.score[card]) << c.why;
      found = true;
    }
    EXPECT_TRUE(found) << c.why;
    close_position_tables(0);
  }
  set_simul_param_reader(nullptr);
}
