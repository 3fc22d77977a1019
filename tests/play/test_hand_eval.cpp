/*
 * Hands written as text, with the suits from spades down to clubs split by dots, are evaluated
 * into a hand_eval and then put to checks that compare a hand with what has been shown about it.
 * Points and lengths are largely kept in tenths, so 20 can stand for two cards or two aces.
 * Several checks return a verdict and also write a flag saying the claim is impossible, and two
 * failing calls may differ in that flag alone. The penalty tests add a penalty_scene that
 * describes the four seats.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "bidding/know_relations.h"
#include "bidding/hand_eval.h"
#include "play/penalty_hand.h"
#include "tests/play/hand_text.h"

namespace {

hand_eval evaluate(const char* text) {
  hand_suit h[4];
  hand_of(text, h);
  hand_eval e;
  evaluate_hand_suits(h, nullptr, &e);
  return e;
}

TEST(HandEval, HonourValuesAndAdjustedLengths) {
  // The hand total is the sum of the suit values in tenths: 71 + 15 + 20 for the three upper
  // suits, plus 1 from the clubs, gives 107.
  hand_eval e = evaluate("AK.QT.K.98765432");
  EXPECT_EQ(e.suits[SPADES].hon_value, 71);
  EXPECT_EQ(e.suits[HEARTS].hon_value, 15);
  EXPECT_EQ(e.suits[DIAMONDS].hon_value, 20);
  EXPECT_EQ(e.hcp, 107);  // and 1 for the nine of eight clubs
  // Twelve hearts and one spade leave two voids, so one hand covers the singleton, the empty suit
  // and the upper limit of the honour value.
  e = evaluate("2.AKQJT9876543..");
  EXPECT_EQ(e.suits[SPADES].adj_len, 7);  // small singleton
  EXPECT_EQ(e.suits[CLUBS].len, 0);
  EXPECT_EQ(e.suits[CLUBS].adj_len, 0);
  EXPECT_EQ(e.suits[CLUBS].hon_value, 0);
  EXPECT_EQ(e.suits[HEARTS].hon_value, 100);  // capped
}

TEST(HandEval, SuitOrderKeepsLowerSuitFirstOnTies) {
  hand_eval e = evaluate("432.432.5432.432");
  EXPECT_EQ(e.suit_order[0], DIAMONDS);
  EXPECT_EQ(e.suit_order[1], CLUBS);
  EXPECT_EQ(e.suit_order[2], HEARTS);
  EXPECT_EQ(e.suit_order[3], SPADES);
  EXPECT_EQ(e.tp, 0);  // three 3-card suits cost points, floored at 0
}

TEST(HandEval, NullHandRederivesFromStoredValues) {
  hand_eval e = evaluate("AKQ32.K2.432.32");
  hand_eval again = e;
  // With no cards passed, the evaluation works in place on the copy, so the original e stays
  // available for comparison.
  evaluate_hand_suits(nullptr, nullptr, &again);
  EXPECT_EQ(again.suits[SPADES].len, 50);
  EXPECT_EQ(again.suits[SPADES].hon_value, e.suits[SPADES].hon_value);
  EXPECT_EQ(again.hcp, e.hcp);
  // Without the card corrections the five-card suit is rated by its value.
  EXPECT_EQ(again.suits[SPADES].adj_len, (e.suits[SPADES].hon_value - 35 - 8) / 5 + 50);
}

TEST(HandEval, FitPointsAreCachedUntilReevaluated) {
  hand_suit h[4];
  hand_of("AQ432.K432.2.432", h);
  hand_eval e;
  evaluate_hand_suits(h, nullptr, &e);
  // Partner's shortest and longest possible holding in each suit, in tenths of a card.
  const int32_t lo[4] = {20, 20, 30, 30}, hi[4] = {40, 40, 40, 40};
  adjust_fit_points(&e, SPADES, lo, hi);
  EXPECT_EQ(e.suits[SPADES].fit_min, 30);
  EXPECT_GT(e.suits[SPADES].tp_high, e.tp);  // a singleton with a fit adds value
  EXPECT_GE(e.suits[SPADES].tp_high, e.suits[SPADES].tp_low);
  // The 1 is a marker. If the next call recalculated, it would overwrite the marker, so finding it
  // again proves that the stored result was used.
  e.suits[SPADES].tp_low = 1;
  adjust_fit_points(&e, SPADES, lo, hi);
  EXPECT_EQ(e.suits[SPADES].tp_low, 1);  // same partner lengths: untouched
  // Evaluating again sets fit_max to -1, which no longer matches the partner lengths, so the
  // following call has to calculate and the marker disappears.
  evaluate_hand_suits(h, nullptr, &e);
  EXPECT_EQ(e.suits[SPADES].fit_max, -1);
  adjust_fit_points(&e, SPADES, lo, hi);
  EXPECT_NE(e.suits[SPADES].tp_low, 1);
}

TEST(HandEval, Controls) {
  hand_suit h[4];
  hand_of("AK2.K32.Q5432.-", h);
  int sum, max;
  count_hand_controls(h, 255, &sum, &max);
  // In tenths an ace gives 20 and a king 10: ace-king of spades 30, king of hearts 10, nothing for
  // the queen.
  EXPECT_EQ(sum, 30 + 10 + 0 + 0);
  EXPECT_EQ(max, 30 + 10 + 0 + 20);  // the void counts in the maximum only
  // Naming spades as the suit raises its ace-king from 30 to 35, so the sum goes from 40 to 45.
  count_hand_controls(h, SPADES, &sum, &max);
  EXPECT_EQ(sum, 35 + 10);
}

TEST(HandEval, StopperGrades) {
  // Grades are separate codes, not a rising scale: a bare king passes 30 and fails 40, while a
  // bare ace fails 30 and passes 32.
  struct Case {
    const char* suit;
    int grade;
    bool stopper;
  } cases[] = {
      {"A", 32, true},     {"A", 30, false},   {"K", 30, true},    {"Q2", 30, true},  {"J432", 30, false},
      {"A32", 34, true},   {"AT3", 34, false}, {"Q2", 34, true},   {"5432", 34, true}, {"Q32", 36, true},
      {"5432", 36, true},  {"J2", 36, false},  {"T432", 38, true}, {"K", 38, true},   {"K", 40, false},
      {"J432", 40, true},  {"QJ2", 50, true},  {"Q2", 50, false},  {"AKQ2", 91, false}, {"AKQ32", 91, true},
      {"32", 0, true},     {"32", 42, true},
  };
  for (const auto& c : cases) {
    hand_suit s = suit_of(c.suit);
    EXPECT_EQ(suit_has_stopper(&s, c.grade), c.stopper) << c.suit << " " << c.grade;
  }
}

TEST(HandEval, ShownStopperAndControl) {
  hand_suit s = suit_of("32");
  suit_eval e{};
  // Equal limits fix the shown length at exactly two cards. The flag starts as true so that the
  // first call must clear it even though it succeeds.
  e.min_len = e.max_len = 20;
  bool impossible = true;
  EXPECT_TRUE(check_shown_stopper(&s, &e, &impossible, 44));
  EXPECT_FALSE(impossible);
  // No card known: the best holding of two cards could be K-x.
  for (auto& p : e.top_prob) p = 50;
  EXPECT_FALSE(check_shown_stopper(&s, &e, &impossible, 40));
  EXPECT_FALSE(impossible);
  // Every top card known to be missing: no stopper is possible.
  for (auto& p : e.top_prob) p = 0;
  EXPECT_FALSE(check_shown_stopper(&s, &e, &impossible, 40));
  EXPECT_TRUE(impossible);

  hand_suit empty = suit_of("");
  // A void meets the demand for 20 just as an ace would, and a demand of 0 is met by two small
  // cards.
  EXPECT_TRUE(check_suit_control(&empty, &e, &impossible, 20));
  EXPECT_TRUE(check_suit_control(&s, &e, &impossible, 0));
  hand_suit kx = suit_of("K2");
  EXPECT_TRUE(check_suit_control(&kx, &e, &impossible, 15));
  EXPECT_FALSE(check_suit_control(&kx, &e, &impossible, 20));
  EXPECT_TRUE(impossible);  // the ace is known to be elsewhere
}

TEST(HandEval, HonourCountAndAces) {
  hand_suit s = suit_of("KJ2");
  // The zeroed suit_eval gives each top card a probability of 0, so a count that falls short
  // cannot be made good by an unseen honour.
  suit_eval e{};
  bool impossible;
  EXPECT_TRUE(check_suit_honours(&s, &e, &impossible, 9, 20, 20));  // two of A K Q J
  EXPECT_FALSE(check_suit_honours(&s, &e, &impossible, 9, 30, 40));
  EXPECT_TRUE(impossible);  // nothing uncertain
  e.top_prob[0] = 50;       // the ace might still be there
  EXPECT_FALSE(check_suit_honours(&s, &e, &impossible, 9, 30, 40));
  EXPECT_FALSE(impossible);

  hand_suit h[4];
  hand_of("AK2.A32.5432.432", h);
  hand_eval he;
  evaluate_hand_suits(h, nullptr, &he);
  // The hand has the aces of spades and hearts, which matches the stated 20.
  ace_statement st{20, 20, 4, 4, 4, 0};
  EXPECT_TRUE(check_ace_king_count(h, &he, &impossible, 12, &st));
  st.aces = st.aces_alt = 30;
  st.plus1 = SPADES;  // the trump king counts as an ace
  EXPECT_TRUE(check_ace_king_count(h, &he, &impossible, 12, &st));
  // With 4 no suit adds its king, so the count drops from three back to two and the stated 30
  // fails.
  st.plus1 = 4;
  EXPECT_FALSE(check_ace_king_count(h, &he, &impossible, 12, &st));
  EXPECT_TRUE(impossible);
}

TEST(HandEval, NotrumpRange) {
  hand_eval e = evaluate("AQ32.KJ2.Q32.K32");
  // The result is a penalty: 0 means the hand fits the range and 100 that it does not.
  EXPECT_EQ(check_nt_range(&e, 0, 150, 150, 1), 100);
  EXPECT_EQ(check_nt_range(&e, 0, 100, 200, 1), 0);  // a notrump hand well in range
  EXPECT_EQ(check_nt_range(&e, 0, 200, 220, 1), 100);
  // The honours are the same as in the first hand, so only the 5-4-3-1 shape turns the accepted
  // range of 100 to 200 into a refusal.
  hand_eval single = evaluate("AQ432.KJ32.Q32.K");
  EXPECT_EQ(check_nt_range(&single, 0, 100, 200, 1), 100);
}

// Gives all four seats the same picture, so that a test changes only the entries it is about.
penalty_scene flat_scene(int level) {
  penalty_scene sc{};
  for (int p = 0; p < 4; p++) {
    for (int s = 0; s < 4; s++) {
      sc.seats[p][s] = 20;
      sc.seats[p][4 + s] = 32;
      sc.seats[p][8 + s] = 50;
      sc.seats[p][12 + s] = 100;
    }
    sc.seats[p][16] = 60;
    sc.seats[p][17] = 100;
    sc.seats[p][19] = 255;
  }
  sc.level = (int16_t)level;
  return sc;
}

TEST(PenaltyHand, ShortTrumpsAndKingQueenDoubleton) {
  penalty_scene sc = flat_scene(2);
  char text[PENALTY_TEXT_SIZE];
  bool impossible = true;
  hand_suit h[4];
  hand_of("AKQ2.AK32.5432.2", h);
  hand_eval e;
  evaluate_hand_suits(h, nullptr, &e);
  EXPECT_EQ(has_penalty_hand(0, h, &e, &impossible, CLUBS, &sc, text), 0);
  EXPECT_STREQ(text, "short trump suit");
  EXPECT_FALSE(impossible);
  hand_of("AKQ2.AK32.543.-", h);
  EXPECT_EQ(has_penalty_hand(0, h, &e, &impossible, CLUBS, &sc, text), 0);
  // Two trumps are enough here because they are the king and queen; the singleton and the void
  // above scored 0.
  hand_of("AKQ2.AK3.432.KQ", h);
  EXPECT_EQ(has_penalty_hand(0, h, &e, &impossible, CLUBS, &sc, text), 100);
  EXPECT_EQ(strncmp(text, "tr: trump 100 ", 14), 0) << text;
}

TEST(PenaltyHand, SidesSuitsAndChances) {
  penalty_scene sc = flat_scene(1);
  penalty_suit_summary t{};
  t.holding = suit_of("Q32");
  summarize_penalty_suit(0, HEARTS, &sc, &t);
  EXPECT_EQ(t.p_partner[0], 33);  // (300 x 100 + 1000 x 32) / (900 + 960)
  sc.seats[2][16] = 0;
  summarize_penalty_suit(0, HEARTS, &sc, &t);
  EXPECT_EQ(t.p_partner[0], 16);  // halved: partner may hold nothing
  EXPECT_EQ(t.p_partner[2], 0);  // the queen is held
  // Three seats at 16 tenths make 48, or 4.8 cards, just under the limit of five.
  for (int p = 1; p < 4; p++) sc.seats[p][4 + HEARTS] = 16;
  summarize_penalty_suit(0, HEARTS, &sc, &t);
  EXPECT_EQ(t.p_lho[0], 0);  // fewer than five cards with the others
}

}  // namespace
