// The auction record: legality, contract and declarer, completion, the
// dropping of old calls, explanations and the queries of the engines.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "core/auction.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/texts.h"

namespace {

// Exercises the auction record through its public functions. The record is global, so every test
// begins from a reset with North as dealer and calls start again for each further auction. Calls
// go in as short texts, are parsed and offered to add_call, and the tests then read back contract,
// declarer, turn and explanations. A call code is level times 16 plus strain, so 0x12 is 1H and
// 0x74 is 7NT. Refusals are read from this string, which collects the log's monitor lines.
std::string syserr;
// Appends, so several lines of one call are kept together; a test clears the string before the
// call it looks at.
void capture(const char* text, bool) { syserr += text; }

class AuctionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_language_state();
    reset_game_state();
    reset_auction_state();
    start(NORTH);
  }
  // Also called in the middle of a test to begin an empty auction; a test can go through many rows
  // this way.
  void start(int dealer) {
    set_dealer_seat(dealer);
    reset_auction();
  }
  // Adds calls given as texts separated by blanks; false at the first refusal.
  bool calls(const char* text) {
    // Stops at the first text that can't be read or is refused. The calls before it stay in the
    // record. An empty text gives true and leaves the auction empty.
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
      int level, strain, alert;
      if (parse_call_text(token.c_str(), false, &level, &strain, &alert) == NONE) return false;
      if (!add_call(level, strain, alert)) return false;
    }
    return true;
  }
};

// Before the first call the last index is -1, a call asked for outside the record reads as a pass,
// and there is no declarer. A refused double must leave it so.
TEST_F(AuctionTest, EmptyAuction) {
  EXPECT_EQ(get_last_call_index(), -1);
  EXPECT_EQ(get_call(-1), CALL_PASS);
  EXPECT_EQ(get_bidder(), NORTH);
  EXPECT_EQ(is_bidding_complete(), 0);
  EXPECT_EQ(get_declarer(), NONE);
  EXPECT_EQ(get_dummy(), NONE);
  EXPECT_EQ(check_call(NORTH, 0, STRAIN_DOUBLE, true), 0);
  EXPECT_EQ(add_call(0, STRAIN_DOUBLE, 0), 0);
  EXPECT_EQ(get_last_call_index(), -1);
}

// Without a bid it takes four passes to end the auction; after a bid, three. Double and redouble
// don't change the declarer: in P 1C X XX P P P East made the bid and declares.
TEST_F(AuctionTest, Completion) {
  struct Row { const char* calls; int complete; int declarer; };
  const Row rows[] = {
    {"P P P", 0, NONE}, {"P P P P", 1, NONE}, {"1C P P P", 1, NORTH}, {"1C P P", 0, NORTH},
    {"P 1C X XX P P P", 1, EAST}, {"P P P 1S P P P", 1, WEST},
  };
  for (const Row& r : rows) {
    start(NORTH);
    ASSERT_TRUE(calls(r.calls)) << r.calls;
    EXPECT_EQ(is_bidding_complete(), r.complete) << r.calls;
    EXPECT_EQ(get_declarer(), r.declarer) << r.calls;
  }
}

// Every row is tried twice, by check_call and by add_call, and both must agree.
TEST_F(AuctionTest, Legality) {
  // Calls after the auction "1H" (North), tried by East unless said.
  struct Row { const char* before; int level; int strain; int legal; };
  const Row rows[] = {
    {"1H", 1, SPADES, 1}, {"1H", 1, NOTRUMP, 1}, {"1H", 1, HEARTS, 0}, {"1H", 1, CLUBS, 0},
    {"1H", 2, CLUBS, 1}, {"1H", 0, STRAIN_DOUBLE, 1}, {"1H", 0, STRAIN_REDOUBLE, 0},
    {"1H", 0, STRAIN_PASS, 1}, {"1H X", 0, STRAIN_REDOUBLE, 1}, {"1H X", 0, STRAIN_DOUBLE, 0},
    {"1H X XX", 0, STRAIN_REDOUBLE, 0}, {"1H X XX", 0, STRAIN_DOUBLE, 0},
    {"1H P", 0, STRAIN_DOUBLE, 0},    // South may not double partner
    {"1H P P", 0, STRAIN_DOUBLE, 1},  // West may
    {"1H X P", 0, STRAIN_REDOUBLE, 0},  // the doubling side may not redouble
    {"1H X P P", 0, STRAIN_REDOUBLE, 1},
    {"7NT", 7, NOTRUMP, 0}, {"6NT", 7, CLUBS, 1},
    // Junk levels and strains.
    {"", 8, CLUBS, 0}, {"", 0, HEARTS, 0}, {"", -1, HEARTS, 0}, {"", 1, 8, 0}, {"", 1, 15, 0},
    {"", 1, -1, 0}, {"", 1, 200, 0}, {"", 12, 0, 0},
  };
  for (const Row& r : rows) {
    start(NORTH);
    ASSERT_TRUE(calls(r.before)) << r.before;
    // False as the last argument keeps a refusal out of the log.
    EXPECT_EQ(check_call(get_bidder(), r.level, r.strain, false), r.legal)
        << r.before << " then " << r.level << "/" << r.strain;
    int last = get_last_call_index();
    EXPECT_EQ(add_call(r.level, r.strain, 0), r.legal) << r.before;
    // The legal value doubles as the step of the index: 1 adds a call, 0 leaves the record alone.
    EXPECT_EQ(get_last_call_index(), last + r.legal);
  }
}

