// With all hands seen and no decision store, algorithm r must agree with the
// double-dummy solver on endings where its choice lists are complete.
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include "search/pq/search_control.h"
#include "search/r/algo_r.h"
#include "tests/search/search_fixture.h"

namespace {

struct agreement {
  int positions = 0, skipped = 0;
};

// Analyses random endings of k tricks; every candidate of a deal whose
// search made only complete lists must score as the solver says.
agreement check_endings(unsigned seed, int iterations, int min_k, int max_k) {
  std::mt19937 rng(seed);
  agreement a;
  for (int iter = 0; iter < iterations; iter++) {
    int k = min_k + iter % (max_k - min_k + 1);
    card_layout l = random_layout(rng, k);
    int trump = (int)(rng() % 5), leader = (int)(rng() % 4), declarer = (int)(rng() % 4);
    int played[3];
    int pc = (int)(rng() % 4);
    play_random_cards(rng, l, leader, pc, played);
    int player = (leader + pc) & 3;
    dd_scores dd = solve_position(l, trump, leader, played, pc);
    EXPECT_GE(dd.best, 0);
    uint64_t before = get_r_incomplete_lists();
    EXPECT_EQ(analyse_open_ending_r(l, trump, declarer, leader, played, pc), 0) << "iter " << iter;
    const possible_cards* cands = get_possible_cards();
    const deal_result_row* row = get_deal_result_row(0);
    EXPECT_EQ(row->analysed, 2);
    if (get_r_incomplete_lists() != before) {
      a.skipped++;
      continue;
    }
    for (int i = 0; i < 13; i++) {
      int c = cands->entry[i].card;
      if (c == 255) continue;
      const search_result& r = row->slot[i].result;
      int mine = side_of(player) ? r.sum_ew : r.sum_ns;
      EXPECT_EQ(mine, dd.score[c]) << "iter " << iter << " card " << card_text(c) << " k " << k
                                   << " played " << pc << " trump " << trump;
      EXPECT_EQ(r.sum_ns + r.sum_ew, k);
      a.positions++;
    }
    if (::testing::Test::HasFailure()) break;
  }
  return a;
}

}  // namespace

// Up to four tricks the search plays every trick out and the estimate never
// stands for a result; only endings whose search cut a choice list are left
// out. On this seed that is 42 of the 1500 endings (2767 candidates checked):
// more means the lists are cut more often.
TEST(AlgoRDds, ShortEndingsAgreeWithSolver) {
  agreement a = check_endings(4711, 1500, 1, 4);
  EXPECT_LE(a.skipped, 42);
  EXPECT_GE(a.positions, 2767);
}

// Endings where a trick estimate that was not sure used to end or raise
// exact lines: every candidate scores as the solver says.
struct ending_case {
  const char *n, *e, *s, *w;
  int trump, declarer, leader;
  const char* played[2];
};

// Every candidate of every ending scores as the solver says.
static void expect_solver_counts(const ending_case* cases, size_t count) {
  for (size_t k = 0; k < count; k++) {
    const ending_case& c = cases[k];
    card_layout l = layout_from_text(c.n, c.e, c.s, c.w);
    int played[2], pc = 0;
    for (const char* p : c.played)
      if (p) played[pc++] = card_from_text(p);
    int player = (c.leader + pc) & 3;
    dd_scores dd = solve_position(l, c.trump, c.leader, played, pc);
    ASSERT_EQ(analyse_open_ending_r(l, c.trump, c.declarer, c.leader, played, pc), 0) << c.n;
    const possible_cards* cands = get_possible_cards();
    const deal_result_row* row = get_deal_result_row(0);
    for (int i = 0; i < 13; i++) {
      int card = cands->entry[i].card;
      if (card == 255) continue;
      const search_result& r = row->slot[i].result;
      EXPECT_EQ(side_of(player) ? r.sum_ew : r.sum_ns, dd.score[card]) << c.n << " " << card_text(card);
    }
  }
}

