/*
 * Checks how estimates about the hidden hands are brought into agreement, first for a pair of
 * numbers that should add up to a total, then for a whole view. The view tests plant facts and
 * estimates, run the pass, which changes the view in place, and compare it with a copy taken just
 * before.
 */
#include "tests/play/views_fixture.h"

namespace {

// The result is the gap before any correction, without its sign: 100 against 30 and 50 gives 20. A
// lower grade is less certain. With a total of 10 the gap of 70 takes 35 from each side, leaving
// -5 and 15; the -5 then moves to b, which gives 0 and 10.
TEST_F(ViewsTest, PairBalanceByGrades) {
  struct Case {
    int total, a, b, grade_a, grade_b;
    int want_a, want_b, want_grade_a, want_grade_b, deviation;
  } cases[] = {
      {100, 30, 69, 40, 80, 30, 69, 40, 80, 1},   // a gap of 1 changes nothing
      {100, 30, 50, 40, 80, 50, 50, 80, 80, 20},  // far less certain: takes it all
      {100, 30, 50, 40, 45, 37, 57, 45, 45, 20},  // f = 7, g = 7
      {100, 30, 50, 80, 40, 37, 57, 80, 80, 20},  // b less certain: both a third
      {100, 30, 50, 40, 40, 40, 60, 41, 41, 20},  // equal: halves
      {100, 30, 51, 40, 40, 39, 60, 41, 41, 19},  // halves truncated
      {10, 30, 50, 40, 40, 0, 10, 41, 41, 70},    // negative a goes to b
      {-20, 5, 5, 40, 40, 0, 0, 41, 41, 30},      // both negative: nothing below 0
  };
  for (const auto& c : cases) {
    int16_t a = (int16_t)c.a, b = (int16_t)c.b;
    uint8_t ga = (uint8_t)c.grade_a, gb = (uint8_t)c.grade_b;
    EXPECT_EQ(balance_pair(c.total, &a, &b, &ga, &gb), c.deviation) << c.total << " " << c.a << " " << c.b;
    EXPECT_EQ(a, c.want_a) << c.total << " " << c.a << " " << c.b;
    EXPECT_EQ(b, c.want_b) << c.total << " " << c.a << " " << c.b;
    EXPECT_EQ(ga, c.want_grade_a);
    EXPECT_EQ(gb, c.want_grade_b);
  }
}

// Probabilities of 0 and 100 in the copy count as settled and must not move; an open one may
// change but must stay open, from 1 to 99.
void expect_invariants(const pb_view* v, const pb_view& before) {
  for (int slot = 0; slot < 2; slot++)
    for (int suit = 0; suit < 4; suit++) {
      const pb_suit& s = v->hidden[slot][suit];
      const pb_suit& was = before.hidden[slot][suit];
      for (int rank = 0; rank < 13; rank++) {
        if (was.prob[rank] == 0 || was.prob[rank] == 100)
          EXPECT_EQ(s.prob[rank], was.prob[rank]) << slot << suit << rank;
        else
          EXPECT_TRUE(s.prob[rank] >= 1 && s.prob[rank] <= 99) << slot << suit << rank;
      }
      for (int g : {s.cert_len, s.cert_hcp, s.cert_prob}) EXPECT_TRUE(g == 40 || g == 160) << g;
      for (int g : {s.cert_a, s.cert_k, s.cert_q, s.cert_j}) EXPECT_EQ(g % 40, 0);
      // Rounds to the nearest tenth of a card: 655 gives 66.
      EXPECT_EQ(s.exp_len, (s.exp_len_fine + 5) / 10);
    }
}

TEST_F(ViewsTest, PassKeepsCertainProbabilitiesAndResetsGrades) {
  pb_view* v = declarer_view();
  set_pb_void(WEST, SPADES);
  set_pb_prob(WEST, HEARTS, 6, 90, 1, "t");
  set_pb_prob_high(EAST, CLUBS, 8, 70, 1, "t");
  set_pb_exp_len(WEST, DIAMONDS, 50, 120, "t");
  set_pb_exp_hcp(EAST, DIAMONDS, 6, 120);
  pb_view before = *v;
  check_pb_consistency();
  expect_invariants(v, before);
  // West's void leaves all six missing spades with the other hidden player.
  EXPECT_EQ(v->hidden[1][SPADES].exp_len_fine, 600);  // settled suits stay as they are
  // The two players share every outstanding card of a suit.
  for (int suit = CLUBS; suit <= HEARTS; suit++) {
    int sum = v->hidden[0][suit].exp_len_fine + v->hidden[1][suit].exp_len_fine;
    // Fine lengths are hundredths of a card, so 20 allows a fifth of a card of rounding.
    EXPECT_NEAR(sum, v->pool[suit].unknown * 100, 20) << suit;
  }
  // Under hypotheses too.
  before = *v;
  // Index 3 is the five. Without the zeros in the copy, the check would still expect an open
  // probability for a card that has left both hands.
  before.hidden[0][HEARTS].prob[3] = before.hidden[1][HEARTS].prob[3] = 0;  // the card played
  save_current_view();
  note_card_played(EAST, HEARTS, 3);
  expect_invariants(v, before);
}

TEST_F(ViewsTest, SmallDeviationsEndAfterOneIteration) {
  pb_view* v = declarer_view();
  check_pb_consistency();
  EXPECT_LT(get_consistency_delta(), 11);
  pb_suit& s = v->hidden[0][HEARTS];
  // A suit capped at no cards has room for neither length nor points, so normalising this one
  // record must bring both estimates to 0.
  s.max_len = 0;
  normalise_suit_record(&s);
  EXPECT_EQ(s.exp_hcp, 0);
  EXPECT_EQ(s.exp_len_fine, 0);
}

}  // namespace
