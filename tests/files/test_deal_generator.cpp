/*
 * Checks that deals are reproducible from a series number and a position within the series, using
 * an independent, plain version of the dealing rule as reference. Passing a series number to
 * deal_cards starts that series, and passing 0 moves on to its next deal, so the order of calls
 * determines the hands. The dealer must be set before dealing, because it decides which seat gets
 * the first card. The remaining tests cover completing entered hands, deal titles, the path of the
 * next deal file and the remembered deal sources.
 */
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tests/files/deals_fixture.h"

using Generator = DealsTest;

namespace {

// The dealing rule written plainly: each step of the generator picks, by its
// bits 16-30 modulo the cards left, one of the undealt cards in card-code
// order, to the seats clockwise from the dealer's left. Answers the owners'
// letters and moves the state.
std::string plain_deal(uint32_t* state, int dealer) {
  // The deck must stay in card-code order, since a pick is a position among the cards left. Once
  // card 36 is gone, position 36 means card 37.
  std::vector<int> deck;
  for (int c = 0; c < 52; c++) deck.push_back(c);
  std::string owners(52, '-');
  int seat = dealer;
  for (int i = 0; i < 52; i++) {
    *state = *state * 22695477u + 1u;
    int r = (int)((*state >> 16) & 0x7fff) % (52 - i);
    // Advancing before the card is given makes the dealer's left-hand neighbour first; the mask
    // wraps seat 3 round to 0.
    seat = (seat + 1) & 3;
    owners[deck[r]] = seat_letter(seat);
    deck.erase(deck.begin() + r);
  }
  return owners;
}

}  // namespace

TEST_F(Generator, DealsFollowThePlainRule) {
  for (unsigned series : {1u, 42u, 999u, 65535u}) {
    for (int dealer : {0, 3}) {
      set_dealer_seat(dealer);
      // The state is seeded once per series and runs on through all 300 deals, 52 steps each, so
      // one wrong step would spoil every later deal.
      uint32_t state = series;
      deal_cards(series, false);
      for (int n = 1; n <= 300; n++) {
        if (n > 1) deal_cards(0, false);
        ASSERT_EQ(owners(), plain_deal(&state, dealer)) << series << " " << n;
      }
    }
  }
}

TEST_F(Generator, SeriesNumberTitleAndFirstCard) {
  deal_cards(42, false);
  // The series is padded to three digits and the number to two; longer values are written in full,
  // as in 042-4000.
  EXPECT_STREQ(get_deal_title(), "042-01");
  // First step: 42 * 22695477 + 1 = 953210035; >> 16 = 14544; mod 52 = 36:
  // the jack of clubs, to the dealer's left-hand opponent.
  EXPECT_EQ(get_card_owner(36), 1);
  for (int i = 0; i < 6; i++) deal_cards(0, false);
  EXPECT_STREQ(get_deal_title(), "042-07");
  EXPECT_EQ(get_deal_series(), 42u);
  EXPECT_EQ(get_deal_number_in_series(), 7u);
  EXPECT_TRUE(are_hands_complete());
  for (int seat = 0; seat < 4; seat++) EXPECT_EQ(check_hand(seat, false), 1);
}

TEST_F(Generator, SameSeriesAndNumberGiveTheSameDeal) {
  deal_cards(42, false);
  for (int i = 0; i < 6; i++) deal_cards(0, false);
  std::string first = owners();
  // Reaching deal 7 by skipping gives the same hands as dealing each one.
  deal_cards(42, true);
  // The call above skipped deal 1 and these skip 2 to 6, so the next call deals number 7.
  for (int i = 0; i < 5; i++) deal_cards(0, true);
  deal_cards(0, false);
  EXPECT_STREQ(get_deal_title(), "042-07");
  EXPECT_EQ(owners(), first);
  deal_cards(43, false);
  EXPECT_NE(owners(), first);
}

// Dealing replaces every card entry: what a deal in progress left in the
// table (seen cards, undealt marks, an entered part deal) must not show.
TEST_F(Generator, DealOverAUsedTableEqualsADealOverAFreshOne) {
  deal_cards(42, false);
  std::vector<CardEntry> fresh;
  // Copies the entries, since the table they sit in is overwritten by the later deals.
  for (int card = 0; card < 52; card++) fresh.push_back(*get_card_entry(card));
  const char* part[4] = {"AKQ...", "", "", "J.2.."};
  set_hands(part);
  for (int card = 0; card < 52; card++) show_card_to_seat(card & 3, card);
  mark_undealt_cards();
  deal_cards(42, false);
  for (int card = 0; card < 52; card++) {
    const CardEntry& e = *get_card_entry(card);
    EXPECT_EQ(e.status, fresh[card].status) << card;
    EXPECT_EQ(e.owner, fresh[card].owner) << card;
    EXPECT_EQ(e.trick, fresh[card].trick) << card;
    for (int seat = 0; seat < 4; seat++) EXPECT_EQ(e.hold[seat], seat == e.owner ? 1 : 0) << card;
  }
  for (int seat = 0; seat < 4; seat++)
    for (int suit = 0; suit < 4; suit++) EXPECT_FALSE(is_seat_void(seat, suit));
}

// The series alone fixes the order in which cards are picked; the dealer only shifts who receives
// them. Card 36 goes to seat 1 with dealer 0 and to seat 3 with dealer 2.
TEST_F(Generator, AnotherDealerRotatesTheHands) {
  deal_cards(42, false);
  std::string north = owners();
  set_dealer_seat(2);
  deal_cards(42, false);
  std::string south = owners();
  for (int card = 0; card < 52; card++)
    EXPECT_EQ(seat_letter_to_index(south[card]), (seat_letter_to_index(north[card]) + 2) & 3);
}

