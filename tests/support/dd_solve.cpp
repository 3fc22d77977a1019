/*
 * Turns a position in the program's card codes into a DDS deal, solves it and maps the scores
 * back. DDS counts suits from spades down and ranks from 2 to 14, so suits are mirrored as 3 -
 * suit and ranks shifted by 2, both ways.
 */
#include "tests/support/dd_solve.h"

#include <dds/dll.h>
#include <cstring>

#include "core/types.h"

dd_scores solve_cards(const byte* holder, int trump, int leader, const int* played, int played_count) {
  static bool threads = false;
  if (!threads) { SetMaxThreads(1); threads = true; }
  deal dl;
  memset(&dl, 0, sizeof(dl));
  dl.trump = trump == 4 ? 4 : 3 - trump;
  dl.first = leader;
  for (int i = 0; i < 3; i++) {
    if (i < played_count) {
      dl.currentTrickSuit[i] = 3 - card_suit(played[i]);
      dl.currentTrickRank[i] = card_rank(played[i]) + 2;
    }
  }
  for (int c = 0; c < 52; c++)
    if (holder[c] < 4) dl.remainCards[holder[c]][3 - card_suit(c)] |= 1u << (card_rank(c) + 2);
  futureTricks ft;
  memset(&ft, 0, sizeof(ft));
  // Target -1 with solutions 3 asks for the score of every legal card; any return but 1 leaves all
  // scores at -1.
  int rc = SolveBoard(dl, -1, 3, 1, &ft, 0);
  dd_scores out;
  for (int c = 0; c < 52; c++) out.score[c] = -1;
  out.best = -1;
  if (rc != 1) return out;
  for (int i = 0; i < ft.cards; i++) {
    int suit = 3 - ft.suit[i];
    int rank = ft.rank[i] - 2;
    out.score[card_code(rank, suit)] = ft.score[i];
    // DDS lists one card per group of equals; the bits name the others, bit 2 being rank 0.
    for (int r = 0; r < 13; r++)
      if (ft.equals[i] & (1 << (r + 2))) out.score[card_code(r, suit)] = ft.score[i];
    if (ft.score[i] > out.best) out.best = ft.score[i];
  }
  return out;
}
