/*
 * Drives the card table through a fixed, known deal and compares hands, turn, trick state and suit
 * views with values worked out by hand. The fixture leaves North on lead against 1NT by West, and
 * the tests start from that position. Play follows one cycle: play_card for the seat to play,
 * close_trick once four cards are down, then advance_trick_turn to pick the next seat. Undo runs
 * the other way, restore_card_undo first and undo_trick after it. Refused calls are checked by
 * return value and also through the collected error lines or message box ids.
 */
#include "tests/core/core_fixture.h"

namespace {

// Cards of the known deal used below (rank index 0 = two).
const int NORTH_SJ = card_code(9, SPADES);
const int NORTH_CA = card_code(12, CLUBS);
const int EAST_S4 = card_code(2, SPADES);
const int EAST_HK = card_code(11, HEARTS);
const int EAST_C3 = card_code(1, CLUBS);
const int SOUTH_S5 = card_code(3, SPADES);
const int WEST_SA = card_code(12, SPADES);

class CardTableTest : public CoreTest {
 protected:
  void SetUp() override {
    // Must run first: the tests expect the known deal to be on the table already.
    CoreTest::SetUp();
    set_declarer(WEST);
    // Without trumps the highest card of the suit led wins, which the expected winners rely on.
    set_contract_strain(NOTRUMP);
    set_contract_level(1);
    set_first_leader(NORTH);
    // Puts North on turn, so that a test can call play_card straight away.
    advance_trick_turn(false);
  }
};

TEST_F(CardTableTest, KnownDealIsComplete) {
  EXPECT_TRUE(are_hands_complete());
  for (int s = 0; s < 4; s++) {
    int total = 0;
    for (int suit = 0; suit < 4; suit++) total += get_suit_length(s, suit);
    EXPECT_EQ(total, 13);
  }
  EXPECT_EQ(get_card_owner(NORTH_SJ), NORTH);
  EXPECT_EQ(count_aces_of_seat(NORTH), 1);
  EXPECT_EQ(count_honours_of_seat(NORTH, CLUBS), 2);  // T and A
  EXPECT_EQ(get_longest_suit(NORTH), CLUBS);
  // Equal lengths: the higher suit.
  put_card_in_hand(EAST, card_code(0, CLUBS), false);
  // Without the two of clubs North is 3-3-3-3, down from four clubs, so only the tie rule decides.
  EXPECT_EQ(get_longest_suit(NORTH), SPADES);
}

TEST_F(CardTableTest, PlayRefusals) {
  struct Case {
    int card;
    const char* log;
  } cases[] = {
      {52, "INV_CARD (52) played"},
      {-1, "INV_CARD (-1) played"},
      {255, "INV_CARD (255) played"},
      {EAST_S4, "not in hand of N"},  // another seat's card
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that a message left by an earlier one cannot satisfy the check.
    error_lines.clear();
    EXPECT_EQ(play_card(c.card, false), 0);
    EXPECT_TRUE(has_error(c.log)) << c.log;
  }
  // An invalid code reads as 'P', the same status as a played card, so status alone cannot tell
  // the two apart.
  EXPECT_EQ(get_card_status(52), 'P');
  EXPECT_TRUE(has_error("card_status inv (52)"));
  EXPECT_EQ(get_card_status(-3), 'P');
  EXPECT_EQ(get_card_owner(-3), NONE);
  // Nothing changed: North still has to lead.
  EXPECT_EQ(get_seat_to_play(), NORTH);
  EXPECT_EQ(get_trick_position(), 0);
}

TEST_F(CardTableTest, FollowSuitAndShowingOut) {
  ASSERT_EQ(play_card(NORTH_SJ, false), 1);
  advance_trick_turn(false);
  // East holds spades: a heart is refused with the follow-suit message.
  error_lines.clear();
  EXPECT_EQ(play_card(EAST_HK, false), 0);
  EXPECT_TRUE(has_error("not allowed: lead suit"));
  // The refused heart stays in hand, and East can still play a spade without another advance.
  EXPECT_EQ(get_card_status(EAST_HK), 'H');
  ASSERT_EQ(play_card(EAST_S4, false), 1);
  advance_trick_turn(false);
  ASSERT_EQ(play_card(SOUTH_S5, false), 1);
  advance_trick_turn(false);
  ASSERT_EQ(play_card(WEST_SA, false), 1);
  EXPECT_TRUE(is_trick_complete());
  EXPECT_EQ(get_trick_winner(0, nullptr), WEST);
  // Closing turns the four cards to 'T'; the advance after it gives the lead to the winner, West.
  close_trick();
  for (int c : {NORTH_SJ, EAST_S4, SOUTH_S5, WEST_SA}) EXPECT_EQ(get_card_status(c), 'T');
  advance_trick_turn(false);
  EXPECT_EQ(get_seat_to_play(), WEST);
  // Four spades fell in this trick, but the count is per seat and North played one.
  EXPECT_EQ(count_suit_played(NORTH, SPADES), 1);
}

TEST_F(CardTableTest, LegalityTableAfterSpadeLead) {
  ASSERT_EQ(play_card(NORTH_SJ, false), 1);
  advance_trick_turn(false);
  // East to play: only East's three spades are legal.
  std::vector<int> codes = {-100, -1, 52, 63, 64, 255, 1000};
  for (int c = 0; c < 52; c++) codes.push_back(c);
  int legal = 0;
  for (int c : codes) {
    // is_card_code comes first, so the owner and suit lookups see valid codes only.
    bool expected = is_card_code(c) && known_owner(c) == EAST && card_suit(c) == SPADES;
    error_lines.clear();
    int played = play_card(c, false);
    EXPECT_EQ(played, expected ? 1 : 0) << c;
    if (!expected) {
      EXPECT_FALSE(error_lines.empty()) << c;
      continue;
    }
    legal++;
    EXPECT_EQ(get_current_trick_card(EAST), c);
    // Back to the lead and the same position again.
    ASSERT_TRUE(restore_card_undo());
    // The undo goes back to before the lead, so the jack has to be led again before the next code
    // is tried.
    undo_trick();
    ASSERT_EQ(play_card(NORTH_SJ, false), 1);
    advance_trick_turn(false);
  }
  EXPECT_EQ(legal, 3);
}

TEST_F(CardTableTest, ShowOutClearsHoldingFlags) {
  // Take East's spades away so that East shows out on a spade lead.
  for (int r = 0; r < 13; r++)
    if (get_card_owner(card_code(r, SPADES)) == EAST) put_card_in_hand(NORTH, card_code(r, SPADES), false);
  ASSERT_EQ(play_card(NORTH_SJ, false), 1);
  advance_trick_turn(false);
  // The same heart is refused while East holds spades; with none left it is accepted.
  ASSERT_EQ(play_card(EAST_HK, false), 1);
  EXPECT_TRUE(is_seat_void(EAST, SPADES));
  EXPECT_EQ(count_suit_in_hands(EAST, SPADES, true), 0);
  for (int r = 0; r < 13; r++) EXPECT_EQ(get_card_entry(card_code(r, SPADES))->hold[EAST], 0);
}

TEST_F(CardTableTest, UndoCopiesReachEveryTrick) {
  for (int i = 0; i < 52; i++) {
    int seat = get_seat_to_play();
    ASSERT_EQ(play_card(pick_default_card(seat), false), 1);
    // The full trick is closed before the turn advances.
    if (is_trick_complete()) close_trick();
    advance_trick_turn(false);
  }
  for (int t = 12; t >= 0; t--) {
    ASSERT_TRUE(restore_card_undo());
    undo_trick();
    // The first pass goes from 13 finished tricks back to the start of trick 12, with 48 cards
    // played; the last reaches trick 0 with none.
    EXPECT_EQ(get_trick_number(), t);
    int played = 0;
    for (int c = 0; c < 52; c++)
      if (get_card_status(c) != 'H') played++;
    EXPECT_EQ(played, 4 * t);
  }
  // Thirteen restores use up the copies, so a fourteenth fails.
  EXPECT_FALSE(restore_card_undo());
}

TEST_F(CardTableTest, ForcedAndDefaultCards) {
  // Leading: the highest card of the longest suit.
  EXPECT_EQ(pick_default_card(NORTH), NORTH_CA);
  int card;
  EXPECT_FALSE(find_forced_card(NORTH, &card));  // leading: nothing forced
  ASSERT_EQ(play_card(NORTH_CA, false), 1);
  advance_trick_turn(false);
  EXPECT_FALSE(find_forced_card(EAST, &card));  // three clubs
  EXPECT_EQ(pick_default_card(EAST), EAST_C3);  // lowest of the suit led
  // A singleton of the suit led is forced.
  for (int r : {5, 9}) put_card_in_hand(WEST, card_code(r, CLUBS), false);  // East's 7 and J
  EXPECT_TRUE(find_forced_card(EAST, &card));
  EXPECT_EQ(card, EAST_C3);
}

TEST_F(CardTableTest, LastTrickCardsAreForced) {
  // 48 cards are twelve tricks, which leaves each seat one card.
  for (int i = 0; i < 48; i++) {
    ASSERT_EQ(play_card(pick_default_card(get_seat_to_play()), false), 1);
    if (is_trick_complete()) close_trick();
    advance_trick_turn(false);
  }
  ASSERT_EQ(get_trick_number(), 12);
  for (int i = 0; i < 4; i++) {
    int seat = get_seat_to_play(), card;
    // With a single card left even the leader is forced, unlike at the first lead.
    ASSERT_TRUE(find_forced_card(seat, &card)) << seat;
    EXPECT_EQ(get_card_owner(card), seat);
    EXPECT_EQ(get_card_status(card), 'H');
    ASSERT_EQ(play_card(card, false), 1);
    advance_trick_turn(false);
  }
  // No close_trick here: advancing past the fourth card is enough to raise the trick number to 13.
  EXPECT_EQ(get_trick_number(), 13);
  EXPECT_EQ(count_tricks_left(), 0);
}

TEST_F(CardTableTest, PlacingCardsReportsConflicts) {
  std::vector<std::string> reports;
  static std::vector<std::string>* sink;
  // The lambda captures nothing, so it reaches the local vector through this static pointer, which
  // must be set before a message box is asked for.
  sink = &reports;
  window_hooks.ask_message_box = [](int, int, int id, const char*) {
    sink->push_back(std::to_string(id));
    return true;
  };
  EXPECT_FALSE(give_card_to_seat(NORTH, NORTH_SJ));
  EXPECT_FALSE(give_card_to_seat(SOUTH, NORTH_SJ));
  EXPECT_EQ(put_card_in_hand(SOUTH, NORTH_SJ, true), 0);
  EXPECT_FALSE(give_card_to_seat(SOUTH, 60));
  // Four calls were refused but only three ids arrived, so one refusal comes without a message
  // box.
  EXPECT_EQ(reports, (std::vector<std::string>{"97", "98", "98"}));
  reset_cards(false, NORTH);
  EXPECT_EQ(get_card_owner(NORTH_SJ), NONE);
  EXPECT_EQ(check_hand(NORTH, true), 0);
  EXPECT_EQ(reports.back(), "99");
  // The jack has no owner after the reset, so the call refused above now succeeds.
  EXPECT_TRUE(give_card_to_seat(SOUTH, NORTH_SJ));
  // The result is not the number of undealt cards, which is 12: 39 cards in three hands plus the
  // jack make 40, and 10 matches 40 / 4.
  EXPECT_EQ(mark_undealt_cards(), 10);  // 40 cards dealt
  EXPECT_EQ(get_card_status(card_code(0, CLUBS)), 'P');  // was North's
}

TEST_F(CardTableTest, SuitViewsBeforeAndAfterPlay) {
  ASSERT_EQ(play_card(NORTH_SJ, false), 1);
  advance_trick_turn(false);
  int view[13];  // ace first: index 12 - rank
  // The length still counts the played jack, found at index 12 - 9 = 3.
  EXPECT_EQ(get_suit_view(HOOK_TRICK_CURRENT, NORTH, SPADES, view), 3);
  EXPECT_EQ(view[3], 'P');  // the jack, played
  EXPECT_EQ(get_suit_view(-1, NORTH, SPADES, view), 3);
  EXPECT_EQ(view[3], 'H');  // before the first trick
  EXPECT_EQ(view[0], 'N');  // West's ace is not visible to North
  EXPECT_EQ(get_suit_view(HOOK_TRICK_CURRENT, SOUTH, HEARTS, view), 4);
  EXPECT_EQ(view[12], 'H');  // South's two of hearts
  // A suit number outside 0 to 3 gives length 0.
  EXPECT_EQ(get_suit_view(HOOK_TRICK_CURRENT, SOUTH, 7, view), 0);
}

}  // namespace
