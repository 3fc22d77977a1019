// Whole deals through the game driver with all four seats played by the
// real play engine over the real search, with its opening lead and
// plausibility rules: random deals, a simple auction, every card legal,
// every deal scored.
#include <random>

#include "bidding/config_services.h"
#include "bidding/engine_start.h"
#include "core/pools.h"
#include "game/engine_calls.h"
#include "game/player_messages.h"
#include "play/config_services.h"
#include "play/play_context.h"
#include "tests/game/game_fixture.h"

namespace {

int points(int seat) {
  int p = 0;
  for (int c = 0; c < 52; c++)
    if (get_card_owner(c) == seat && card_rank(c) >= 9) p += card_rank(c) - 8;
  return p;
}

int side_length(int seat, int suit) { return get_suit_length(seat, suit) + get_suit_length(partner_of(seat), suit); }

// The first seat with 12 points names the partnership's contract: the level
// by the side's points, the longest joint suit of eight or more, else notrump.
void contract_call(int seat) {
  bool opened = false;
  for (int i = 0; i <= get_last_call_index(); i++) opened |= (get_call(i) & 15) < 5;
  if (!opened && points(seat) >= 12) {
    int p = points(seat) + points(partner_of(seat));
    int strain = NOTRUMP, longest = 7;
    for (int suit = 0; suit < 4; suit++)
      if (side_length(seat, suit) > longest) longest = side_length(seat, suit), strain = suit;
    int level = p >= 33 ? 6 : p >= 26 ? (strain == NOTRUMP ? 3 : 4) : p >= 23 ? 2 : 1;
    if (add_call(level, strain, 0)) return;
  }
  add_call(0, CALL_PASS, 0);
}

void random_deal(std::mt19937& rng) {
  int cards[52];
  for (int i = 0; i < 52; i++) cards[i] = i;
  std::shuffle(cards, cards + 52, rng);
  for (int i = 0; i < 52; i++) put_card_in_hand(i % 4, cards[i], true);
  for (int s = 0; s < 4; s++) check_hand(s, true);
}

class WholeDealTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The real card play, the call choice stays a stand-in.
    reset_engine_calls();
    use_fake_call_choice();
    fake_choose_call = contract_call;
    fake_choose_card = nullptr;
    // The fewest deals per card and the shallowest search.
    const play_strength fast = {15, 1, 0, 0, 1, 0};
    for (int side = 0; side < 2; side++) set_play_strength(side, &fast, 'P');
    make_all_seats_computer();
    // The bidding engine keeps the knowledge the opening lead reads.
    install.install_sample_rules();
    ASSERT_EQ(start_bidding_engine(), 1) << get_bidding_engine_error();
  }
  void TearDown() override {
    stop_bidding_engine();
    // The element pools the engine built (the search's tables live there too).
    reset_pool_state();
    GameTest::TearDown();
  }
};

// The hint for the seat on turn, a human's for the time of the question and
// asked of the engine as the Hint button asks it, is a card of its hand that
// it may play.
void expect_legal_hint(int seat, int deal) {
  set_proposed_card(255);
  set_player_type(seat, KIND_HUMAN, 'T');
  adv_player_msg(seat, MSG_PROPOSE_CARD, "S");
  set_player_type(seat, KIND_COMPUTER, 'T');
  int card = get_proposed_card();
  ASSERT_TRUE(is_card_code(card)) << "deal " << deal;
  EXPECT_EQ(get_card_owner(card), seat);
  EXPECT_EQ(get_card_status(card), 'H');
  int led = get_current_trick_card(get_trick_leader());
  if (is_card_code(led) && card_suit(card) != card_suit(led))
    EXPECT_EQ(count_suit_in_hands(seat, card_suit(led), false), 0)
        << "deal " << deal << ": hint " << get_card_text(card) << " on " << get_card_text(led);
}

