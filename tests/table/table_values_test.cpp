// The table view's pure values: play-window width and markers, seat places,
// back groups, suit orders, the bidding grid's rows and the box texts.
#include <gtest/gtest.h>
#include <cstring>
#include "core/deal_record.h"
#include "core/letters.h"
#include "core/types.h"
#include "table/hand_window.h"
#include "table/play_window.h"
#include "table/result_box.h"
#include "table/status_box.h"
#include "table/table_window.h"

namespace {

TEST(PlayWindowValues, WidthClampedBetweenNineCardsAndThirteenMaxima) {
  const struct { int w, card, max, want; } cases[] = {
      {300, 50, 60, 450},   // raised to 9 card widths
      {900, 50, 60, 780},   // lowered to 13 maximum widths
      {600, 50, 60, 600},   // inside the bounds
      {300, 100, 60, 780},  // both apply: the upper bound wins
  };
  for (const auto& c : cases) EXPECT_EQ(clamp_play_window_width(c.w, c.card, c.max), c.want) << c.w;
}

TEST(PlayWindowValues, SideMarkersFromClassThreeWithHeight900) {
  const struct { int sc, h, want; } cases[] = {{3, 899, 0}, {3, 900, 28}, {4, 700, 30}, {5, 1200, 30}, {2, 1000, 0}};
  for (const auto& c : cases) EXPECT_EQ(side_marker_size(c.sc, c.h), c.want) << c.sc << " " << c.h;
}

TEST(PlayWindowValues, StartWidthFromFrame) {
  frame_rect f{0, 0, 1280, 1000};
  EXPECT_EQ(play_window_start_width(f, 4, 1, 315, 3, 1024), 1280 - 20 - 4);
  EXPECT_EQ(play_window_start_width(f, 4, 1, 315, 2, 650), 1280 - 20 - 4 - 16);
  EXPECT_EQ(play_window_start_width(f, 4, 2, 315, 3, 1024), 1280 - 20 + 8 - 315);
}

TEST(PlayWindowValues, SeatPlacesForTheSeatShownAtTheBottom) {
  // position of North, East, South, West for each place of South
  const int want[4][4] = {{2, 3, 0, 1}, {3, 0, 1, 2}, {0, 1, 2, 3}, {1, 2, 3, 0}};
  for (int sp = 0; sp < 4; sp++)
    for (int seat = 0; seat < 4; seat++) EXPECT_EQ(seat_position_for_south(seat, sp), want[sp][seat]) << sp;
}

TEST(HandValues, BackGroupThatChangesWhenACardGoes) {
  const struct { bool horizontal; int n, group; } cases[] = {
      {true, 11, 3},   // 12 -> 11: the leftmost group
      {true, 10, 0},   // 11 -> 10: the rightmost
      {true, 0, 1},    // 1 -> 0
      {false, 12, 0},  // vertical 13 -> 12
      {false, 0, 0},
      {true, 13, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(changed_back_group(c.horizontal, c.n), c.group) << c.n;
  for (int n = 0; n <= 13; n++) {
    const int* a = back_groups_ns(n);
    const int* b = back_groups_ew(n);
    EXPECT_EQ(a[0] + a[1] + a[2] + a[3], n);
    EXPECT_EQ(b[0] + b[1] + b[2] + b[3], n);
  }
}

TEST(HandValues, SuitOrderLeftToRight) {
  const struct { int strain; bool trump_first, shcd; int order[4]; } cases[] = {
      {DIAMONDS, true, false, {DIAMONDS, SPADES, HEARTS, CLUBS}},
      {CLUBS, true, false, {CLUBS, HEARTS, SPADES, DIAMONDS}},
      {HEARTS, true, false, {HEARTS, SPADES, DIAMONDS, CLUBS}},
      {SPADES, true, false, {SPADES, HEARTS, DIAMONDS, CLUBS}},
      {NOTRUMP, true, true, {SPADES, HEARTS, CLUBS, DIAMONDS}},
      {DIAMONDS, false, false, {SPADES, HEARTS, DIAMONDS, CLUBS}},
      {255, true, false, {SPADES, HEARTS, DIAMONDS, CLUBS}},
  };
  for (const auto& c : cases)
    for (int k = 0; k < 4; k++) EXPECT_EQ(row_suit_for(3 - k, c.strain, c.trump_first, c.shcd), c.order[k]) << c.strain;
  EXPECT_EQ(row_suit_for(5, CLUBS, true, false), 5);
}

TEST(HandValues, RegionDifferenceKeepsTheRest) {
  rect_region r;
  r.add(owl::TRect(0, 0, 100, 50));
  r.subtract(owl::TRect(40, 0, 60, 50));
  EXPECT_TRUE(r.contains(owl::TPoint(10, 10)));
  EXPECT_TRUE(r.contains(owl::TPoint(70, 10)));
  EXPECT_FALSE(r.contains(owl::TPoint(50, 10)));
  EXPECT_EQ(r.bounds(), owl::TRect(0, 0, 100, 50));
}

TEST(BiddingGrid, ColumnOffsetAndScrolling) {
  EXPECT_EQ(bid_column_offset(NORTH, false, false), 0);
  EXPECT_EQ(bid_column_offset(NORTH, true, false), 1);   // W N E S
  EXPECT_EQ(bid_column_offset(NORTH, false, true), 2);   // S W N E
  EXPECT_EQ(bid_column_offset(EAST, true, true), 2);     // West wins over South
  // The 17th call opens a fifth row with four visible rows; one offset earlier with offset 1.
  EXPECT_TRUE(bid_opens_hidden_row(16, 0, 4));
  EXPECT_FALSE(bid_opens_hidden_row(15, 0, 4));
  EXPECT_TRUE(bid_opens_hidden_row(15, 1, 4));
  EXPECT_FALSE(bid_opens_hidden_row(-1, 0, 4));
  EXPECT_EQ(bid_rows_scrolled(15, 0, 4), 0);
  EXPECT_EQ(bid_rows_scrolled(16, 0, 4), 1);
  EXPECT_EQ(bid_rows_scrolled(-1, 0, 4), 0);
  // The finished box: one empty row below the calls, directly below when the grid is nearly full.
  EXPECT_EQ(bid_finished_box_row(5, 0, 6), 3);
  EXPECT_EQ(bid_finished_box_row(17, 0, 6), 5);
  EXPECT_EQ(bid_finished_box_row(23, 0, 6), 6);
}

TEST(BoxTexts, DealLabelCutToFiveLettersForLongLabels) {
  char out[64];
  deal_box_line1(out, sizeof out, "Smazzata:", " 3 / 8");
  EXPECT_STREQ(out, "Smazz.: 3 / 8");
  deal_box_line1(out, sizeof out, "Smazzata:", "");
  EXPECT_STREQ(out, "Smazzata:");
  deal_box_line1(out, sizeof out, "Deal:", " 3 / 8");
  EXPECT_STREQ(out, "Deal: 3 / 8");
  deal_box_line1(out, sizeof out, "Spiel:", " 3 / 8");  // the colon is the sixth character
  EXPECT_STREQ(out, "Spiel: 3 / 8");
}

TEST(BoxTexts, TricksAndMatchLines) {
  char out[64];
  result_tricks_text(out, sizeof out, false, 0, 0, 9, 4);
  EXPECT_STREQ(out, "  9 :  4");
  result_tricks_text(out, sizeof out, true, 9, 4, 9, 4);
  EXPECT_STREQ(out, "NS : 9  EW : 4");
  const struct { int v; const char* want; } cases[] = {
      {5, " board: Imps for N/S: +5 "}, {-3, " board: Imps for N/S: -3 "}, {0, " board: Imps for N/S: 0 "}};
  for (const auto& c : cases) {
    format_team_match_line(out, sizeof out, "board", "for", "N/S", c.v);
    EXPECT_STREQ(out, c.want);
  }
  // A North/South pair third of 9 on the board and second of 10 in the match.
  format_pairs_match_line(out, sizeof out, "N/S", "board", 3, 8, "match", 2, 10);
  EXPECT_STREQ(out, "N/S: board 3. (9) - match 2. (10)");
}

TEST(BoxTexts, StoredTricksStopAtAMissingCard) {
  full_deal d;
  memset(&d, 0, sizeof d);
  d.declarer = SOUTH;
  d.contract = make_call(4, SPADES);
  d.play_order = 0;  // seat order from the opening leader (West)
  // West leads the club ace, North, East, South follow: West wins; then a
  // spade ruff by South in the second trick; the third trick misses a card.
  const int16_t cards[12] = {(int16_t)card_code(12, CLUBS), (int16_t)card_code(1, CLUBS), (int16_t)card_code(2, CLUBS),
                             (int16_t)card_code(3, CLUBS), (int16_t)card_code(10, CLUBS), (int16_t)card_code(4, CLUBS),
                             (int16_t)card_code(5, CLUBS), (int16_t)card_code(0, SPADES), (int16_t)card_code(6, HEARTS),
                             255, (int16_t)card_code(7, HEARTS), (int16_t)card_code(8, HEARTS)};
  memcpy(d.played, cards, sizeof cards);
  d.played_count = 12;
  int declaring, defending;
  count_stored_tricks(d, 255, &declaring, &defending);
  EXPECT_EQ(declaring, 1);
  EXPECT_EQ(defending, 1);
  count_stored_tricks(d, 1, &declaring, &defending);
  EXPECT_EQ(declaring + defending, 1);
}

}  // namespace