// Each kind of refusal has its own message, compared whole and with its line break, so a second
// line in the log would fail too.
TEST_F(AuctionTest, RefusalsAreLogged) {
  reset_log_state();
  set_log_monitor_sink(capture);
  struct Row { int level; int strain; const char* message; };
  const Row rows[] = {
    {0, STRAIN_DOUBLE, "DOUBLE/REDOUBLE requires an existing bid\n"},
    {9, HEARTS, "bid level out of range\n"},
    {1, 11, "unknown strain 11\n"},
    {3, 300, "call 3 300 unknown\n"},
  };
  for (const Row& r : rows) {
    syserr.clear();
    EXPECT_EQ(add_call(r.level, r.strain, 0), 0);
    EXPECT_EQ(syserr, r.message);
  }
  // Gives the record a bid, since 2C can be insufficient only against something higher such as 2H.
  ASSERT_TRUE(calls("2H"));
  syserr.clear();
  EXPECT_EQ(add_call(2, CLUBS, 0), 0);
  EXPECT_EQ(syserr, "bid level 2 is not sufficient for this suit\n");
  syserr.clear();
  EXPECT_EQ(check_call(EAST, 2, CLUBS, false), 0);  // no report asked
  EXPECT_EQ(syserr, "");
  int level, strain, alert;
  // A text that can't be read is turned down by the parser and never gets to add_call.
  EXPECT_EQ(parse_call_text("1Q", false, &level, &strain, &alert), NONE);
  EXPECT_NE(syserr.find("<1Q> refused"), std::string::npos);
  // Of all the calls tried here only 2H was recorded.
  EXPECT_EQ(get_last_call_index(), 0);
}

// Follows the contract through raises, a double and undos. Each call keeps what stood before it,
// so an undo brings back level, strain, double state and declarer together.
TEST_F(AuctionTest, DeclarerIsTheFirstOfTheSideToNameTheStrain) {
  ASSERT_TRUE(calls("1H P 2H"));
  EXPECT_EQ(get_declarer(), NORTH);
  EXPECT_EQ(get_contract_level(), 2);
  EXPECT_EQ(get_dummy(), SOUTH);
  // The undo returns the seat whose call was taken back, here South's 2H.
  EXPECT_EQ(undo_last_call(), SOUTH);
  EXPECT_EQ(get_contract_level(), 1);
  EXPECT_EQ(get_contract_strain(), HEARTS);
  EXPECT_EQ(get_declarer(), NORTH);
  // South names hearts again after the undo: North still declares.
  ASSERT_TRUE(calls("4H X"));
  EXPECT_EQ(get_declarer(), NORTH);
  // The state is 1 undoubled, 2 doubled and 4 redoubled.
  EXPECT_EQ(get_double_state(), 2);
  // Six tricks and the level: 6 + 4 = 10.
  EXPECT_EQ(get_tricks_needed(), 10);
  EXPECT_EQ(get_declarer_side(), 0);
  EXPECT_EQ(get_defender_side(), 1);
  EXPECT_EQ(undo_last_call(), WEST);
  EXPECT_EQ(get_double_state(), 1);
  EXPECT_EQ(undo_last_call(), SOUTH);
  EXPECT_EQ(get_contract_level(), 1);
  EXPECT_EQ(get_declarer(), NORTH);

  start(NORTH);
  ASSERT_TRUE(calls("P 1S P 2S"));  // East names spades before West
  EXPECT_EQ(get_declarer(), EAST);
  // The level that stood before call 3, West's 2S: East's 1S.
  EXPECT_EQ(get_call_prev_level(3), 1);
  // Undo of a first naming frees the strain for the partner.
  start(NORTH);
  ASSERT_TRUE(calls("1C"));
  undo_last_call();
  // North's 1C was taken back, so South is now the first of the side to name clubs.
  ASSERT_TRUE(calls("P P 1C"));
  EXPECT_EQ(get_declarer(), SOUTH);
}