TEST(AlgoRDds, EndingsCutOnlyBySureEstimates) {
  const ending_case cases[] = {
      {"4.73.3.5", "95.65.5.-", "3.K.T6.6", "-.J.Q.Q73", CLUBS, WEST, WEST, {nullptr, nullptr}},
      {"K2.T.J.-", "-.2.-.J52", "974.43.-.-", "Q.K8.A6.-", HEARTS, NORTH, NORTH, {"HJ", "HQ"}},
      {"J.-.A4.J9", "-.84.J.K", "A.J.7.T6", "53.A.6.A", NOTRUMP, EAST, EAST, {"HQ", nullptr}},
      // After the spade queen wins South's club nine only wins on North's
      // lead through East's jack, and North has no entry.
      {"3.-.4.T85", "J2.Q.-.J7", "Q96.-.-.K9", "-.J.AK95.-", SPADES, NORTH, EAST, {nullptr, nullptr}},
      // After the diamond ace North's jack-nine of spades stand over South's
      // eight-seven-six: North wins the second round too, and South, with no
      // entry, never cashes the third spade.
      {"J9.T.A.2", "-.8.K9.83", "876.4.5.-", "-.6.-.A74", NOTRUMP, WEST, WEST, {"D3", nullptr}},
      // East's nine-six-three of trumps are no two sure tricks against a
      // single trump in each of North's and South's hands: North ruffs the
      // second spade, East holds nothing but trumps and must underruff.
      {"5.-.54.J", "3.-.T.963", "J9.T.K.A", "8.K.Q.T", CLUBS, SOUTH, WEST, {"H3", "H7"}},
      // West ruffs the club king. South's seven-three-two of trumps against
      // East's ace and West's queen are no two sure tricks: North/South make
      // one trick in all.
      {"9.AJ.5.9", "A.T4.3.6", "732.-.4.K", "QT.K.A6.-", SPADES, SOUTH, SOUTH, {nullptr, nullptr}},
      // South wins the club and leads the spade nine: North's queen must
      // overtake West's ten, and South's seven wins the next round over
      // North's four. North's two never gets the lead.
      {"Q42.-.4.3", "8.T.KQ5.-", "97.Q.6.7", "T.7.T.A", NOTRUMP, NORTH, WEST, {"C5", nullptr}},
      // North's ace must take West's queen of clubs, and South's remaining
      // club then wins the next round over North's six-three: North's last
      // club never gets the lead, and after East's diamond lead North/South
      // make four tricks, not five.
      {"6.8.-.A63", "K.9.J5.5", "-.4.AQ.T7", "-.T72.3.Q", NOTRUMP, EAST, EAST, {nullptr, nullptr}},
      // After North's jack of hearts holds, South's eight of spades is a
      // trick only on North's spade lead through East's nine-seven-four;
      // West ruffs that lead, and once South's ace of hearts has drawn the
      // king North has no entry left for it.
      {"6.J3.-.96", "974.-.94.-", "AQ8.A4.-.-", "-.K.JT6.-", HEARTS, EAST, WEST, {"H6", nullptr}},
      // Drawing North's trump takes East's six and West's ten together and
      // leaves the lead with West, who has no way back to East's diamonds;
      // cashed first, the second diamond is ruffed.
      {"J94.7.6.-", "T.6.AQ7.-", "-.-.53.K98", "A53.T.-.2", HEARTS, WEST, EAST, {nullptr, nullptr}},
      // Here East's ace of hearts wins the draw: West's ace of clubs has no
      // entry after it, and cashed first it is ruffed by South.
      {"-.7.-.T54", "4.A.AK5.-", "AJ9.6.4.-", "T.8.8.A", HEARTS, SOUTH, WEST, {"DQ", "D3"}},
      // Six cards: after East's ace of diamonds West's queen is bare, and
      // East/West make five tricks. The search found the five, but an
      // estimate that was not sure (six, with the queen as West's entry to
      // both aces) raised it.
      {"874.J.-.QJ", "-.9.AK973.-", "Q95.8.2.T", "AJ.4.Q4.A", NOTRUMP, NORTH, EAST, {nullptr, nullptr}},
      // North's trump wins the first trick. South's ten-seven of diamonds
      // then take a round from North's ace-four-three whichever hand starts
      // the suit, and North has no entry for its last diamond: the lead
      // North holds is spent on the first round.
      {"5.-.A43.Q", "3.T.-.643", "4.5.T7.K", "2.A7.K.2", SPADES, EAST, EAST, {nullptr, nullptr}},
      // North's six-four-two of trumps against East's jack-seven and West's
      // king-five make no sure length trick: after its diamond queen North
      // holds nothing but trumps, loses the lead and is overruffed on the
      // side suits East and West lead.
      {"-.Q.Q.642", "-.97.J.J7", "-.53.842.-", "-.2.T9.K5", CLUBS, WEST, WEST, {nullptr, nullptr}},
      // Six cards: after East's eight of spades wins, West's four hearts are
      // no tricks on East's lead, for East has no heart and West no entry.
      {"K5.2.6.Q", "Q7.-.9.75", "J2.-.T83.3", "3.AKJ7.7.-", NOTRUMP, SOUTH, NORTH, {"S6", "S8"}},
      // Six cards: East's count of all five tricks after the diamond ace was
      // not sure. South's spade nine then wins, and East/West's four were
      // carried into South's lead as a floor, where North keeps the king of
      // hearts guarded and takes a trick.
      {"-.K2.82.J", "4.A8.A9.T", "95.-.-.K974", "8.J.JT.A6", NOTRUMP, EAST, NORTH, {"D3", nullptr}},
      // Six cards: West's nine of spades wins over North's seven, but South
      // ruffs it. East's jack of trumps must ruff its partner's winner first,
      // whether or not South's small trumps count for ruffs.
      {"QT7.2.K.7", "-.93.J.T54", "-.KT.765.J", "943.-.T.K6", DIAMONDS, NORTH, WEST, {nullptr, nullptr}},
      // Six cards: East's ace-five-two of spades beside West's ten-seven,
      // with North's jack-four over the ten: the third spade trick needs
      // West's lead through North, and West has no entry. East/West make two
      // spade tricks, not three.
      {"J4.-.62.7", "A52.A.7.-", "63.Q8.5.2", "T7.JT.4.5", NOTRUMP, SOUTH, NORTH, {"C3", "CK"}},
      // Six cards: East ruffs West's club lead, and South overruffs with the
      // bare ace of trumps. The ace takes one trick whenever it is played, so
      // overruffing loses nothing of the draw; then North's queen of hearts
      // makes a trick too.
      {"9.Q2.-.865", "-.KJT964.-.-", "A.A.A953.-", "2.5.2.J72", HEARTS, WEST, WEST, {nullptr, nullptr}},
      // Six cards: South must ruff North's spade jack, for West's ace is
      // still to play; and East must ruff West's spade nine, for South can
      // ruff it. A partner's card the fourth hand beats or ruffs never wins.
      {"J9.4.K83.-", "42.-.AJ54.-", "-.652.9.65", "A.Q7.-.KJ3", HEARTS, NORTH, NORTH, {nullptr, nullptr}},
      {"T6.4.T98.-", "-.QJ87.7.4", "-.9.J32.A3", "98.KT.4.J", CLUBS, EAST, WEST, {nullptr, nullptr}},
      // Six cards: East, last to play, overruffs North's queen with the king
      // of trumps although it is a trump for the draw: the trick is East's.
      {"Q7.T654.-.-", "K9.87.K7.-", "A6.-.T.AQ", "-.-.A9643.8", SPADES, SOUTH, SOUTH, {"C2", nullptr}},
      // Six cards: the last hand ruffs its partner's winner with a trump the
      // opponents capture anyway, and the lead changes hands: North's bare
      // queen of trumps over South's heart nine, West's bare king over
      // East's club nine.
      {"Q.-.T.JT76", "AT5.-.Q9.-", "2.953.-.AQ", "J9.7.K32.-", SPADES, NORTH, EAST, {"H8", nullptr}},
      {"AJ9.T.Q.8", "73.-.J98.9", "-.K.76.T76", "K.432.T3.-", SPADES, WEST, NORTH, {nullptr, nullptr}},
      // East's ace-jack of hearts beside West's queen-eight-three, with
      // North's ten-seven-two: the third heart trick needs an entry to West,
      // for the queen overtaking the jack leaves the eight under the ten.
      {"-.T72.53.-", "-.AJ.K.T2", "-.9.J2.83", "-.Q83.84.-", SPADES, SOUTH, EAST, {nullptr, nullptr}},
      // Six cards: West's ace-four of hearts beside East's king-jack-seven,
      // with South's queen-ten-two over the jack. West, on lead with no
      // entry outside hearts, cashes two of them, not the three counted as
      // sure: North/South keep the queen.
      {"Q32.83.T.-", "-.KJ7.A6.2", "A.QT2.Q.5", "T6.A4.5.-", CLUBS, SOUTH, WEST, {"CJ", nullptr}},
      // Six cards: West overtakes East's heart queen with the ace. East's
      // ace-jack of clubs beside West's queen, with North's king-seven over
      // the jack: East has no entry outside clubs, so the queen and the ace
      // take one trick between them. East/West make five tricks, not six.
      {"-.32.8.K7", "Q.Q8.5.AJ", "A5.4.6.T4", "4.A9.J7.Q", NOTRUMP, NORTH, NORTH, {"HT", nullptr}},
  };
  expect_solver_counts(cases, std::size(cases));
}

