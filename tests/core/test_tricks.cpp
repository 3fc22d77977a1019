/*
 * Exercises the trick record from the opening lead to a hand that is played out, claimed or taken
 * back, and then the matching of card and call sequences against it. Cards are either put straight
 * into the record, which needs no legal deal, or played through the card table, where a full trick
 * is closed before the turn moves on. Both ways work on shared state, so declarer, strain and
 * first leader are set before the first card. Tricks and positions count from 0, and clear_tricks
 * separates several hands within one test.
 */
#include "tests/core/core_fixture.h"

namespace {

const int TWO = 0, THREE = 1, ACE = 12;

class TricksTest : public CoreTest {
 protected:
  // Puts the cards into the trick record alone, one after the other.
  void put(std::initializer_list<int> cards) {
    // The turn advances after each card so that the next one falls to the next seat. Since owners
    // are not consulted, a test can choose any four cards.
    for (int c : cards) {
      put_card_in_trick(c, false);
      advance_trick_turn(false);
    }
  }
  // Plays the card through the card table like the game controller.
  void play(int card) {
    // A failed ASSERT leaves only this helper, not the calling test, which goes on with its next
    // statement.
    ASSERT_EQ(play_card(card, false), 1) << get_card_text(card);
    // The check comes before the advance, which moves on to the next, still empty trick once four
    // cards lie.
    if (is_trick_complete()) close_trick();
    advance_trick_turn(false);
  }
  // The lowest card the seat may play now.
  int lowest_playable(int seat) {
    // When not leading, a seat that holds the suit led must follow with its lowest rank. Otherwise
    // the first held card by code is taken, which need not be the lowest rank of the hand. Status
    // 'H' excludes cards already played; NONE means the hand is empty.
    int suit = get_lead_suit();
    if (get_trick_position() != 0 && count_suit_in_hands(seat, suit, false) > 0) {
      for (int r = 0; r < 13; r++)
        if (get_card_owner(card_code(r, suit)) == seat && get_card_status(card_code(r, suit)) == 'H')
          return card_code(r, suit);
    }
    for (int c = 0; c < 52; c++)
      if (get_card_owner(c) == seat && get_card_status(c) == 'H') return c;
    return NONE;
  }
  void play_lowest(int n) {
    // The seat is asked for again before each card, because the winner of a trick leads the next
    // one.
    for (int i = 0; i < n; i++) play(lowest_playable(get_seat_to_play()));
  }
  void start_play(int declarer, int strain) {
    set_declarer(declarer);
    set_contract_strain(strain);
    set_contract_level(1);
    // The seat after the declarer leads. This has to be set before the advance, which puts that
    // leader on turn.
    set_first_leader(next_seat(declarer));
    advance_trick_turn(false);
  }
};

TEST_F(TricksTest, WinnerOfTrickByTrumpAndSuitLed) {
  struct Case {
    int strain;
    int winner;
  } cases[] = {{SPADES, EAST}, {NOTRUMP, NORTH}, {CLUBS, NORTH}};
  for (const Case& c : cases) {
    clear_tricks();
    start_play(SOUTH, c.strain);  // West leads
    // From West round the table: heart two, heart ace, spade two, heart three. With spades as
    // trumps East's two wins; in notrump and in clubs the spade is a mere discard and North's ace
    // wins.
    put({card_code(TWO, HEARTS), card_code(ACE, HEARTS), card_code(TWO, SPADES),
         card_code(THREE, HEARTS)});
    int card;
    EXPECT_EQ(get_trick_winner(0, &card), c.winner) << c.strain;
    // A side-suit discard never wins, however high.
    EXPECT_EQ(card_beats_with_trump(card_code(TWO, HEARTS), card_code(ACE, DIAMONDS), c.strain), 0);
  }
}

TEST_F(TricksTest, CountsDuringAndAfterThePlay) {
  start_play(SOUTH, NOTRUMP);
  EXPECT_EQ(count_tricks_left(), 13);
  EXPECT_EQ(get_trick_number(), 0);
  play_lowest(3);
  // Three cards of trick 0: the trick counts for its current winner.
  int winner = get_trick_winner(0, nullptr);
  EXPECT_EQ(count_declarer_tricks() + count_defender_tricks(), 1);
  EXPECT_EQ(count_declarer_tricks(), side_of(winner) == side_of(SOUTH) ? 1 : 0);
  // 3 + 49 makes all 52 cards. The trick number then stands at 13, one past the last trick.
  play_lowest(49);
  EXPECT_EQ(get_trick_number(), 13);
  EXPECT_EQ(count_tricks_left(), 0);
  EXPECT_EQ(count_declarer_tricks() + count_defender_tricks(), 13);
  EXPECT_TRUE(are_hands_complete());
  for (int c = 0; c < 52; c++) EXPECT_EQ(get_card_status(c), 'T');
}

TEST_F(TricksTest, UndoReturnsToStartOfTrick) {
  start_play(SOUTH, NOTRUMP);
  play_lowest(4 * 5);  // lead of trick 5 due
  ASSERT_EQ(get_trick_number(), 5);
  // Twenty cards fill tricks 0 to 4 and trick 5 has no card yet, so undoing takes back trick 4 as
  // a whole. Its leader is noted first, since that seat must be on turn again.
  int leader4 = get_trick_record(4)->leader;
  undo_trick();
  EXPECT_EQ(get_trick_number(), 4);
  EXPECT_EQ(get_trick_position(), 0);
  EXPECT_EQ(get_seat_to_play(), leader4);
  for (int s = 0; s < 4; s++) EXPECT_EQ(get_trick_record(4)->card[s], NONE);
  // In the middle of a trick only that trick goes back.
  play_lowest(2);
  undo_trick();
  EXPECT_EQ(get_trick_number(), 4);
  EXPECT_EQ(get_seat_to_play(), leader4);
  // The leader already noted for the following trick must be gone too, not just the cards.
  EXPECT_EQ(get_trick_record(5)->leader, NONE);
}

TEST_F(TricksTest, ClaimFillsRemainingTricks) {
  start_play(SOUTH, NOTRUMP);
  play_lowest(4 * 8);  // 5 tricks left, lead due
  int before = count_declarer_tricks();
  claim_remaining_tricks(3);
  // A claim stops at the last trick, number 12, whereas playing the cards out ends at 13.
  EXPECT_EQ(get_trick_number(), 12);
  EXPECT_EQ(count_declarer_tricks(), before + 3);
  EXPECT_EQ(count_defender_tricks(), 13 - before - 3);
  int lho = 0;
  // Of the 5 open tricks declarer claims 3; the other 2 are booked to West, the seat on declarer's
  // left.
  for (int t = 8; t < 13; t++)
    if (get_trick_record(t)->winner == WEST) lho++;
  EXPECT_EQ(lho, 2);
  for (int c = 0; c < 52; c++) EXPECT_EQ(get_card_status(c), 'T');
  // A negative claim counts as 0.
  clear_tricks();
  start_play(SOUTH, NOTRUMP);
  // With 0 tricks claimed from the start, all 13 go to the defenders.
  claim_remaining_tricks(-4);
  EXPECT_EQ(count_declarer_tricks(), 0);
  EXPECT_EQ(count_defender_tricks(), 13);
}

// Tricks set up without a leader (a result entered for a shown deal): the
// claim looks at no seat's card.
TEST_F(TricksTest, ClaimWithNoOneOnTurn) {
  start_play(SOUTH, NOTRUMP);
  // Four tricks are gone, two of them declarer's, and no seat is on turn. Claiming 6 of the
  // remaining 9 gives declarer 2 + 6 = 8 and the defenders 2 + 3 = 5.
  preset_tricks(4, 2, NONE);
  ASSERT_EQ(get_seat_to_play(), NONE);
  claim_remaining_tricks(6);
  EXPECT_EQ(count_declarer_tricks(), 8);
  EXPECT_EQ(count_defender_tricks(), 5);
}

TEST_F(TricksTest, OpenTrickIsWithdrawnWithoutTrace) {
  start_play(SOUTH, NOTRUMP);
  play_lowest(3);
  play(lowest_playable(get_seat_to_play()));  // trick 0 complete, trick 1 open
  ASSERT_EQ(get_trick_number(), 1);
  // Trick 1 has no card yet, so this takes back trick 0, which can then be rebuilt up to its last
  // card.
  undo_trick();
  play_lowest(3);
  // Using play() here would advance to trick 1. The test needs trick 0 full but still current.
  put_card_in_trick(lowest_playable(get_seat_to_play()), false);  // complete, not advanced
  int seat = get_seat_to_play();
  // With true, trick 1 is opened with West on turn; with false it is withdrawn, and the trick
  // number, the seat on turn and the full trick 0 must be as before.
  open_trick(WEST, true);
  EXPECT_EQ(get_trick_number(), 1);
  EXPECT_EQ(get_seat_to_play(), WEST);
  open_trick(WEST, false);
  EXPECT_EQ(get_trick_number(), 0);
  EXPECT_EQ(get_seat_to_play(), seat);
  EXPECT_TRUE(is_trick_complete());
  EXPECT_EQ(get_trick_record(1)->leader, NONE);
}

TEST_F(TricksTest, PresetPositionAndLastDeclarerLead) {
  set_declarer(SOUTH);
  // Four tricks are over, three won by declarer, which leaves 4 - 3 = 1 for the defenders.
  preset_tricks(4, 3, NORTH);
  EXPECT_EQ(get_trick_number(), 4);
  EXPECT_EQ(get_seat_to_play(), NORTH);
  EXPECT_EQ(count_declarer_tricks_before(), 3);
  EXPECT_EQ(count_defender_tricks_in(4), 1);

  clear_tricks();
  start_play(SOUTH, NOTRUMP);
  int card, leader;
  uint8_t suits[4];
  find_last_declarer_lead(&card, &leader, suits);
  EXPECT_EQ(card, NONE);
  EXPECT_EQ(leader, NONE);
  play_lowest(4 * 6);
  find_last_declarer_lead(&card, &leader, suits);
  // Which side led during the six tricks depends on the cards, so the details are checked only if
  // declarer's side had the lead at least once.
  if (leader != NONE) {
    EXPECT_EQ(side_of(leader), side_of(SOUTH));
    EXPECT_EQ(get_card_owner(card), leader);
    EXPECT_EQ(suits[card_suit(card)], 1);
  }
}

TEST_F(TricksTest, CardSequencePatterns) {
  EXPECT_EQ(match_card_sequence(nullptr, 0, false, true), 0);  // no trick begun
  start_play(SOUTH, NOTRUMP);
  int first = lowest_playable(WEST);
  play(first);
  // A pattern holds a suit and the lowest and highest rank allowed. Suit 4 accepts any suit, and
  // equal bounds pin down a single card.
  CardPattern any = {4, 0, 12};
  CardPattern exact = {static_cast<int16_t>(card_suit(first)), static_cast<uint8_t>(card_rank(first)),
                       static_cast<uint8_t>(card_rank(first))};
  // The mask wraps suit 3 round to 0, so this is a valid suit that differs from the one played.
  CardPattern wrong = {static_cast<int16_t>((card_suit(first) + 1) & 3), 0, 12};
  EXPECT_EQ(match_card_sequence(&exact, 1, true, true), 1);
  EXPECT_EQ(match_card_sequence(&wrong, 1, true, true), 0);
  EXPECT_EQ(match_card_sequence(&any, 1, false, false), 1);
  CardPattern two[] = {any, any};
  EXPECT_EQ(match_card_sequence(two, 2, true, true), 0);  // count differs
}

TEST_F(TricksTest, BidSequenceComparison) {
  add_call(1, SPADES, 0);
  add_call(0, CALL_PASS, 0);
  int same[] = {make_call(1, SPADES), CALL_PASS};
  int other[] = {make_call(1, HEARTS), CALL_PASS};
  EXPECT_EQ(is_bid_seq(2, same), 1);
  EXPECT_EQ(is_bid_seq(2, other), 0);
  // The first call is right, but the whole auction has to match, not just its beginning.
  EXPECT_EQ(is_bid_seq(1, same), 0);
}

}  // namespace