// Makes 61 legal calls, each with its own text, and checks that texts, seats and contracts all
// move along when the first twenty are dropped.
TEST_F(AuctionTest, SixtyFirstCallDropsTheOldestTwenty) {
  start(EAST);
  // Bid, double, redouble; the fourth seat bids one step higher.
  int expected[70];
  int n = 0;
  for (int step = 0; n < 61; step++) {
    // Step 0 gives 1D, step 4 gives 2C. Steps 0 to 19 make 60 calls, and the bid of step 20, 5D,
    // is the 61st.
    int call = make_call(1 + (step + 1) / 5, (step + 1) % 5);
    const int round[3] = {call, CALL_DOUBLE, CALL_REDOUBLE};
    for (int k = 0; k < 3 && n < 61; k++, n++) {
      expected[n] = round[k];
      ASSERT_EQ(add_call(call_level(round[k]), call_strain(round[k]), 0), 1) << n;
      std::string text = "call " + std::to_string(n);
      ASSERT_EQ(set_call_explanation(text.c_str(), nullptr, 0), 1);
    }
  }
  // 61 - 20 = 41 calls are left, so the last index is 40.
  EXPECT_EQ(get_last_call_index(), 40);
  for (int i = 0; i <= 40; i++) {
    EXPECT_EQ(get_call(i), expected[i + 20]) << i;
    EXPECT_EQ(std::string(get_call_explanation(i)), "call " + std::to_string(i + 20));
    // Twenty is a multiple of four, so the calls kept fall to the same seats as before the drop.
    EXPECT_EQ(get_call_seat(i), (i + EAST) & 3);
  }
  EXPECT_EQ(get_bidder(), (41 + EAST) & 3);
  EXPECT_EQ(get_contract_level(), call_level(expected[60]));
  EXPECT_EQ(get_contract_strain(), call_strain(expected[60]));
  // Undo still restores the contract stored with the kept calls.
  undo_last_call();
  EXPECT_EQ(get_last_call_index(), 39);
  // The last call is now the redouble of step 19, whose bid was 5C: expected[57].
  EXPECT_EQ(get_double_state(), 4);
  EXPECT_EQ(get_contract_level(), call_level(expected[57]));
  EXPECT_EQ(get_contract_strain(), call_strain(expected[57]));
}

// Quiet calls are made on top of a saved auction. However many there are, the index must stay
// inside the list, and the restore must bring back the empty auction.
TEST_F(AuctionTest, QuietCallsNeverOverrunTheList) {
  save_auction();
  for (int i = 0; i < 200; i++) {
    // Bids rise a step every third call, from 1D at i = 0 to 7NT at i = 99. At i = 102 the level
    // would be 8 and the loop ends, so 102 calls are made.
    int call = i % 3 == 0 ? make_call(1 + (i / 3 + 1) / 5, (i / 3 + 1) % 5) : i % 3 == 1 ? CALL_DOUBLE : CALL_REDOUBLE;
    if (call_level(call) > 7) break;
    ASSERT_EQ(add_call_quiet(call_level(call), call_strain(call)), 1) << i;
    ASSERT_LE(get_last_call_index(), MAX_CALLS - 1);
  }
  restore_auction();
  EXPECT_EQ(get_last_call_index(), -1);
  EXPECT_EQ(get_declarer(), NONE);
}

