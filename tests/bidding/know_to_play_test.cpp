// The card conclusions of a shown or denied control.
#include <gtest/gtest.h>

#include "bidding/know_relations.h"
#include "bidding/know_to_play.h"
#include "bidding/know_updates.h"
#include "bidding/know_handover.h"
#include "core/types.h"
#include "play/bidding_handover.h"

namespace {

// Lengths are in tenths of a card, so 30 means three cards. The maximum stays open at 130, and the
// 30 suit points give a later drop to 0 something to show.
suit_know suit_with(int min_len, int ace, int king) {
  suit_know s{};
  s.min_len = (int16_t)min_len;
  s.exp_len = (int16_t)min_len;
  s.max_len = 130;
  s.card_prob[12] = (byte)ace;
  s.card_prob[11] = (byte)king;
  s.suit_points = 30;
  return s;
}

// Control 20 needs the ace or a void. The viewer holds the ace at 100, so the void remains: the
// length falls to 0 and the small card at index 5 from 0 to 1, the value a denied card gets here.
TEST(ControlShown, FirstRoundControlWithTheViewersAceIsAVoid) {
  suit_know x = suit_with(0, 50, 50), partner = suit_with(0, 0, 0), viewer = suit_with(30, 100, 0);
  apply_control_shown(HEARTS, &x, &partner, &viewer, 20);
  EXPECT_EQ(0, x.max_len);
  EXPECT_EQ(0, x.exp_len);
  EXPECT_EQ(1, x.card_prob[5]);
  EXPECT_EQ(0, x.suit_points);
}

TEST(ControlShown, ControlsNameTheMissingTopCards) {
  struct Case {
    int control, viewer_ace, viewer_king, ace, king;
  } cases[] = {
      {20, 0, 0, 99, 50},    // the ace
      {10, 100, 0, 50, 99},  // the king beside the viewer's ace
      {15, 0, 100, 99, 50},  // the ace beside the viewer's king
  };
  for (const Case& c : cases) {
    suit_know x = suit_with(30, 50, 50), partner = suit_with(0, 0, 0);
    suit_know viewer = suit_with(20, c.viewer_ace, c.viewer_king);
    apply_control_shown(CLUBS, &x, &partner, &viewer, c.control);
    EXPECT_EQ(c.ace, x.card_prob[12]) << c.control;
    EXPECT_EQ(c.king, x.card_prob[11]) << c.control;
  }
}

// The same three records serve both calls. Four cards opposite keep the spade ace at 50, while in
// clubs the denial lowers ace and king to 1 and lifts the minimum length from 0 to two cards. The
// spade check must come before the club call, which changes x.
TEST(ControlShown, DeniedControlLeavesAMajorFitAlone) {
  suit_know x = suit_with(0, 50, 50), fit = suit_with(40, 0, 0), viewer = suit_with(20, 0, 0);
  apply_control_shown(SPADES, &x, &fit, &viewer, 0);
  EXPECT_EQ(50, x.card_prob[12]);
  apply_control_shown(CLUBS, &x, &fit, &viewer, 0);
  EXPECT_EQ(1, x.card_prob[12]);
  EXPECT_EQ(1, x.card_prob[11]);
  EXPECT_EQ(20, x.min_len);
}

}  // namespace

namespace {

TEST(PenaltyScene, SnapshotOfTheTableGoesWithThePenaltySuit) {
  reset_penalty_scenes();
  player_know block[4] = {}, source[4] = {};
  source[EAST].suits[HEARTS].exp_len = 52;
  source[EAST].dyn_points = 123;
  record_penalty_scene(SOUTH, HEARTS, block, source);
  ASSERT_NE(nullptr, block[SOUTH].scene);
  EXPECT_EQ(HEARTS, block[SOUTH].penalty_suit);
  EXPECT_EQ(52, block[SOUTH].scene->seats[EAST][4 + HEARTS]);
  EXPECT_EQ(123, block[SOUTH].scene->seats[EAST][17]);
  EXPECT_EQ(nullptr, block[NORTH].scene);
  // The play keeps the scene by its number; a new deal's scenes start anew.
  int32_t number = get_penalty_scene_number(block[SOUTH].scene);
  // Numbers count from 1, which leaves 0 free to mean no scene; 2 is not handed out yet and also
  // answers null.
  EXPECT_EQ(1, number);
  EXPECT_EQ(block[SOUTH].scene, get_penalty_scene(number));
  EXPECT_EQ(nullptr, get_penalty_scene(0));
  EXPECT_EQ(nullptr, get_penalty_scene(2));
  reset_penalty_scenes();
  EXPECT_EQ(nullptr, get_penalty_scene(number));
}

}  // namespace