TEST_F(Generator, DealAfterTheLastOfASeriesStartsTheNext) {
  deal_cards(42, true);
  // With the first call this skips 3999 deals, leaving number 4000, the last of the series, to be
  // dealt.
  for (unsigned i = 1; i < DEALS_PER_SERIES - 1; i++) deal_cards(0, true);
  deal_cards(0, false);
  EXPECT_STREQ(get_deal_title(), "042-4000");
  deal_cards(0, false);
  EXPECT_STREQ(get_deal_title(), "043-01");
  std::string next = owners();
  // Rolling over must seed the generator afresh from 43 rather than run on from the state of
  // series 42, or the two deals would differ.
  deal_cards(43, false);
  EXPECT_EQ(owners(), next);
  deal_cards(12345, false);
  EXPECT_STREQ(get_deal_title(), "12345-01");
}

TEST_F(Generator, UnseededFirstDealTakesASeriesFromTheClock) {
  deal_cards(0, false);
  EXPECT_GT(get_deal_series(), 0u);
  EXPECT_LT(get_deal_series(), 10000u);
  EXPECT_EQ(get_deal_number_in_series(), 1u);
  EXPECT_TRUE(are_hands_complete());
}

// North holds all the spades and South all the hearts, so the 26 minor cards must be split between
// East and West without touching the entered hands.
TEST_F(Generator, EnteredDealIsCompletedToTheEmptySeats) {
  const char* hands[4] = {"AKQJT98765432...", "", ".AKQJT98765432..", ""};
  set_hands(hands);
  complete_entered_deal();
  EXPECT_TRUE(are_hands_complete());
  for (int seat = 0; seat < 4; seat++) EXPECT_EQ(check_hand(seat, false), 1);
  // A card code is rank * 4 + suit, with spades as suit 3 and hearts as suit 2.
  for (int rank = 0; rank < 13; rank++) {
    EXPECT_EQ(get_card_owner(rank * 4 + 3), 0);
    EXPECT_EQ(get_card_owner(rank * 4 + 2), 2);
  }
}

// The result is the number of earlier rearrangements of the same base title, and the suffix is one
// higher. The base stays 042-07 even after the title has gained a suffix; a new base starts again
// from 0.
TEST_F(Generator, RearrangedTitlesCountPerBase) {
  set_deal_title("042-07", false);
  EXPECT_EQ(make_rearranged_title("NS"), 0);
  EXPECT_EQ(make_rearranged_title("NS"), 1);
  EXPECT_EQ(make_rearranged_title("NS"), 2);
  EXPECT_STREQ(get_deal_title(), "042-07-NS3");
  set_deal_title("042-08", false);
  EXPECT_EQ(make_rearranged_title("EW"), 0);
  EXPECT_STREQ(get_deal_title(), "042-08-EW1");
}

// The path stays as it was when it has no extension or an overlong one, although the new name
// itself is accepted.
TEST_F(Generator, NextFileOfASeriesKeepsFolderAndExtension) {
  struct Case {
    const char* path;
    const char* next;
    const char* expected;
  } cases[] = {
      {"DATA/DEALS/week1.pbn", "week2", "DATA/DEALS/week2.pbn"},
      {"DATA\\DEALS\\week1.bdl", "week2", "DATA\\DEALS\\week2.bdl"},
      {"week1.pbn", "week2", "week2.pbn"},
      {"DATA/DEALS/noext", "week2", "DATA/DEALS/noext"},
      {"DATA/a.verylongextension", "b", "DATA/a.verylongextension"},
  };
  for (const Case& c : cases) {
    set_deal_file_path(c.path);
    ASSERT_TRUE(set_next_deal_file_name(c.next));
    make_next_deal_file_path();
    EXPECT_STREQ(get_deal_file_path(), c.expected) << c.path;
  }
}

TEST_F(Generator, NextFileNameMustBeAPlainName) {
  for (const char* bad : {"../etc/passwd", "/etc/passwd", "a\\b", "C:x", ".."}) {
    // A refused name must not be kept either, so building the next path afterwards leaves the
    // current one alone.
    EXPECT_FALSE(set_next_deal_file_name(bad)) << bad;
    set_deal_file_path("DATA/DEALS/week1.pbn");
    make_next_deal_file_path();
    EXPECT_STREQ(get_deal_file_path(), "DATA/DEALS/week1.pbn");
  }
}

TEST_F(Generator, RememberedSourcesGetters) {
  int number = -1;
  const char* file = nullptr;
  EXPECT_FALSE(get_deal_own(&number, &file));
  set_deal_own(5, "mine.pbn");
  // Both output pointers are optional, so a caller can simply ask whether a source is remembered.
  EXPECT_TRUE(get_deal_own(nullptr, nullptr));
  EXPECT_TRUE(get_deal_own(&number, &file));
  EXPECT_EQ(number, 5);
  EXPECT_STREQ(file, "mine.pbn");
  set_deal_team(9, "");
  // An empty file name counts as no source, yet the number is still handed out.
  EXPECT_FALSE(get_deal_team(&number, &file));
  EXPECT_EQ(number, 9);
  set_deal_number(70000, 12);
  int series, n;
  get_deal_number(&series, &n);
  // The series keeps only its low 16 bits: 70000 - 65536 = 4464.
  EXPECT_EQ(series, 70000 & 0xffff);
  EXPECT_EQ(n, 12);
}