// In game mode 2 each seat first states its points, from the dealer on. The side with more
// declares, through its stronger hand or the dealer if the two are equal; at 20 against 20 there
// is no declarer and the auction is over.
TEST_F(AuctionTest, MiniBridgeStatements) {
  struct Row { int dealer; int points[4]; int declarer; int complete; };
  const Row rows[] = {
    {NORTH, {12, 8, 10, 10}, NORTH, 0},   // 22 against 18: the dealer
    {NORTH, {8, 8, 12, 10}, SOUTH, 0},    // the dealer's partner has more
    {NORTH, {8, 12, 10, 10}, EAST, 0},    // 18 against 22
    {NORTH, {8, 10, 10, 12}, WEST, 0},
    {EAST, {10, 10, 10, 10}, NONE, 1},
  };
  for (const Row& r : rows) {
    reset_game_state();
    set_game_mode(2);
    start(r.dealer);
    for (int p : r.points) {
      // The points travel as a call code split into level and strain, so they pass through
      // add_call like a bid.
      int code = points_to_call_code(p);
      ASSERT_EQ(add_call(call_level(code), call_strain(code), 0), 1);
    }
    EXPECT_EQ(get_declarer(), r.declarer) << r.points[0];
    EXPECT_EQ(is_bidding_complete(), r.complete);
    // After four statements the last speaker sits just before the dealer.
    EXPECT_EQ(get_last_bidder(), previous_seat(r.dealer));
    if (r.declarer == NONE) continue;
    EXPECT_EQ(get_bidder(), r.declarer);
    // The declarer names the contract alone: this one bid ends the auction, with no passes after
    // it.
    ASSERT_EQ(add_call(3, NOTRUMP, 0), 1);
    EXPECT_EQ(is_bidding_complete(), 1);
    EXPECT_EQ(get_declarer(), r.declarer);
    EXPECT_EQ(get_contract_level(), 3);
  }
  // Junk is refused in mini bridge too.
  reset_game_state();
  set_game_mode(2);
  start(NORTH);
  // 14 * 16 + 8 = 232 is the highest statement accepted; one more is refused.
  EXPECT_EQ(check_call(NORTH, 14, 8, false), 1);   // 232: 40 points
  EXPECT_EQ(check_call(NORTH, 14, 9, false), 0);   // 233
  EXPECT_EQ(check_call(NORTH, 9, 0, false), 0);
  EXPECT_EQ(check_call(NORTH, 1, 12, false), 0);
  EXPECT_EQ(check_call(NORTH, 2, SPADES, false), 1);
}

// A call takes one explanation, with a text and eight words. The indices below follow the calls
// added: 0 to 4 are 1C to 1NT, 5 is 2C and 6 is 2D.
TEST_F(AuctionTest, Explanations) {
  int16_t words[EXPLANATION_WORDS] = {1, 2, 3, 4, 5, 6, 7, 8};
  // Without a call there is nothing to attach the text to.
  EXPECT_EQ(set_call_explanation("no call yet", words, 0), 0);
  std::string text(300, 'a');
  std::string first;
  for (int i = 0; i < 5; i++) {
    ASSERT_EQ(add_call(1 + i / 5, i % 5, 0), 1);
    // The first letter tells the otherwise equal texts apart, A for call 0 to E for call 4.
    text[0] = (char)('A' + i);
    ASSERT_EQ(set_call_explanation(text.c_str(), words, 1), 1);
    EXPECT_EQ(set_call_explanation("again", words, 0), 0);  // the first one stays
  }
  // Five texts were stored with 1 as the last argument; the refused ones passed 0 and add nothing.
  EXPECT_EQ(get_engine_step_count(), 5);
  // Every call keeps its own text, however long the others are.
  for (int i = 0; i < 4; i++) {
    ASSERT_NE(get_call_entry(i), nullptr);
    EXPECT_EQ(std::string(get_call_explanation(i)), std::string(1, (char)('A' + i)) + text.substr(1));
  }
  EXPECT_EQ(std::string(get_call_explanation(4)), "E" + text.substr(1));
  EXPECT_EQ(get_call_entry(4)->words[7], 8);
  EXPECT_EQ(get_call_entry(5), nullptr);
  // A text longer than the buffer is cut, not overrun.
  ASSERT_EQ(add_call(2, CLUBS, 0), 1);
  std::string huge(3000, 'z');
  ASSERT_EQ(set_call_explanation(huge.c_str(), words, 0), 1);
  // 3000 characters come back as 1023.
  EXPECT_EQ(strlen(get_call_explanation(5)), 1023u);
  // Nothing is stored while the auction is saved, nor an empty text.
  ASSERT_EQ(add_call(2, DIAMONDS, 0), 1);
  EXPECT_EQ(set_call_explanation("", words, 0), 0);
  save_auction();
  EXPECT_EQ(set_call_explanation("x", words, 0), 0);
  restore_auction();
  // Both tries on 2D were refused, so its words still hold their start value.
  EXPECT_EQ(get_call_entry(6)->words[0], NONE);
  set_last_call_mark(77);
  EXPECT_EQ(get_call_mark(6), 77);
}