// A void seat's ruff or discard comes from rules of thumb; the trumps they
// pass over must still be searched where the ending turns on them.
TEST(AlgoRDds, VoidSeatsTryTheirOtherTrumps) {
  const ending_case cases[] = {
      // East leads a diamond. South, second to play, must ruff low although
      // North, last to play, could ruff: North's trumps are kept for the
      // hearts. North/South make five tricks, not four.
      {"J73.4.-.A2", "-.K76.984.-", "Q85.J3.-.4", "A.2.76.QJ", SPADES, EAST, EAST, {nullptr, nullptr}},
      // Diamonds trumps: South ruffs East's club ace with the diamond ace,
      // the top trump, which unblocks the suit for North's king-jack:
      // North/South make every trick.
      {"752.-.KJ.K", "9.J3.-.AJ2", "AQJ.2.AQ.-", "T.-.T4.Q63", DIAMONDS, WEST, EAST, {nullptr, nullptr}},
      // West, second to play, ruffs South's heart with the spade ten though
      // East could ruff after him: East/West make five tricks, not four.
      {"-.J8.AQ.AT", "874.-.5.K3", "Q2.Q65.9.-", "AKT.-.J2.J", SPADES, NORTH, SOUTH, {nullptr, nullptr}},
  };
  expect_solver_counts(cases, std::size(cases));
}
