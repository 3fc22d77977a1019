// Hand variation: the costs of single changes, the combinations a step builds
// and their effect on the varied records.
#include <gtest/gtest.h>

#include <string>

#include "bidding/hand_variation.h"
#include "core/log.h"
#include "core/types.h"

namespace {

std::string captured;
void capture(const char* text, bool) { captured += text; }

TEST(HandVariation, SingleCosts) {
  vh_context none{};
  build_vh_actions(&none, 9);  // empties the tables, builds nothing
  struct Case {
    int type, amount, from, to, cost;
  } cases[] = {
      {VH_OWN_POINTS, 5, 255, 255, 5},       {VH_OWN_POINTS, -15, 255, 255, 20},
      {VH_PARTNER_POINTS, 15, 255, 255, 10}, {VH_OWN_POINTS, 30, 255, 255, 60},
      {VH_OWN_CARD, 10, SPADES, CLUBS, 60},  {VH_OWN_CARD, 10, SPADES, HEARTS, 80},
      {VH_PARTNER_CARD, 10, SPADES, HEARTS, 40},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.cost, get_vh_single_cost(add_vh_single(c.type, c.amount, c.from, c.to))) << c.type << " " << c.amount;
}

TEST(HandVariation, FullSingleTableDropsTheChangeWithALogLine) {
  captured.clear();
  set_log_monitor_sink(capture);
  vh_context none{};
  build_vh_actions(&none, 9);
  for (int i = 0; i < VH_SINGLES_MAX; i++) EXPECT_NE(VH_NONE, add_vh_single(VH_OWN_POINTS, 5, 255, 255));
  EXPECT_EQ(VH_NONE, add_vh_single(VH_OWN_POINTS, 5, 255, 255));
  EXPECT_NE(std::string::npos, captured.find("too many vh single actions"));
  set_log_monitor_sink(nullptr);
}

struct Records {
  player_know own{}, partner{}, lho{}, rho{};
  vh_context c{};
  Records() {
    c.seat = SOUTH;
    c.own = &own;
    c.partner = &partner;
    c.partner2 = &partner;
    c.lho = &lho;
    c.rho = &rho;
    for (int s = 0; s < 4; s++) {
      own.suits[s].exp_len = partner.suits[s].exp_len = 32;
      partner.suits[s].min_len = 10;
      partner.suits[s].max_len = 60;
    }
  }
};

TEST(HandVariation, StepThreeCombinesOnlyTheOwnCardMove) {
  Records r;
  r.c.point_gap = -20;
  r.c.len_gap[HEARTS] = 50;  // hearts should be longer, spades shorter
  r.c.len_gap[SPADES] = -40;
  player_know wide{};
  for (suit_know& s : wide.suits) s.max_len = 130;
  set_vh_base(&wide);
  ASSERT_EQ(2, build_vh_actions(&r.c, 3));  // the move alone, and with fewer points
  for (int k = 0; k < 2; k++) {
    int singles[4], card = 0;
    get_vh_comb(k, singles);
    for (int i : singles) card += i != VH_NONE && get_vh_single_cost(i) == 80;  // spades to hearts
    EXPECT_EQ(1, card) << k;
  }
  // When the base hand leaves no room for the move, nothing is combined.
  player_know narrow{};
  set_vh_base(&narrow);
  EXPECT_EQ(0, build_vh_actions(&r.c, 3));
}

TEST(HandVariation, EqualGapsMovePartnersCardFromSpadesToClubs) {
  Records r;
  for (int s = 0; s < 4; s++) r.c.len_gap[s] = 25;
  r.c.flags = 0;
  r.c.kind = 5;
  r.c.point_gap = 0;
  ASSERT_GT(build_vh_actions(&r.c, 2), 0);
  // The partner card move is the last combination made alone.
  int card = VH_NONE, singles[4];
  for (int k = 0; k < get_vh_comb_count(); k++) {
    get_vh_comb(k, singles);
    if (singles[1] == VH_NONE && get_vh_single_cost(singles[0]) == 15) card = k;
  }
  ASSERT_NE(VH_NONE, card);
  EXPECT_EQ(15, apply_vh_combination(&r.c, card));  // five tenths, major to minor, halved
  EXPECT_EQ(27, r.partner.suits[SPADES].exp_len);
  EXPECT_EQ(37, r.partner.suits[CLUBS].exp_len);
  EXPECT_EQ(37, r.own.suits[CLUBS].partner_exp_len);
}

TEST(HandVariation, VaryingPointsKeepsValuesInTheirBounds) {
  player_know k{};
  k.points = 30;
  k.dyn_points = 30;
  k.suits[SPADES].suit_points = 2;
  k.suits[SPADES].card_prob[12] = 50;
  k.suits[HEARTS].card_prob[12] = 95;
  vary_know_points(&k, -40);
  EXPECT_EQ(0, k.points);
  EXPECT_EQ(0, k.dyn_points);
  EXPECT_EQ(0, k.suits[SPADES].suit_points);
  EXPECT_EQ(40, k.suits[SPADES].card_prob[12]);
  EXPECT_EQ(95, k.suits[HEARTS].card_prob[12]);
}

}  // namespace
