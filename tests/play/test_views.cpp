/*
 * Checks what a viewer knows about the two hidden hands. The fixture takes South's and dummy's
 * cards out of the pool and splits the rest evenly over slot 0 (West) and slot 1 (East). The tests
 * then feed in show-outs, length bounds or played cards and look at both slots, the pool and the
 * log. Others follow the view from trick to trick, through taking back, a hypothesis and the
 * hand-over from the bidding, or judge a natural lead. A player and trick must be made active
 * before any fact is noted.
 */
#include <cstring>

#include "core/tricks.h"
#include "tests/play/views_fixture.h"

namespace {

// 13 less the cards of South and North: clubs 13 - 2 - 4 = 7, spades 13 - 5 - 2 = 6. The 26 cards
// together fill both hidden hands.
const int kOutstanding[4] = {7, 6, 7, 6};  // clubs first

TEST_F(ViewsTest, EvenSplitOfTheOutstandingCards) {
  pb_view* v = declarer_view();
  EXPECT_EQ(get_hidden_player(SOUTH, 0), WEST);
  EXPECT_EQ(get_hidden_player(SOUTH, 1), EAST);
  EXPECT_EQ(get_hidden_player(NORTH, 0), WEST);  // dummy's rows filled with declarer's
  EXPECT_EQ(get_hidden_slot(SOUTH, EAST), 1);
  EXPECT_EQ(get_hidden_slot(SOUTH, NORTH), 0);
  for (int slot = 0; slot < 2; slot++)
    for (int suit = 0; suit < 4; suit++) {
      const pb_suit& s = v->hidden[slot][suit];
      // exp_len_fine counts hundredths of a card and exp_len tenths: 7 clubs give 350 and 35 in
      // each hand.
      EXPECT_EQ(s.exp_len_fine, 50 * kOutstanding[suit]) << slot << suit;
      EXPECT_EQ(s.exp_len, (s.exp_len_fine + 5) / 10);
      EXPECT_EQ(s.cert_len, 40);
      EXPECT_EQ(s.cert_prob, 40);
      EXPECT_EQ(s.max_len, 13 - (13 - kOutstanding[suit]));
    }
  EXPECT_EQ(v->hidden[1][DIAMONDS].prob[9], 50);  // the jack is out
  EXPECT_EQ(v->hidden[1][DIAMONDS].prob[12], 0);
  // Half of the pool's 7 points is 3.5 and reads as 3.
  EXPECT_EQ(v->hidden[0][DIAMONDS].exp_hcp, 3);
  EXPECT_EQ(v->pool[DIAMONDS].unknown_hcp, 7);
  EXPECT_EQ(v->summary[1].hcp_exp, 3);
  EXPECT_EQ(v->summary[1].cards, 13);
  // The reference before the first trick is the stored first view.
  EXPECT_EQ(memcmp(get_reference_view(), v, sizeof *v), 0);
  EXPECT_EQ(get_pb_card_prob(EAST, DIAMONDS, 9), 50);
  EXPECT_EQ(get_slot0_card_prob(card_code(9, DIAMONDS)), 50);
  EXPECT_EQ(player_to_defense(EAST), 1);
  // North is dummy and not a defender: the answer is still 0, but the call leaves a line in the
  // log.
  EXPECT_EQ(player_to_defense(NORTH), 0);
  EXPECT_TRUE(logged("inv player_to_defense 0"));
}

TEST_F(ViewsTest, ShowOutMovesTheCardsAndCascades) {
  pb_view* v = declarer_view();
  set_pb_void(WEST, SPADES);
  EXPECT_EQ(v->hidden[1][SPADES].min_len, 6);
  EXPECT_EQ(v->hidden[1][SPADES].all_rest, 1);
  EXPECT_EQ(v->hidden[1][SPADES].prob[5], 100);
  EXPECT_EQ(v->hidden[0][SPADES].prob[5], 0);
  EXPECT_TRUE(is_suit_settled(SPADES));
  EXPECT_FALSE(is_suit_settled(HEARTS));
  EXPECT_EQ(get_slot0_card_prob(card_code(5, SPADES)), 0);
  // East now holds 6 spades and 7 hearts: 13 cards, void in the minors.
  set_pb_void(WEST, HEARTS);
  // West's 13 cards can now only be the 6 diamonds and 7 clubs, so the second void settles the
  // minors too.
  for (int suit = 0; suit < 4; suit++) EXPECT_TRUE(is_suit_settled(suit)) << suit;
  EXPECT_EQ(v->hidden[0][DIAMONDS].exp_len_fine, 600);
  EXPECT_EQ(v->hidden[0][DIAMONDS].prob[9], 100);
  EXPECT_EQ(v->hidden[0][DIAMONDS].exp_hcp, 7);
  EXPECT_EQ(v->hidden[1][CLUBS].max_len, 0);
  EXPECT_EQ(v->hidden[1][CLUBS].prob[4], 0);
  EXPECT_EQ(get_slot0_card_prob(card_code(4, CLUBS)), 100);

  // A contradicting card is accepted and only logged.
  note_card_played(WEST, SPADES, 5);
  EXPECT_TRUE(logged("pb error: ")) << play_log;
  EXPECT_TRUE(logged("may not own a"));
  EXPECT_EQ(v->summary[0].cards, 12);
  EXPECT_EQ(v->pool[SPADES].unknown, 5);
  play_log.clear();
  // East's five remaining spades are certain, so this void is refused and the minimum stays 5.
  set_pb_void(EAST, SPADES);
  EXPECT_TRUE(logged("must still own a")) << play_log;
  EXPECT_EQ(v->hidden[1][SPADES].min_len, 5);
}

TEST_F(ViewsTest, LengthRuleKeepsBothPlayersConsistent) {
  pb_view* v = declarer_view();
  EXPECT_TRUE(set_pb_max_len(WEST, HEARTS, 2));
  EXPECT_EQ(v->hidden[0][HEARTS].max_len, 2);
  EXPECT_EQ(v->hidden[1][HEARTS].min_len, 5);  // 7 outstanding
  // A bound looser than the one already held changes nothing and returns false.
  EXPECT_FALSE(set_pb_max_len(WEST, HEARTS, 3));
  EXPECT_FALSE(set_pb_min_len(EAST, HEARTS, 3));
  EXPECT_TRUE(set_pb_min_len(EAST, CLUBS, 20));  // cut to the outstanding cards
  EXPECT_EQ(v->hidden[1][CLUBS].min_len, 7);
  EXPECT_EQ(v->hidden[0][CLUBS].max_len, 0);
  EXPECT_EQ(v->hidden[1][SPADES].max_len, 1);  // 13 cards less the 12 of the minima
  EXPECT_EQ(v->hidden[0][SPADES].min_len, 5);
  // East's minima now fill its hand: its spades go to West, not for sure.
  EXPECT_TRUE(set_pb_min_len(EAST, HEARTS, 6));
  EXPECT_EQ(v->hidden[1][SPADES].max_len, 0);
  // Room that ran out by counting minima leaves 1 percent, where a shown void leaves 0.
  EXPECT_EQ(v->hidden[1][SPADES].prob[2], 1);
  EXPECT_EQ(v->hidden[0][SPADES].prob[2], 99);
  for (int suit = 0; suit < 4; suit++) {
    // The most one hand can hold and the least the other must hold add up to the outstanding
    // cards.
    EXPECT_EQ(v->hidden[0][suit].max_len + v->hidden[1][suit].min_len, v->pool[suit].unknown) << suit;
    EXPECT_EQ(v->hidden[1][suit].max_len + v->hidden[0][suit].min_len, v->pool[suit].unknown) << suit;
  }
}

TEST_F(ViewsTest, MinimumAboveTheRemainingCardsIsCut) {
  preset_tricks(10, 6, WEST);
  pb_view* v = declarer_view(10);
  // Ten of the 13 tricks are gone, which leaves three cards and caps any minimum at 3.
  EXPECT_EQ(v->summary[0].cards, 3);
  set_pb_min_len(WEST, DIAMONDS, 5);
  EXPECT_TRUE(logged("new_min 5")) << play_log;
  EXPECT_EQ(v->hidden[0][DIAMONDS].min_len, 3);
}

TEST_F(ViewsTest, PlayedCardShareStaysWithinOneCard) {
  pb_view* v = declarer_view();
  note_card_played(WEST, HEARTS, 5);
  // Both hands drop from 350 to 300, as the six hearts left are split evenly again.
  EXPECT_EQ(v->hidden[0][HEARTS].exp_len_fine, 300);
  EXPECT_EQ(v->hidden[1][HEARTS].exp_len_fine, 300);
  EXPECT_EQ(v->hidden[0][HEARTS].played, 1);
  EXPECT_EQ(v->pool[HEARTS].unknown, 6);
  EXPECT_EQ(v->hidden[1][HEARTS].prob[5], 0);
  // A card the player was unlikely to hold moves a whole card of length.
  set_pb_prob(WEST, DIAMONDS, 6, 1, 0, "test");
  note_card_played(WEST, DIAMONDS, 6);
  int fine = v->hidden[0][DIAMONDS].exp_len_fine;
  // From 300, half of the six diamonds, the loss must lie between half a card and a whole one.
  EXPECT_GE(300 - fine, 50);
  EXPECT_LE(300 - fine, 100);
}

TEST_F(ViewsTest, ViewsCopyForwardOncePerTrick) {
  declarer_view();
  get_view_at_trick(0)->hidden[0][CLUBS].exp_hcp = 77;
  set_active_player(SOUTH, 1);
  pb_view* trick1 = get_active_view();
  EXPECT_EQ(trick1->hidden[0][CLUBS].exp_hcp, 77);
  EXPECT_EQ(trick1->valid, 1);
  EXPECT_EQ(get_reference_view(), get_view_at_trick(0));
  // Trick 1 already has its copy, so naming the same player and trick again must not bring the 88
  // in.
  get_view_at_trick(0)->hidden[0][CLUBS].exp_hcp = 88;
  set_active_player(SOUTH, 1);
  EXPECT_EQ(trick1->hidden[0][CLUBS].exp_hcp, 77);
  // Going back to trick 0 makes the next step to trick 1 a fresh copy, which carries the 88.
  set_active_player(SOUTH, 0);
  set_active_player(NORTH, 1);  // dummy: declarer's view, dummy named
  EXPECT_EQ(get_active_view(), trick1);
  EXPECT_EQ(get_active_player(), NORTH);
  EXPECT_EQ(trick1->hidden[0][CLUBS].exp_hcp, 88);
  EXPECT_EQ(get_view_at_trick(14), get_view_at_trick(0));
  EXPECT_TRUE(logged("-- inv tr 14"));
}

TEST_F(ViewsTest, TakeBackRestoresTheStartTrick) {
  preset_tricks(5, 3, WEST);
  pb_view* v = declarer_view(5);
  int before = v->hidden[0][HEARTS].exp_len_fine;
  note_card_played(WEST, HEARTS, 5);
  take_back_play_views(WEST);
  // The test jumps from trick 5 to 13 without setting up the tricks between; the view must still
  // hold what trick 5 held before the heart was played.
  set_active_player(SOUTH, 13);
  EXPECT_EQ(get_active_view()->hidden[0][HEARTS].exp_len_fine, before);
  EXPECT_EQ(get_active_view()->pool[HEARTS].unknown, 7);
}

TEST_F(ViewsTest, HypothesisIsRestored) {
  pb_view* v = declarer_view();
  pb_view copy = *v;
  save_current_view();
  EXPECT_TRUE(is_silent());
  note_card_played(EAST, CLUBS, 4);
  // Proves that the hypothesis did change the view; without this the last comparison would show
  // nothing.
  EXPECT_NE(memcmp(&copy, v, sizeof copy), 0);
  restore_current_view();
  end_silent();
  EXPECT_EQ(memcmp(&copy, v, sizeof copy), 0);
  EXPECT_FALSE(logged("pb error"));
}

TEST_F(ViewsTest, HandOverRunsThroughTheBiddingKnowledge) {
  init_play_assumptions(SOUTH, 0);
  hand_over_bidding_knowledge(SOUTH);
  EXPECT_TRUE(noted("fill_bidding_shown 2"));
  EXPECT_TRUE(noted("adv_fill_base 2"));
  hand_over_bidding_knowledge(NORTH);  // dummy uses declarer's views
  EXPECT_FALSE(noted("adv_fill_base 0"));
}

TEST_F(ViewsTest, HandOverFinishRepairsMinima) {
  pb_view* v = declarer_view();
  // Written past the setters, which would keep the hands consistent: 4 + 4 is more than the 7
  // hearts outstanding.
  v->hidden[0][HEARTS].min_len = 4;
  v->hidden[1][HEARTS].min_len = 4;
  set_pb_hcp(WEST, 2, 5, 80, 6);
  EXPECT_TRUE(logged("adapt to -5 13")) << play_log;
  EXPECT_EQ(v->summary[0].hcp_exp, 5);
  trans_bid_know_finish();
  EXPECT_TRUE(logged("! suit "));
  EXPECT_EQ(v->hidden[0][HEARTS].min_len, 0);
  EXPECT_EQ(v->hidden[1][HEARTS].max_len, 7);
  EXPECT_EQ(v->summary[0].hcp_vague, 1);  // no points minimum
  EXPECT_EQ(memcmp(get_reference_view(), v, sizeof *v), 0);
}

}  // namespace