// The texts live out of the record: a save, calls taken back and others
// made meanwhile, and many more texts than the store holds leave every
// call's own text in place.
TEST_F(AuctionTest, ExplanationTextsOutlastSavesUndosAndAFullStore) {
  // A bid rising a step, then a double and a redouble.
  auto call_at = [](int n) {
    // n = 0 is 1D, n = 3 is 1H and n = 27 is 3C; the two numbers after each are its double and
    // redouble, so calls made in order are legal.
    int bid = make_call(1 + (n / 3 + 1) / 5, (n / 3 + 1) % 5);
    return n % 3 == 0 ? bid : n % 3 == 1 ? CALL_DOUBLE : CALL_REDOUBLE;
  };
  // More than 900 characters, with the letter giving the round and the number at the end the call,
  // so a mixed-up text is seen at once.
  auto text_of = [](int n, int round) { return std::string(900, (char)('a' + round % 26)) + std::to_string(n); };
  auto add = [&](int n) { return add_call(call_level(call_at(n)), call_strain(call_at(n)), 0); };
  // Texts of calls taken back lie in the store before the kept ones.
  for (int round = 0; round < 5; round++) {
    ASSERT_EQ(add(0), 1);
    ASSERT_EQ(set_call_explanation(text_of(99, round).c_str(), nullptr, 0), 1);
    undo_last_call();
  }
  for (int n = 0; n < 30; n++) {
    ASSERT_EQ(add(n), 1) << n;
    ASSERT_EQ(set_call_explanation(text_of(n, 0).c_str(), nullptr, 0), 1);
  }
  save_auction();
  // Leaves calls 0 to 19. The quiet 7NT then takes index 20, where a text stood before the undo;
  // it must show none.
  for (int k = 0; k < 10; k++) undo_last_call();
  // 7NT is above any bid made so far, so it is legal at this point.
  ASSERT_EQ(add_call_quiet(7, NOTRUMP), 1);
  EXPECT_EQ(set_call_explanation("while saved", nullptr, 0), 0);
  EXPECT_STREQ(get_call_explanation(20), "");
  restore_auction();
  ASSERT_EQ(get_last_call_index(), 29);
  for (int n = 0; n < 30; n++) EXPECT_EQ(get_call_explanation(n), text_of(n, 0)) << n;
  // The last call taken back and explained anew, far beyond the store's size.
  for (int round = 1; round <= 400; round++) {
    undo_last_call();
    ASSERT_EQ(add(29), 1);
    ASSERT_EQ(set_call_explanation(text_of(29, round).c_str(), nullptr, 0), 1) << round;
  }
  for (int n = 0; n < 29; n++) EXPECT_EQ(get_call_explanation(n), text_of(n, 0)) << n;
  EXPECT_EQ(get_call_explanation(29), text_of(29, 400));
  // A new deal starts with no texts.
  reset_auction();
  ASSERT_EQ(add(0), 1);
  EXPECT_STREQ(get_call_explanation(0), "");
}

// The exclamation mark in the call text sets alert value 1.
TEST_F(AuctionTest, Alerts) {
  ASSERT_TRUE(calls("1C! P"));
  EXPECT_TRUE(is_call_alerted(0));
  EXPECT_FALSE(is_call_alerted(1));
  // The alert value is a set of bits: 8 is bit 3, which is_call_alert_bit3 asks for.
  set_call_alert(1, 8, 0);
  EXPECT_TRUE(is_call_alert_bit3(1));
  set_call_alert(1, 1, 1);  // only alert values 0 and 1 are replaced
  EXPECT_EQ(get_call_alert(1), 8);
  EXPECT_FALSE(is_call_alerted(-1));
  // Counted from the call four before the seat's turn. South's turn is index 2, so offset 3 is
  // index 2 - 4 + 3 = 1, East's pass, and offset 2 is North's 1C.
  EXPECT_EQ(get_round_call_alert(SOUTH, 3), 8);
  EXPECT_EQ(get_round_call_alert(SOUTH, 2), 1);
  EXPECT_EQ(get_round_call_alert(EAST, 0), 0);
}

