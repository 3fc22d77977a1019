// The card places of the card entry windows and the cards and checks of the
// hand entry, without windows.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "biddingui/card_entry_layout.h"
#include "biddingui/hand_entry_rules.h"
#include "core/letters.h"
#include "core/types.h"

namespace {

enum { C = 0, D = 1, H = 2, S = 3 };

// Every shape up to the 28 places, each seat: ids inside the places, none twice.
TEST(CardEntryLayout, EveryShapeGetsUniqueIds) {
  int shapes = 0;
  for (int seat = 0; seat < 4; seat++)
    for (int s = 0; s <= 13; s++)
      for (int h = 0; h <= 13; h++)
        for (int d = 0; d <= 13; d++)
          for (int c = 0; c <= 13; c++) {
            int n[4] = {c, d, h, s}, base[4];
            bool buttons = card_entry_bases(seat, n, base);
            ASSERT_EQ(buttons, s + h + d + c <= 28);
            if (!buttons) continue;
            shapes++;
            std::set<int> ids;
            for (int suit = 0; suit < 4; suit++)
              for (int i = 0; i < n[suit]; i++) {
                int id = base[suit] + i;
                ASSERT_GE(id, CARD_ENTRY_FIRST_ID);
                ASSERT_LE(id, CARD_ENTRY_LAST_ID);
                ASSERT_TRUE(ids.insert(id).second) << "seat " << seat << " shape " << s << h << d << c;
              }
          }
  EXPECT_GT(shapes, 4 * 500);
}

TEST(CardEntryLayout, RowsOfTheTemplates) {
  struct Case {
    int seat, s, h, d, c;
    int spades, hearts, diamonds, clubs;
  } cases[] = {
      {0, 6, 5, 7, 4, 218, 227, 232, 242},  // two rows of 14: hearts end row 1, clubs end row 2
      {1, 7, 6, 6, 6, 218, 225, 232, 239},  // one suit in each row of seven
      {2, 4, 3, 3, 3, 218, 229, 232, 243},
      {0, 8, 7, 7, 6, 218, 226, 233, 240},  // 28 cards: the suits follow without gaps
  };
  for (const Case& k : cases) {
    int n[4] = {k.c, k.d, k.h, k.s}, base[4];
    ASSERT_TRUE(card_entry_bases(k.seat, n, base));
    EXPECT_EQ(base[S], k.spades) << k.seat << k.s << k.h << k.d << k.c;
    EXPECT_EQ(base[H], k.hearts) << k.seat << k.s << k.h << k.d << k.c;
    EXPECT_EQ(base[D], k.diamonds) << k.seat << k.s << k.h << k.d << k.c;
    EXPECT_EQ(base[C], k.clubs) << k.seat << k.s << k.h << k.d << k.c;
  }
}

// Gives each seat the first n cards of a shuffled order of the deck.
void deal_counts(hand_entry_cards* cards, const int counts[4]) {
  hand_entry_clear(cards);
  int next = 0;
  for (int seat = 0; seat < 4; seat++)
    for (int i = 0; i < counts[seat]; i++, next++) ASSERT_TRUE(hand_entry_insert(cards, seat, (next * 7) % 52));
}

TEST(HandEntryCards, HandsStaySortedAndAFullHandRefuses) {
  hand_entry_cards cards;
  hand_entry_clear(&cards);
  int two_clubs = card_code(0, C), ace_spades = card_code(12, S), king_hearts = card_code(11, H);
  EXPECT_TRUE(hand_entry_insert(&cards, 1, two_clubs));
  EXPECT_TRUE(hand_entry_insert(&cards, 1, ace_spades));
  EXPECT_TRUE(hand_entry_insert(&cards, 1, king_hearts));
  EXPECT_FALSE(hand_entry_insert(&cards, 2, king_hearts));  // no longer free
  EXPECT_EQ(cards.slots[1][0], ace_spades);
  EXPECT_EQ(cards.slots[1][1], king_hearts);
  EXPECT_EQ(cards.slots[1][2], two_clubs);
  EXPECT_EQ(hand_entry_remove(&cards, 1, 1), king_hearts);
  EXPECT_EQ(cards.slots[1][1], two_clubs);
  EXPECT_EQ(cards.slots[1][2], HAND_ENTRY_NONE);
  EXPECT_EQ(cards.pool[H * 13 + 11], king_hearts);

  // The exchange array: a hand of n cards in the seat's last n places.
  int hands[52];
  cards_to_hands(cards, hands);
  EXPECT_EQ(hands[13 + 12], ace_spades);
  EXPECT_EQ(hands[13 + 11], two_clubs);
  EXPECT_EQ(hands[13 + 10], HAND_ENTRY_NONE);
  hand_entry_cards back;
  cards_from_hands(hands, &back);
  EXPECT_EQ(hand_entry_count(back, 1), 2);
  EXPECT_EQ(back.slots[1][0], ace_spades);

  // A fourteenth card stays in the pool.
  int counts[4] = {13, 0, 0, 0};
  deal_counts(&cards, counts);
  int free_card = 13 * 7 % 52;
  EXPECT_FALSE(hand_entry_insert(&cards, 0, free_card));
  EXPECT_EQ(cards.pool[card_suit(free_card) * 13 + card_rank(free_card)], free_card);
}

TEST(HandEntryCards, OkChecks) {
  struct Case {
    int counts[4];
    int contract;
    const char* detail;  // nullptr: accepted
  } cases[] = {
      {{0, 0, 0, 0}, 0, "----"},
      {{13, 0, 0, 0}, 0, nullptr},
      {{13, 5, 0, 0}, 0, "E:5"},
      {{8, 8, 8, 8}, 0x34, nullptr},
      {{8, 8, 8, 7}, 0x34, "N:8 E:8 S:8 W:7"},
      {{8, 8, 8, 0}, 0x34, "W:0"},
  };
  for (const Case& k : cases) {
    hand_entry_cards cards;
    deal_counts(&cards, k.counts);
    play_start start{};
    start.contract = k.contract;
    for (int& c : start.trick_cards) c = 255;
    char detail[64] = "";
    bool ok = check_hand_entry(cards, start, 2, 255, detail);
    EXPECT_EQ(ok, k.detail == nullptr) << detail;
    if (k.detail) {
      EXPECT_STREQ(detail, k.detail);
    }
  }
}

// A trick card that also stays in its player's hand counts once; a
// fourteenth card names the seat and the card.
TEST(HandEntryCards, TrickCardsCountOnce) {
  hand_entry_cards cards;
  int counts[4] = {8, 8, 8, 8};
  deal_counts(&cards, counts);
  play_start start{};
  start.contract = 0x34;
  for (int& c : start.trick_cards) c = 255;
  start.trick_cards[3] = cards.slots[3][0];
  start.card_count = 1;
  char detail[64] = "";
  EXPECT_TRUE(check_hand_entry(cards, start, 2, 255, detail)) << detail;

  int full[4] = {13, 13, 13, 13};
  deal_counts(&cards, full);
  start.trick_cards[3] = cards.slots[0][0];
  EXPECT_FALSE(check_hand_entry(cards, start, 2, 255, detail));
  EXPECT_EQ(std::string(detail), std::string("W ? ") + get_card_text(cards.slots[0][0]));
}

}  // namespace
