#include <string>
#include <vector>

#include "core/card_table.h"
#include "core/tricks.h"
#include "play/card_inference.h"
#include "play/conventions.h"
#include "play/views.h"
#include "tests/play/hand_text.h"
#include "tests/play/play_fixture.h"

namespace {

// South declares, North is dummy; the hands are dealt into the card table.
class InferenceTest : public PlayTest {
 protected:
  hand_suit hands[4][4];

  void deal(int strain, const char* north, const char* east, const char* south, const char* west,
            int leader = WEST) {
    contract(SOUTH, 4, strain);
    reset_conventions();
    reset_cards(false, NONE);
    clear_tricks();
    const char* text[4] = {north, east, south, west};
    for (int seat = 0; seat < 4; seat++) {
      hand_of(text[seat], hands[seat]);
      for (int s = 0; s < 4; s++)
        for (int r = 0; r < 13; r++)
          if (hands[seat][s].held[r]) {
            ASSERT_EQ(put_card_in_hand(seat, card_code(r, s), true), 1);
          }
    }
    set_first_leader(leader);
    advance_trick_turn(false);
  }
  // The viewer's view: its own and dummy's cards out of the pool, even split.
  pb_view* view_of(int viewer) {
    init_play_assumptions(viewer, 0);
    set_active_player(viewer, 0);
    for (int seat : {viewer, (int)NORTH})
      for (int s = 0; s < 4; s++)
        for (int r = 0; r < 13; r++)
          if (hands[seat][s].held[r]) remove_unknown_card(s, r);
    init_view_even_split(viewer);
    return get_active_view();
  }
  // The fourth card stays in the trick, as when the game reports it.
  void play(int rank, int suit) {
    ASSERT_EQ(play_card(card_code(rank, suit), false), 1);
    if (!is_trick_complete()) advance_trick_turn(false);
  }
};

const char* kNorth = "AK2.QJ2.AK32.432";
const char* kEast = "QJ3.A873.J54.765";
const char* kSouth = "T9876.K5.Q76.AK8";
const char* kWest = "54.T964.T98.QJT9";

TEST_F(InferenceTest, LowLeadDeniesTopHonourPairs) {
  for (int strain : {SPADES, NOTRUMP}) {
    deal(strain, kNorth, kEast, kSouth, kWest);
    pb_view* v = view_of(SOUTH);
    int slot = get_hidden_slot(SOUTH, WEST);
    play(2, HEARTS);  // the four, all thirteen hearts outstanding
    eval_before_finess(SOUTH, WEST);
    EXPECT_EQ(v->hidden[slot][HEARTS].deny_ak, 1);
    EXPECT_EQ(v->hidden[slot][HEARTS].deny_kq, strain == SPADES ? 1 : 0);
  }
}

TEST_F(InferenceTest, DiscardMarksAVoidFirst) {
  deal(NOTRUMP, kNorth, "QJ3.A87643.J854.", kSouth, "54.T9.T9.QJT9765");
  pb_view* v = view_of(SOUTH);
  int slot = get_hidden_slot(SOUTH, EAST);
  EXPECT_GT(v->hidden[slot][CLUBS].max_len, 0);
  play(10, CLUBS);  // West's queen
  play(0, CLUBS);   // dummy's two
  play(1, SPADES);  // East discards
  eval_before_finess(SOUTH, EAST);
  EXPECT_EQ(v->hidden[slot][CLUBS].max_len, 0);
  EXPECT_EQ(v->hidden[1 - slot][CLUBS].min_len, 7);
}

TEST_F(InferenceTest, SignalsAreReadOnlyByThePartner) {
  for (int viewer : {WEST, SOUTH}) {
    deal(NOTRUMP, kNorth, kEast, kSouth, kWest);
    pb_view* v = view_of(viewer);
    int slot = get_hidden_slot(viewer, EAST);
    int before = v->hidden[slot][HEARTS].prob[12];
    play(8, HEARTS);  // West's ten
    play(0, HEARTS);  // dummy's two
    play(6, HEARTS);  // East's eight: high encourages
    eval_before_finess(viewer, EAST);
    if (viewer == WEST) EXPECT_GT(v->hidden[slot][HEARTS].prob[12], before);
    else EXPECT_EQ(v->hidden[slot][HEARTS].prob[12], before);
  }
}

TEST_F(InferenceTest, FourthHandThatDidNotWinHoldsNoHigherCard) {
  deal(NOTRUMP, kNorth, kEast, kSouth, kWest, NORTH);
  pb_view* v = view_of(SOUTH);
  int slot = get_hidden_slot(SOUTH, WEST);
  int before = v->hidden[slot][HEARTS].prob[12];
  play(0, HEARTS);   // dummy's two
  play(1, HEARTS);   // East's three
  play(11, HEARTS);  // South's king wins
  play(2, HEARTS);   // West's four
  eval_before_finess(SOUTH, WEST);
  EXPECT_LT(v->hidden[slot][HEARTS].prob[12], before);
  EXPECT_GT(v->hidden[1 - slot][HEARTS].prob[12], 100 - before);
}

// Third hand with a short suit at the opening lead, not beating the winning
// card: above dummy's winning queen it holds no ace; below a winning ten
// nothing follows.
TEST_F(InferenceTest, ThirdHandThatDidNotWinAtTheOpeningLead) {
  struct Case {
    int lead, dummy;
    bool lowered;
  } cases[] = {{8, 0, false}, {2, 10, true}};  // the log keeps the first case's lines
  for (const Case& c : cases) {
    deal(NOTRUMP, kNorth, kEast, kSouth, kWest);
    pb_view* v = view_of(SOUTH);
    int slot = get_hidden_slot(SOUTH, EAST);
    int before = v->hidden[slot][HEARTS].prob[12];
    play(c.lead, HEARTS);
    play(c.dummy, HEARTS);
    play(1, HEARTS);  // East's three
    eval_before_finess(SOUTH, EAST);
    if (c.lowered) EXPECT_LT(v->hidden[slot][HEARTS].prob[12], before);
    else EXPECT_EQ(v->hidden[slot][HEARTS].prob[12], before);
    EXPECT_EQ(logged("did not win"), c.lowered) << c.lead;
  }
}

// Two rounds of trumps, then declarer's side turns to hearts with three
// trumps out: West, East's partner, is less likely to hold the small ones.
TEST_F(InferenceTest, DeclarerStoppedDrawingTrumps) {
  deal(SPADES, "AK2.QJ42.A32.432", "QJ3.A87.J654.765", "T9876.K653.Q7.AK", "54.T9.KT98.QJT98");
  pb_view* v = view_of(EAST);
  int slot = get_hidden_slot(EAST, WEST);
  const int tricks[3][4][2] = {{{10, CLUBS}, {0, CLUBS}, {3, CLUBS}, {12, CLUBS}},      // West leads
                               {{4, SPADES}, {2, SPADES}, {12, SPADES}, {1, SPADES}},  // South leads
                               {{11, SPADES}, {9, SPADES}, {5, SPADES}, {3, SPADES}}}; // North leads
  // East sees each card of South and West played.
  auto seen = [&](int rank, int suit) {
    int seat = get_seat_to_play();
    play(rank, suit);
    if (seat == SOUTH || seat == WEST) eval_before_finess(EAST, seat);
  };
  for (const auto& trick : tricks) {
    for (const auto& card : trick) seen(card[0], card[1]);
    close_trick();
    advance_trick_turn(false);
  }
  int before = v->hidden[slot][SPADES].prob[8];
  for (int rank : {10, 5, 1, 7}) seen(rank, HEARTS);  // dummy's queen first
  eval_trick(EAST);
  EXPECT_TRUE(logged("decl stopped draw"));
  EXPECT_LT(v->hidden[slot][SPADES].prob[8], before);
}

TEST_F(InferenceTest, DummyPlayedHighOnTheLead) {
  deal(NOTRUMP, "A98.AJ2.AK32.432", "QJ3.T98.J54.8765", "KT7654.53.Q76.AK", "2.KQ764.T98.QJT9");
  pb_view* v = view_of(EAST);
  int slot = get_hidden_slot(EAST, SOUTH);
  int king = v->hidden[slot][HEARTS].prob[11], queen = v->hidden[slot][HEARTS].prob[10];
  play(2, HEARTS);   // West's four
  play(12, HEARTS);  // dummy's ace
  play(6, HEARTS);   // East's eight
  play(1, HEARTS);   // South's three
  eval_trick(EAST);
  EXPECT_LT(v->hidden[slot][HEARTS].prob[11], king);
  EXPECT_LT(v->hidden[slot][HEARTS].prob[10], queen);
  EXPECT_TRUE(logged("dummy played high"));
}

// Dummy leads the queen towards South's ace; East covers with the king. With
// the next card (the queen) in the trick, a defender holding more would have
// played low: East's king was alone. A small card tells nothing.
TEST_F(InferenceTest, SecondHandHighCardWasAlone) {
  int length[2];
  for (int i : {0, 1}) {
    deal(NOTRUMP, "AK2.Q32.AK32.432", "QJ3.K876.J54.765", "T9876.AJ5.Q76.AK", "54.T94.T98.QJT98", NORTH);
    play_log.clear();
    pb_view* v = view_of(SOUTH);
    play(10, HEARTS);             // dummy's queen
    play(i ? 4 : 11, HEARTS);     // East's king, then the six
    eval_before_finess(SOUTH, EAST);
    EXPECT_EQ(logged("2.pos high"), i == 0);
    length[i] = v->hidden[get_hidden_slot(SOUTH, EAST)][HEARTS].exp_len;
  }
  EXPECT_LT(length[0], 15);
  EXPECT_GT(length[1], 20);
}

// Fourth hand wins with the queen over small cards, as East sees it: the
// jack just below is less likely ("restricted"), and so are the small cards
// under dummy's ten that would have won as well ("won higher").
TEST_F(InferenceTest, FourthHandWinsWithTheLowestCardItHolds) {
  deal(NOTRUMP, "AK2.T42.AK32.432", "QJ3.93.J8654.765", "T9876.AK5.Q7.AK8", "54.QJ876.T9.QJT9", NORTH);
  pb_view* v = view_of(EAST);
  int slot = get_hidden_slot(EAST, WEST);
  int jack = v->hidden[slot][HEARTS].prob[9], eight = v->hidden[slot][HEARTS].prob[6];
  play(0, HEARTS);   // dummy's two
  play(1, HEARTS);   // East's three
  play(3, HEARTS);   // South's five
  play(10, HEARTS);  // West's queen wins
  eval_before_finess(EAST, WEST);
  EXPECT_TRUE(logged("restricted"));
  EXPECT_TRUE(logged("won higher"));
  EXPECT_LT(v->hidden[slot][HEARTS].prob[9], jack);
  EXPECT_LT(v->hidden[slot][HEARTS].prob[6], eight * 2 / 3);
}

// Declarer drops the queen under West's ace: the queen came from a short run,
// the king and jack around it and the small cards below dummy's ten are less
// likely.
TEST_F(InferenceTest, DeclarerFollowedHighUnderTheAce) {
  deal(NOTRUMP, "AK2.T42.AK32.432", "QJ3.93.J8654.765", "T9876.KQ5.Q7.AK8", "54.AJ876.T9.QJT9");
  pb_view* v = view_of(EAST);
  int slot = get_hidden_slot(EAST, SOUTH);
  int king = v->hidden[slot][HEARTS].prob[11], eight = v->hidden[slot][HEARTS].prob[6];
  play(12, HEARTS);  // West's ace
  play(0, HEARTS);   // dummy's two
  play(1, HEARTS);   // East's three
  play(10, HEARTS);  // South's queen
  eval_before_finess(EAST, SOUTH);
  EXPECT_TRUE(logged("restricted"));
  EXPECT_TRUE(logged("followed high"));
  EXPECT_LT(v->hidden[slot][HEARTS].prob[11], king);
  EXPECT_LT(v->hidden[slot][HEARTS].prob[6], eight);
}

// A winning card as South sees it, each rule on its own heart position
// (the other suits as in the first hands): the card the rule judges and
// whether its probability in the player's hand falls or rises.
TEST_F(InferenceTest, WinningCardRules) {
  struct Case {
    const char* hearts[4];  // N E S W
    int leader;
    std::vector<int> ranks;  // the trick's hearts so far, the player's last
    const char* reason;
    int judged;  // rank whose probability the rule moves
    bool rises;
  } cases[] = {
      // Third hand at the first trick wins with the ten below South's jack:
      // the honours above are unlikely.
      {{"543", "T87", "J62", "AKQ9"}, WEST, {7, 1, 8}, "did not play", 12, false},
      // East wins over dummy's small card with the queen just above dummy's
      // jack: with the ten too he would have played it.
      {{"J42", "Q87", "AK3", "T965"}, NORTH, {0, 10}, "equiv with dummy", 8, false},
      // West's queen with dummy's ace-king over it and South's jack below:
      // the ten would have done as well.
      {{"AK5", "T87", "J42", "Q963"}, SOUTH, {0, 10}, "would be sufficient", 8, false},
      // West rises with the ace in front of dummy's king-jack: with the queen
      // he would have ducked, so the queen is likelier.
      {{"KJ5", "QT96", "432", "A87"}, SOUTH, {0, 12}, "could have ducked", 10, true},
  };
  for (const Case& c : cases) {
    std::string hands[4] = {"AK2.", "QJ3.", "T9876.", "54."};
    const char* rest[4] = {".AK32.432", ".J54.765", ".Q76.AK8", ".T98.QJT9"};
    for (int seat = 0; seat < 4; seat++) hands[seat] += std::string(c.hearts[seat]) + rest[seat];
    deal(NOTRUMP, hands[0].c_str(), hands[1].c_str(), hands[2].c_str(), hands[3].c_str(), c.leader);
    pb_view* v = view_of(SOUTH);
    int player = (c.leader + (int)c.ranks.size() - 1) & 3;
    int slot = get_hidden_slot(SOUTH, player);
    int before = v->hidden[slot][HEARTS].prob[c.judged];
    for (int rank : c.ranks) play(rank, HEARTS);
    eval_before_finess(SOUTH, player);
    EXPECT_TRUE(logged(c.reason)) << c.reason << "\n" << play_log;
    int after = v->hidden[slot][HEARTS].prob[c.judged];
    if (c.rises) EXPECT_GT(after, before) << c.reason;
    else EXPECT_LT(after, before) << c.reason;
  }
}

// Odd cards encourage and even ones discourage when the defenders signal so:
// East's card on West's king, read by West.
TEST_F(InferenceTest, OddEvenAttitude) {
  struct Case {
    const char* north;
    const char* east;
    const char* south;
    int dummy, card;
    const char* reading;
    bool ace_rises;
  } cases[] = {
      {"AK2.J53.AK32.432", "QJ3.A8742.J54.76", "T9876.6.Q76.AK85", 1, 5, "encourage", true},
      {"AK2.J62.AK32.432", "QJ3.A8743.J54.76", "T9876.5.Q76.AK85", 0, 6, "discourage", false},
  };
  for (const Case& c : cases) {
    deal(NOTRUMP, c.north, c.east, c.south, "54.KQT9.T98.QJT9");
    signal_conv odd_even = *get_signal_conv(1);
    odd_even.ld = 1, odd_even.ma = 3;
    set_signal_conv(1, &odd_even);
    pb_view* v = view_of(WEST);
    int slot = get_hidden_slot(WEST, EAST);
    int before = v->hidden[slot][HEARTS].prob[12];
    play(11, HEARTS);
    play(c.dummy, HEARTS);
    play(c.card, HEARTS);
    eval_before_finess(WEST, EAST);
    EXPECT_TRUE(logged(c.reading)) << play_log;
    if (c.ace_rises) EXPECT_GT(v->hidden[slot][HEARTS].prob[12], before);
    else EXPECT_LT(v->hidden[slot][HEARTS].prob[12], before);
  }
}

}  // namespace
