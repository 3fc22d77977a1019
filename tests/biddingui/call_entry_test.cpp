// The typed-call and typed-card readers and their validators, in the
// languages whose words differ.
#include <gtest/gtest.h>

#include "biddingui/call_entry.h"
#include "core/auction.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/types.h"

namespace {

// Feeds typed text to a validator, which says whether a field's content is acceptable, and to a
// reader, which turns it into a code. The two can differ: an empty field or 1NT is acceptable and
// still reads as 255, no call. Each test starts from a reset language, game and auction with South
// as dealer, then sets the language or game mode it needs.
class CallEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_language_state();
    reset_game_state();
    reset_auction_state();
    set_dealer_seat(SOUTH);
    reset_auction();
  }
  void use_language(const char* code) {
    set_language(code, nullptr);
    end_file_language();
  }
};

struct CallRow {
  const char* language;
  const char* text;
  bool acceptable;
  int call;
};

// Letters depend on the language: P alone is Pass in English, while 4p is four spades in French,
// and German reads both 2H and 2C as two hearts, 0x22.
TEST_F(CallEntryTest, TypedCallsInEachLanguage) {
  const CallRow rows[] = {
      {"ENG", "1n", true, 0x14},         {"ENG", "1N", true, 0x14},
      {"ENG", "1 N", true, 0x14},        {"ENG", "1no", true, 0x14},
      {"ENG", "1 Notrump", true, 0x14},  {"ENG", "1NT", true, 255},
      {"ENG", "1 NT", true, 255},        {"ENG", "7s", true, 0x73},
      {"ENG", "8S", false, 255},         {"ENG", "0C", false, 255},
      {"ENG", "P", true, 7},             {"ENG", "-", true, 7},
      {"ENG", "pass", true, 7},          {"ENG", "X", true, 5},
      {"ENG", "double", true, 5},        {"ENG", "XX", false, 255},
      {"ENG", "redouble", true, 6},      {"ENG", "", true, 255},
      {"ENG", "2", false, 255},          {"ENG", "2 ", false, 255},
      {"DEU", "2H", true, 0x22},         {"DEU", "2C", true, 0x22},
      {"DEU", "2Herz", true, 0x22},      {"DEU", "3t", true, 0x30},
      {"DEU", "3 Pik", true, 0x33},      {"FRA", "4p", true, 0x43},
      {"FRA", "4k", true, 0x41},         {"ITA", "2F", true, 0x20},
      {"ITA", "2Q", true, 0x21},         {"DAN", "5u", true, 0x54},
      {"DAN", "1R", true, 0x11},         {"POL", "6b", true, 0x64},
  };
  for (const CallRow& r : rows) {
    use_language(r.language);
    EXPECT_EQ(is_typed_call_acceptable(r.text), r.acceptable) << r.language << " '" << r.text << "'";
    EXPECT_EQ(read_typed_call(r.text), r.call) << r.language << " '" << r.text << "'";
  }
}

// Codes in this phase are 192 plus the points: 12 gives 204. The highest number accepted is 39; an
// empty field reads as 232, the code 40 would have, so it cannot be mistaken for an acceptable
// number.
TEST_F(CallEntryTest, PointPhaseReadsNumbers) {
  set_game_mode(2);
  ASSERT_TRUE(is_point_phase());
  EXPECT_EQ(read_typed_call("12"), 204);
  EXPECT_EQ(read_typed_call(" 5"), 197);
  EXPECT_EQ(read_typed_call(""), 232);
  EXPECT_TRUE(is_typed_call_acceptable("39"));
  EXPECT_TRUE(is_typed_call_acceptable(" 5"));
  EXPECT_FALSE(is_typed_call_acceptable("40"));
  EXPECT_FALSE(is_typed_call_acceptable("1S"));
}

// A card's code is 13 times the suit plus the rank counted from the two: the ten of hearts is
// 2*13+8 = 34. Suit and rank may come in either order, but a lone 1 is no rank.
TEST_F(CallEntryTest, TypedCards) {
  use_language("ENG");
  const struct {
    const char* text;
    int card;
  } rows[] = {{"SA", 51}, {"as", 51}, {"hT", 34}, {"th", 34}, {"h10", 34}, {"10h", 34},
              {"S1", 255}, {"1S", 255}, {"SY", 255}, {"s", 255}, {"c2", 0}};
  for (const auto& r : rows) EXPECT_EQ(read_typed_card(r.text), r.card) << r.text;
  EXPECT_TRUE(is_typed_card_acceptable(""));
  EXPECT_FALSE(is_typed_card_acceptable("s"));
  EXPECT_FALSE(is_typed_card_acceptable("SY"));
  EXPECT_TRUE(is_typed_card_acceptable("10h"));
}

// Each strain has a column of seven buttons running from level 7 down to 1: button 34 is 4*7+6,
// hence 1 notrump.
TEST_F(CallEntryTest, ButtonCodes) {
  EXPECT_EQ(bid_button_call(0), 0x70);   // top left: 7 clubs
  EXPECT_EQ(bid_button_call(6), 0x10);   // 1 clubs
  EXPECT_EQ(bid_button_call(34), 0x14);  // 1 notrump
  EXPECT_EQ(bid_button_points_code(6), points_to_call_code(1));
  EXPECT_EQ(bid_button_points_code(28), points_to_call_code(35));
  int shown = 0;
  for (int i = 0; i < 35; i++) shown += is_mini_contract_call(bid_button_call(i));
  EXPECT_EQ(shown, 10);  // 1-level row, 3NT, 4H, 4S, 5C, 5D
  EXPECT_TRUE(is_mini_contract_call(0x34));
  EXPECT_FALSE(is_mini_contract_call(0x44));
}

}  // namespace