namespace {

TEST_F(ViewsTest, DumpsOfTheConsistencyPass) {
  declarer_view();
  set_log_channel_flags(LOG_PLAY_KNOW, 4, true, false, false);
  check_pb_consistency();
  // Tricks are printed from 1, so trick 0 shows as 1. The part with 6 missing cards and 7 points
  // fits the diamonds.
  for (const char* part : {"## consi start\n", "++ assumptions of South at trick 1\n", "  = about West (C13)",
                           "  = about East (C13)", " -  miss 6, sum_hcp  7 ", "## consi end\n", "  = signals West"})
    EXPECT_TRUE(logged(part)) << part << "\n" << play_log;
  log_bidding_shown(LOG_PLAY_KNOW);
  EXPECT_TRUE(logged("++ bidding shown as of South\n"));
}

TEST_F(ViewsTest, NaturalLeadFromTheAuctionsPicture) {
  init_play_assumptions(WEST, 0);
  set_active_player(WEST, 0);
  pb_shown* shown = get_active_shown();
  for (auto& seat : shown->suit)
    for (pb_suit& s : seat) s.min_len = 0, s.exp_len = 30;
  EXPECT_FALSE(is_natural_lead_suit(HEARTS, 0, WEST));  // four suits unbid
  shown->suit[EAST][HEARTS].min_len = 3;
  shown->suit[EAST][HEARTS].exp_len = 39;
  EXPECT_TRUE(is_natural_lead_suit(HEARTS, 0, WEST));  // partner showed it
  // Partner's suit is withdrawn, so the next answer can rest only on what the opponents showed.
  shown->suit[EAST][HEARTS].min_len = 0;
  shown->suit[SOUTH][SPADES].min_len = 5;
  shown->suit[NORTH][CLUBS].min_len = 4;
  shown->suit[SOUTH][DIAMONDS].min_len = 4;
  EXPECT_TRUE(is_natural_lead_suit(HEARTS, 0, WEST));  // the one suit they did not bid
  EXPECT_FALSE(is_natural_lead_suit(DIAMONDS, 0, WEST));
}

}  // namespace