// Deals played from a seed; every deal that is bid is played out and scored.
// Given a count of hints, one is asked before every card and counted.
void play_random_deals(int deals, unsigned seed, int* hints = nullptr) {
  std::mt19937 rng(seed);
  int played = 0;
  for (int d = 0; d < deals; d++) {
    reset_deal(true, true, false);
    random_deal(rng);
    set_gstat(GSTAT_DEAL_SHOWN);
    enter_gstat(GSTAT_AUCTION);
    while (!is_bidding_complete()) {
      int seat = get_bidder();
      ASSERT_EQ(send_player_msg(seat, 21, ""), 'Y');
      for (int s = 1; s < 4; s++) send_player_msg((seat + s) & 3, 24, "S");
    }
    end_bidding(get_declarer() <= 3 ? 'Y' : 'N');
    if (get_gstat() != GSTAT_LEAD_DUE) continue;
    played++;
    // The first deal played is traced: the lead and the plausibility stages.
    if (played == 1) set_log_channel_flags(LOG_PLAY_CHECK, 1, true, false, false);
    advance_trick_turn(false);
    for (int k = 0; k < 52; k++) {
      int seat = get_seat_to_play();
      if (hints) {
        expect_legal_hint(seat, d);
        ++*hints;
      }
      bool first = get_trick_number() == 0 && get_trick_position() == 0;
      int held = count_suit_in_hands(seat, 0, false) + count_suit_in_hands(seat, 1, false) +
                 count_suit_in_hands(seat, 2, false) + count_suit_in_hands(seat, 3, false);
      send_player_msg(seat, 41, "");
      // The card went out of the hand into the trick.
      int card = get_current_trick_card(seat);
      ASSERT_TRUE(is_card_code(card)) << "deal " << d << " card " << k << " of " << seat_letter(seat);
      ASSERT_EQ(count_suit_in_hands(seat, 0, false) + count_suit_in_hands(seat, 1, false) +
                    count_suit_in_hands(seat, 2, false) + count_suit_in_hands(seat, 3, false),
                held - 1);
      int led = get_current_trick_card(get_trick_leader());
      if (card != led) {
        EXPECT_TRUE(card_suit(card) == card_suit(led) || count_suit_in_hands(seat, card_suit(led), false) == 0);
      }
      if (first) {
        ASSERT_TRUE(start_card_play());
      }
      for (int s = 0; s < 4; s++)
        if (s != get_dummy()) send_player_msg(s, 43, "");
      if (is_trick_complete()) close_trick();
      if (get_trick_number() < 12 || !is_trick_complete()) advance_trick_turn(false);
    }
    end_play();
    ASSERT_EQ(get_gstat(), GSTAT_OVER);
    EXPECT_EQ(count_declarer_tricks() + count_defender_tricks(), 13);
    if (played == 1) {
      EXPECT_TRUE(has_error(": attacks with"));
      EXPECT_FALSE(has_error("make_attack error"));
      EXPECT_TRUE(has_error("--- first plausis ---"));
      EXPECT_TRUE(has_error("--- adding plausis for suit ---"));
      set_log_channel_flags(LOG_PLAY_CHECK, 0, false, false, false);
      error_lines.clear();
    }
  }
  EXPECT_GT(played, deals / 2);
  EXPECT_FALSE(is_match_table_empty());
  EXPECT_FALSE(has_error("no possible card"));
}

#if defined(__SANITIZE_ADDRESS__)
const int kDeals = 4;
#else
const int kDeals = 100;
#endif

// The hidden hands are generated and weighed for every card.
TEST_F(WholeDealTest, ComputerSeatsPlayRandomDealsToTheScore) { play_random_deals(kDeals, 7); }

// A thousand positions and more: every hint follows suit when it must.
TEST_F(WholeDealTest, HintIsALegalCardInEveryPosition) {
  int hints = 0;
  play_random_deals(kDeals / 4, 11, &hints);
  EXPECT_GE(hints, kDeals == 100 ? 1000 : 1);
}

}  // namespace
