// Stand-in for what the decision store reads of algorithm r. Weak, so the
// real functions win wherever algorithm r is linked.
#include <cstring>
#include "search/decision_store.h"

// Answers zero tricks to the decision store and sorts one suit's cards by side: the player's own,
// the partner's and the opponents'. Only the pattern function computes anything, and it reads
// nothing but the suit state it is given.
__attribute__((weak)) trick_pair get_r_side_tricks(int) { return tp_make(0, 0); }
__attribute__((weak)) int get_r_declarer_tricks() { return 0; }

__attribute__((weak)) void make_main_suit_pattern(main_suit_pattern* out, int* our_cards,
                                                  int seat, const suit_state* s) {
  out->ours = out->own = out->opps = 0;
  // With no cards in the suit, only the three counts, the first holder and *our_cards are written;
  // length and owner keep the caller's values.
  if (!s || s->total == 0) {
    out->holder[0] = 3;
    *our_cards = 0;
    return;
  }
  memset(out->owner, 3, sizeof(out->owner));
  int partner = 0;
  for (int p = 0; p < 13 && s->holder_at[p] < 4; p++) {
    int h = s->holder_at[p];
    if (h == seat) { out->own++; out->owner[s->rank_at[p]] = 0; }
    else if (h == partner_of(seat)) { partner++; out->owner[s->rank_at[p]] = 1; }
    else out->opps++;
  }
  out->ours = (uint16_t)(out->own + partner);
  int longer = out->own > partner ? out->own : partner;
  int low = longer < out->opps ? longer : out->opps;
  // With 5 own, 3 partner and 4 opposing cards, low is min(5, 4) = 4 and the length 5; a low of 3
  // or less gives 4.
  out->length = (uint16_t)(low > 3 ? low + 1 : 4);
  for (int p = 0; p < out->length && p < 14; p++) {
    int h = p < 14 ? s->holder_at[p] : 255;
    out->holder[p] = (byte)(h > 3 ? 3 : h == seat ? 0 : h == partner_of(seat) ? 1 : 2);
  }
  *our_cards = out->ours;
}