// bid_jump gives the cheapest bid in a strain, raised by the number of levels asked for;
// is_jump_bid tells whether a recorded bid skipped a cheaper one in its strain.
TEST_F(AuctionTest, JumpsAndCheapestBids) {
  EXPECT_EQ(bid_jump(NORTH, 0, CLUBS, ""), 0x10);
  EXPECT_EQ(bid_jump(NORTH, 1, CLUBS, ""), 0x20);
  EXPECT_EQ(bid_jump(EAST, 0, CLUBS, ""), CALL_PASS);  // no call and not East's turn
  set_log_monitor_sink(capture);
  syserr.clear();
  // Strain 5 can't be bid. The caller's text goes into the log line to tell where the request came
  // from.
  EXPECT_EQ(bid_jump(NORTH, 0, 5, "file a.rce line 3 "), NONE);
  EXPECT_NE(syserr.find("bid_jump : 0 0 5  file a.rce line 3"), std::string::npos) << syserr;
  ASSERT_TRUE(calls("1S"));
  // Over 1S clubs need the two level, while notrump is still free at one.
  EXPECT_EQ(bid_jump(EAST, 0, CLUBS, ""), 0x20);
  EXPECT_EQ(bid_jump(EAST, 0, NOTRUMP, ""), 0x14);
  // Nine levels up from 1NT would pass the top, so the result stops at 7NT.
  EXPECT_EQ(bid_jump(EAST, 9, NOTRUMP, ""), 0x74);
  EXPECT_EQ(get_contract_level(), 1);  // the contract is put back
  start(NORTH);
  ASSERT_TRUE(calls("7S"));
  // No club bid is left over 7S, so the answer is a pass; 7NT still fits.
  EXPECT_EQ(bid_jump(EAST, 0, CLUBS, ""), CALL_PASS);
  EXPECT_EQ(bid_jump(EAST, 0, NOTRUMP, ""), 0x74);

  start(NORTH);
  // 2C passes over 1C and 4S over 3S, so they are jumps. 2NT, 5C and 6C are the lowest bids of
  // their strain at that point.
  ASSERT_TRUE(calls("2C 2NT 4S 5C 6C"));
  EXPECT_EQ(is_jump_bid(0), 1);
  EXPECT_EQ(is_jump_bid(1), 0);
  EXPECT_EQ(is_jump_bid(2), 1);
  EXPECT_EQ(is_jump_bid(3), 0);
  EXPECT_EQ(is_jump_bid(4), 0);
  start(NORTH);
  ASSERT_TRUE(calls("1H 2S"));
  EXPECT_EQ(is_jump_bid(1), 1);
  start(NORTH);
  ASSERT_TRUE(calls("1H 1S"));
  EXPECT_EQ(is_jump_bid(1), 0);
}

