#include "biddingui/card_entry_layout.h"

namespace {

enum { C = 0, D = 1, H = 2, S = 3 };

// North and South: spades and hearts in the first row, diamonds and clubs in
// the second, unless a pair of suits does not fit its row.
void north_south_bases(const int n[4], int base[4]) {
  int t = n[S] + n[H] + n[D] + n[C];
  bool rows = n[S] + n[H] < 15 && n[D] + n[C] < 15;
  bool spare = CARD_ENTRY_PLACES - t >= 3;
  base[S] = 218;
  base[H] = rows ? 232 - n[H] : spare ? 219 + n[S] : 218 + n[S];
  base[D] = rows ? 232 : spare ? 220 + n[S] + n[H] : 219 + n[S] + n[H];
  base[C] = 246 - n[C];
}

// East and West: one suit per row of seven where the suits allow it.
void east_west_bases(const int n[4], int base[4]) {
  int t = n[S] + n[H] + n[D] + n[C];
  bool rows = n[S] + n[H] < 15 && n[D] + n[C] < 15;
  base[S] = 218;
  if (rows && n[S] < 8 && n[H] < 8)
    base[H] = 225;
  else if (!rows && t - n[S] >= 20)
    base[H] = 225;
  else
    base[H] = 218 + n[S];
  if (rows)
    base[D] = 232;
  else if (t - n[S] >= 20)
    base[D] = n[H] == 7 ? 232 : 226 + n[H];
  else
    base[D] = 219 + n[S] + n[H];
  base[C] = base[D] + n[D] < 239 && n[C] < 8 ? 239 : 246 - n[C];
}

// Every suit inside the places and no id used twice.
bool fits(const int n[4], const int base[4]) {
  bool used[CARD_ENTRY_PLACES] = {};
  for (int s = 0; s < 4; s++)
    for (int i = 0; i < n[s]; i++) {
      int id = base[s] + i;
      if (id < CARD_ENTRY_FIRST_ID || id > CARD_ENTRY_LAST_ID || used[id - CARD_ENTRY_FIRST_ID]) return false;
      used[id - CARD_ENTRY_FIRST_ID] = true;
    }
  return true;
}

}  // namespace

bool card_entry_bases(int seat, const int counts[4], int base[4]) {
  int t = counts[0] + counts[1] + counts[2] + counts[3];
  if (t > CARD_ENTRY_PLACES) return false;
  if (seat == 0 || seat == 2)
    north_south_bases(counts, base);
  else
    east_west_bases(counts, base);
  if (fits(counts, base)) return true;
  base[S] = CARD_ENTRY_FIRST_ID;
  base[H] = base[S] + counts[S];
  base[D] = base[H] + counts[H];
  base[C] = base[D] + counts[D];
  return true;
}
