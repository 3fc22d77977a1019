/*
 * Checks which preference and meaning the conventions give each card of a suit, and which signal a
 * played card is read as. The marking tests turn a whole holding into one string, so all its cards
 * are compared at once; the reading tests ask about single cards of East's. The answers depend on
 * the contract, the lead conventions and the trick in progress, so these are set up before the
 * question is put.
 */
#include <string>

#include "core/letters.h"
#include "core/tricks.h"
#include "play/card_meanings.h"
#include "play/conventions.h"
#include "tests/play/hand_text.h"
#include "tests/play/play_fixture.h"

namespace {

class CardMeaningTest : public PlayTest {
 protected:
  int16_t meaning[13], pref[13];

  void SetUp() override {
    PlayTest::SetUp();
    reset_conventions();
    clear_tricks();
  }
  // "rank:pref:meaning" of every held card, highest first.
  std::string marks_of(const char* cards, int player, int suit, int trick, int position) {
    hand_suit h = suit_of(cards);
    mark_suit_conv(player, suit, trick, position, &h, meaning, pref, nullptr);
    std::string out;
    // Index 0 is the two and 12 the ace. Entries of ranks not held are skipped, so their values in
    // the two arrays never matter.
    for (int r = 12; r >= 0; r--)
      if (h.held[r]) out += std::string(out.empty() ? "" : " ") + rank_letter(r) + ":" + std::to_string(pref[r]) + ":" +
                            std::to_string(meaning[r]);
    return out;
  }
  void start_trick(int leader, std::initializer_list<int> cards) {
    set_first_leader(leader);
    // One advance comes before the first card and one after each card, so with two cards down the
    // turn has reached third hand.
    advance_trick_turn(false);
    for (int c : cards) {
      put_card_in_trick(c, false);
      advance_trick_turn(false);
    }
  }
};

// The contract is part of each case: ace-queen-nine-four of hearts prefers the ace (90) against
// spades, but with hearts as trumps the ace falls to 0 and the four rises from 45 to 90.
TEST_F(CardMeaningTest, OpeningLeads) {
  struct Case {
    int level, strain, suit;
    const char* cards;
    const char* want;
  } cases[] = {
      {3, NOTRUMP, HEARTS, "AK", "A:0:0 K:90:35"},
      {3, NOTRUMP, HEARTS, "KQ64", "K:45:32 Q:-1:-32 6:-1:-82 4:90:81"},
      {6, NOTRUMP, HEARTS, "KQ64", "K:90:32 Q:-1:-32 6:-1:-34 4:-1:-34"},
      {3, NOTRUMP, HEARTS, "T872", "T:0:0 8:90:70 7:-1:-82 2:45:81"},
      {3, NOTRUMP, HEARTS, "T862", "T:0:0 8:-1:-82 6:-1:-82 2:90:81"},
      {4, SPADES, HEARTS, "AQ94", "A:90:0 Q:-1:-36 9:-1:-36 4:45:81"},
      {4, HEARTS, HEARTS, "AQ94", "A:0:0 Q:-1:-36 9:-1:-36 4:90:17"},
      {3, NOTRUMP, HEARTS, "KQT9", "K:90:32 Q:-1:-32 T:0:0 9:45:5"},
      {4, SPADES, HEARTS, "K", "K:90:0"},
      {4, SPADES, HEARTS, "Q2", "Q:90:16 2:0:0"},
      {4, HEARTS, HEARTS, "Q2", "Q:0:0 2:90:17"},
      {3, NOTRUMP, HEARTS, "QJT2", "Q:90:32 J:-1:-32 T:-1:-32 2:-1:-34"},
      {3, NOTRUMP, HEARTS, "KJT2", "K:-1:-35 J:90:32 T:-1:-32 2:-1:-34"},
      {4, SPADES, HEARTS, "AKJ2", "A:90:34 K:0:0 J:-1:-33 2:-1:-33"},
  };
  for (const auto& c : cases) {
    contract(SOUTH, c.level, c.strain);
    EXPECT_EQ(marks_of(c.cards, WEST, c.suit, 0, 0), c.want) << c.cards << " " << c.level << c.strain;
  }
  // The pair 1, 1 is the E/W notrump record, the one West leads by here. It is copied, changed and
  // stored through the setter, whose 'Y' means accepted.
  lead_conv middle = *get_lead_conv(1, 1);
  middle.tc = 2;
  ASSERT_EQ(set_lead_conv(1, 1, &middle), 'Y');
  contract(SOUTH, 3, NOTRUMP);
  EXPECT_EQ(marks_of("974", WEST, HEARTS, 0, 0), "9:-1:-65 7:90:65 4:-1:-65");
  // With hi at 2 the preference in ace-king alone turns round: the first row above gives the king
  // 90, here the ace gets it.
  lead_conv king = *get_lead_conv(1, 1);
  king.hi = 2;
  ASSERT_EQ(set_lead_conv(1, 1, &king), 'Y');
  EXPECT_EQ(marks_of("AK", WEST, HEARTS, 0, 0), "A:90:36 K:0:0");
}

// At trick 1 all preferences are 0 and the meaning alone separates the cards: in 762 the two
// stands out with 71, in 652 the five with 81.
TEST_F(CardMeaningTest, FirstLeadOfASuitLater) {
  contract(SOUTH, 3, NOTRUMP);
  EXPECT_EQ(marks_of("AK762", WEST, HEARTS, 1, 0), "A:0:34 K:0:-1 7:0:-71 6:0:-71 2:0:71");
  EXPECT_EQ(marks_of("AK652", WEST, HEARTS, 1, 0), "A:0:34 K:0:-1 6:0:-82 5:0:81 2:0:-82");
}

TEST_F(CardMeaningTest, ThirdHandFollowing) {
  contract(SOUTH, 3, NOTRUMP);
  start_trick(WEST, {card_code(6, HEARTS), card_code(1, HEARTS)});
  EXPECT_EQ(marks_of("QJ742", EAST, HEARTS, 0, 2), "Q:0:-112 J:0:112 7:0:0 4:0:0 2:0:0");
  // Makes the king's lead trick 0 again, the number passed to marks_of below.
  clear_tricks();
  start_trick(WEST, {card_code(11, HEARTS), card_code(1, HEARTS)});
  EXPECT_EQ(marks_of("QJ742", EAST, HEARTS, 0, 2), "Q:0:113 J:0:-113 7:5:256 4:5:257 2:9:257");
}

// The card judged is passed as an argument and not put in the trick, so three cards can be tried
// in the same position.
TEST_F(CardMeaningTest, SignalOfAPlayedCard) {
  contract(SOUTH, 3, NOTRUMP);
  start_trick(WEST, {card_code(11, HEARTS), card_code(1, HEARTS)});
  signal_targets t;
  EXPECT_EQ(eval_suit_conv(SOUTH, EAST, 0, 2, card_code(5, HEARTS), &t), 1);   // high encourages
  EXPECT_EQ(eval_suit_conv(SOUTH, EAST, 0, 2, card_code(0, HEARTS), &t), 18);  // low discourages
  EXPECT_EQ(eval_suit_conv(SOUTH, EAST, 0, 2, card_code(10, HEARTS), &t), 96);
}

// West leads the three, dummy covers with the eight: East's count is given
// with the cards under it; the nine over it is played to win the trick.
TEST_F(CardMeaningTest, CardOverDummysCoverGivesNoSignal) {
  contract(SOUTH, 3, NOTRUMP);
  start_trick(WEST, {card_code(1, HEARTS), card_code(6, HEARTS)});
  signal_targets t;
  EXPECT_EQ(eval_suit_conv(SOUTH, EAST, 0, 2, card_code(0, HEARTS), &t), 35);  // low: odd
  // Index 7 is the nine, just above dummy's eight at index 6.
  EXPECT_EQ(eval_suit_conv(SOUTH, EAST, 0, 2, card_code(7, HEARTS), &t), 0);
}

}  // namespace
