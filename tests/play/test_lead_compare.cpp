#include <string>

#include "core/letters.h"
#include "play/lead_compare.h"
#include "tests/play/hand_text.h"
#include "tests/play/play_fixture.h"

namespace {

class LeadCompareTest : public PlayTest {
 protected:
  lead_summary nothing_shown{};
  hand_suit hand[4];
  char reason[LEAD_REASON_SIZE];
  std::string letter(int s) { return std::string(1, get_strain_text(s)[0]); }
};

TEST_F(LeadCompareTest, IsBetterInSuitContracts) {
  contract(NORTH, 4, SPADES);
  hand_of("5432.AK.Q.5432", hand);
  EXPECT_EQ(is_better(hand, &nothing_shown, HEARTS, DIAMONDS, EAST, reason), 0);
  EXPECT_STREQ(reason, "neutral");
  hand_of("5432.K.KQ2.5432", hand);
  EXPECT_EQ(is_better(hand, &nothing_shown, HEARTS, DIAMONDS, EAST, reason), 100);
  EXPECT_EQ(reason, letter(HEARTS) + ":H1-" + letter(DIAMONDS) + ":H2");
  hand_of("5432.K2.432.5432", hand);
  EXPECT_EQ(is_better(hand, &nothing_shown, HEARTS, DIAMONDS, EAST, reason), 50);
  EXPECT_EQ(reason, "Sn-" + letter(HEARTS) + "-" + letter(DIAMONDS));
  hand_of("5432.8765432.A.5", hand);  // the first suit is far longer
  EXPECT_EQ(is_better(hand, &nothing_shown, HEARTS, DIAMONDS, EAST, reason), 0);
  EXPECT_EQ(reason, letter(HEARTS) + ":longer");
}

TEST_F(LeadCompareTest, IsBetterInNotrump) {
  contract(NORTH, 3, NOTRUMP);
  hand_of("KQJ2.432.5432.32", hand);  // a club lead against the spade sequence
  EXPECT_EQ(is_better(hand, &nothing_shown, CLUBS, SPADES, EAST, reason), 100);
  hand_of("432.K2.5432.Q2", hand);  // a short side suit is never better
  EXPECT_EQ(is_better(hand, &nothing_shown, CLUBS, HEARTS, EAST, reason), 0);
  EXPECT_EQ(reason, "N-short-" + letter(HEARTS));
  EXPECT_EQ(is_much_better(hand, &nothing_shown, HEARTS, CLUBS, EAST, 0, reason), 100);
}

TEST_F(LeadCompareTest, RateLeadSuit) {
  contract(NORTH, 4, SPADES);
  hand_of("32.AK2.Q432.5432", hand);
  // Ace-king and a singleton in a suit contract are never worse leads.
  EXPECT_EQ(rate_lead_suit(hand, &nothing_shown, EAST, card_code(12, HEARTS), DIAMONDS, reason), 0);
  hand_of("32.AQ32.K.5432", hand);
  EXPECT_EQ(rate_lead_suit(hand, &nothing_shown, EAST, card_code(11, DIAMONDS), HEARTS, reason), 0);
  // Underleading an ace in a suit contract.
  EXPECT_EQ(rate_lead_suit(hand, &nothing_shown, EAST, card_code(0, HEARTS), CLUBS, reason), 100);
  EXPECT_EQ(reason, "underlead ace of " + letter(HEARTS));
  // Partner's shown suit wins over an unshown one.
  lead_summary partner_hearts{};
  partner_hearts.min_len[WEST][HEARTS] = 5;
  hand_of("32.432.K32.Q5432", hand);
  EXPECT_EQ(rate_lead_suit(hand, &partner_hearts, EAST, card_code(3, CLUBS), HEARTS, reason), 100);
  EXPECT_EQ(std::string(reason).rfind("pa-s2/", 0), 0u) << reason;
}

}  // namespace
