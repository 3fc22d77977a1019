// The replay's suit picture gives the same lowest high card as the card
// search's high/low record of the same holdings.
#include <gtest/gtest.h>

#include "play/plausibility_replay.h"
#include "search/base/suit_state.h"

namespace {

TEST(ReplaySuits, LowestHighAsTheSearchCountsIt) {
  uint32_t seed = 12345;
  auto next = [&seed](int n) {
    // Unsigned overflow wraps, so every run deals the same hands; the low bits of such a generator
    // repeat quickly, hence the shift by 16.
    seed = seed * 1103515245u + 12345u;
    return (int)((seed >> 16) % (uint32_t)n);
  };
  int compared = 0;
  for (int d = 0; d < 3000; d++) {
    hand_set hands{};
    // Ranges from 13 (52 - 39) to 52.
    int left = 13 * 4 - next(40);  // a deal part-way through the play
    for (int card = 0; card < 52; card++) {
      // Each card stays in with a chance of about left in 52, so left is an expected total, not an
      // exact one.
      if (next(52) >= left) continue;
      // The seat is drawn anew for each card, so the four hands may differ in length.
      hand_suit& h = hands.suits[next(4)][card_suit(card)];
      h.held[card_rank(card)] = 1;
      h.length++;
    }
    for (int suit = 0; suit < 4; suit++) {
      suit_positions sp;
      build_suit_positions(&hands, suit, &sp);
      // The same holdings are copied into the search's own row form, so both sides judge identical
      // cards.
      hand_row rows[4];
      const hand_row* row_of[4];
      for (int seat = 0; seat < 4; seat++) {
        for (int r = 0; r < 13; r++) rows[seat].has[r] = hands.suits[seat][suit].held[r];
        rows[seat].len = (byte)hands.suits[seat][suit].length;
        row_of[seat] = &rows[seat];
      }
      suit_state s;
      lohi_block lohi;
      make_sequence(&s, suit, row_of, nullptr, 0, 0);
      summarize_suit_state(&s, 1);
      summarize_suit_state(&s, 0);
      calc_suit_lohi(&s, &lohi);
      ASSERT_EQ(sp.lowest_high, lohi.lowest_high) << "deal " << d << " suit " << suit;
      for (int seat = 0; seat < 4; seat++) {
        ASSERT_EQ(sp.count[seat], s.hold[seat].count);
        ASSERT_EQ(sp.top[seat], seat_top(&s, seat));
      }
      compared++;
    }
  }
  // 3000 deals times four suits; a failed ASSERT above leaves the test before this count.
  EXPECT_EQ(compared, 12000);
}

}  // namespace