// One auction seen from different seats: North's turn is index 4, West's latest turn is index 3.
TEST_F(AuctionTest, RoundQueries) {
  ASSERT_TRUE(calls("P 1H P 2H"));  // North is next, West called last
  // Offset 0 is the call four before the turn: index 0 for North. For West that would be index -1,
  // before the auction, and gives NONE.
  EXPECT_EQ(get_round_call(NORTH, 0), CALL_PASS);
  EXPECT_EQ(get_round_call(NORTH, 1), 0x12);
  EXPECT_EQ(get_round_call(NORTH, 3), 0x22);
  EXPECT_EQ(get_round_call(WEST, 0), NONE);
  EXPECT_EQ(get_round_call(WEST, 2), 0x12);
  EXPECT_EQ(get_partner_call_steps(NORTH, 0), CALL_PASS);
  // West's partner bid 1H. One step on is 1S, three are 2C, and 32 reach 7NT; the 33rd would go
  // past it and gives a pass.
  EXPECT_EQ(get_partner_call_steps(WEST, 1), 0x13);
  EXPECT_EQ(get_partner_call_steps(WEST, 3), 0x20);
  EXPECT_EQ(get_partner_call_steps(WEST, 32), 0x74);
  EXPECT_EQ(get_partner_call_steps(WEST, 33), CALL_PASS);
  EXPECT_EQ(get_level_at_turn(NORTH), 2);
  EXPECT_EQ(get_strain_at_turn(NORTH), HEARTS);
  EXPECT_EQ(get_declarer_at_turn(NORTH), EAST);
  EXPECT_EQ(get_bid_round(NORTH), 2);
  EXPECT_EQ(get_bid_round(WEST), 1);
  // North's opening pass isn't counted here, so the second turn is round 1.
  EXPECT_EQ(get_bid_round_after_passes(NORTH), 1);
  EXPECT_EQ(get_bid_round_after_passes(WEST), 1);
  EXPECT_EQ(has_bid_before_partner(WEST), 0);
  EXPECT_EQ(has_bid_before_partner(NORTH), 0);
  EXPECT_EQ(has_side_only_passed(NORTH), 1);
  EXPECT_EQ(has_side_only_passed(WEST), 0);
  // The offset names the call as in get_round_call: 1 is East's 1H, which opened, 3 is West's
  // raise.
  EXPECT_EQ(is_opener(NORTH, 1), 1);
  EXPECT_EQ(is_opener(NORTH, 3), 0);
  EXPECT_EQ(has_seat_bid_since(NORTH, 3, 2, false), 1);
  EXPECT_EQ(has_seat_bid_since(NORTH, 3, 4, false), 0);
  EXPECT_EQ(is_first_to_name_strain(NORTH, 3, 0x22), 0);  // partner East bid hearts first
  EXPECT_EQ(is_first_to_name_strain(NORTH, 1, 0x32), 1);
  EXPECT_EQ(is_first_to_name_strain(NORTH, 1, CALL_DOUBLE), 0);

  // Strain 8 in a pattern stands for either major: 0x18 matches 1H and 0x28 matches 2H. 0x19
  // doesn't match 1H.
  const int majors[] = {0x18, 0x28};
  const int hearts[] = {0x12, 7, 0x22};
  const int minor[] = {0x19};
  EXPECT_EQ(match_call_sequence(NORTH, 2, majors, false, true, true), 1);
  EXPECT_EQ(match_call_sequence(NORTH, 3, hearts, true, false, true), 1);
  // The last flag asks that the pattern reach the end of the calls. Two entries leave West's 2H
  // over, so they match only without it.
  EXPECT_EQ(match_call_sequence(NORTH, 2, hearts, true, false, false), 1);
  EXPECT_EQ(match_call_sequence(NORTH, 2, hearts, true, false, true), 0);
  EXPECT_EQ(match_call_sequence(NORTH, 1, minor, false, true, false), 0);
  EXPECT_EQ(match_call_sequence(NORTH, 2, majors, false, false, false), 0);  // own side only passed
}

// The values of a result are declarer, strain, level, double state and tricks taken. The first
// argument picks the form of the text.
TEST_F(AuctionTest, ContractTexts) {
  ContractResult made = {SOUTH, SPADES, 4, 2, 11};
  EXPECT_STREQ(format_contract_text(1, &made), "4s  x  South    ");
  // 4S needs 10 tricks, so 11 give +1. Below, 2H needs 8 and 5 were taken, which gives -3.
  EXPECT_STREQ(format_contract_text(2, &made), "4s  x  South    +1");
  EXPECT_STREQ(format_contract_text(5, &made), "S 4 \\sS  x +1");
  ContractResult exact = {WEST, NOTRUMP, 3, 1, 9};
  EXPECT_STREQ(format_contract_text(2, &exact), "3nt   West      =");
  ContractResult down = {EAST, HEARTS, 2, 4, 5};
  EXPECT_STREQ(format_contract_text(2, &down), "2h  xx East     -3");
  // More tricks than a deal has can't be counted against the contract and show as a question mark.
  ContractResult odd = {NORTH, CLUBS, 1, 1, 30};
  EXPECT_STREQ(format_contract_text(2, &odd), "1c    North     ?");
  // With no declarer each form falls back on a fixed text of its own.
  ContractResult none = {NONE, NONE, 0, 1, 0};
  EXPECT_STREQ(format_contract_text(5, &none), get_fixed_text(62));
  EXPECT_STREQ(format_contract_text(3, &none), get_fixed_text(60));
  EXPECT_STREQ(format_contract_text(1, &none), get_fixed_text(61));
  std::string sentence = format_contract_text(3, &exact);
  EXPECT_EQ(sentence, std::string("West ") + get_fixed_text(67) + " \x0c\n" + get_fixed_text(68) + ".");
  // This form gives the number of tricks down in words' company, 3 here, and spells the double
  // state out.
  std::string set = format_contract_text(6, &down);
  EXPECT_EQ(set, std::string("East ") + get_fixed_text(73) + "\n3 " + get_fixed_text(76) + " \n" +
                     get_fixed_text(78) + " \x0credoubled");
}

}  // namespace
