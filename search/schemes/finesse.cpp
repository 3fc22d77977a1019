// Finesse check: an opponent's card lies below a card of its left-hand
// opponent, and the side can lead towards that card from the other hand.
#include "core/log.h"
#include "search/base/search_trace.h"
#include "search/schemes/finesse.h"

// Rules out holdings that need no finesse, then finds the opponent's card w to play through,
// counts the cards around it and last fills the outputs. Positions run from 0, the highest card
// left, so a smaller number is a better card. An output is written only where a case sets it, so
// true can come back with seat and positions still at the caller's presets. The value of kind is
// read after that choice, so the caller must preset it too.
bool check_finesse(int x, int y, const suit_state* s, const lohi_block* l, int* seat, int* pos_x,
                   int* pos_y, int* kind) {
  int lh = l->lowest_high;
  int side = side_of(x);
  const byte* hold = s->holder_at;
  int total = s->total;
  int high[4] = {0, 0, 0, 0};
  for (int q = 0; q < 4; q++) {
    const seat_holding& h = s->hold[q];
    for (int k = 0; k < h.count; k++)
      if (s->lists[h.first + k] <= lh) high[q]++;
  }
  int my_long = side ? s->ew_long_len : s->ns_long_len;
  int opp_long = side ? s->ns_long_len : s->ew_long_len;
  int ox = next_seat(x), oy = partner_of(ox);
  if (my_long <= 1 || opp_long <= 1) return false;
  if (high[ox] + high[oy] == 0) return false;
  if (s->hold[x].count + s->hold[y].count < 2) return false;
  int pos = s->hold[x].top < s->hold[y].top ? s->hold[x].top : s->hold[y].top;
  int my_run = 0;
  for (int p = pos; p < total && side_of(hold[p]) == side; p++) my_run++;
  int opp_top = s->hold[ox].top < s->hold[oy].top ? s->hold[ox].top : s->hold[oy].top;
  int opp_run = 0;
  for (int p = opp_top; p < total && side_of(hold[p]) != side; p++) opp_run++;
  // A run from the top as long as either side's longest hand leaves no round for a finesse to
  // matter.
  if (my_run >= my_long || my_run >= opp_long || opp_run >= my_long || opp_run >= opp_long) return false;
  if (pos >= lh) return false;
  int w = 255, wp = 15, lp = 15;
  // Going from the top down finds the highest opponent's card with a card of its left-hand
  // neighbour above it: A with lw at 0 and K with w at 1 give lp 0 and wp 1.
  for (int p = pos + 1; p <= lh && p < total && w == 255; p++) {
    if (side_of(hold[p]) == side) continue;
    for (int q = p - 1; q >= pos; q--)
      if (hold[q] == next_seat(hold[p])) { w = hold[p]; wp = p; lp = q; break; }
  }
  if (w == 255 || s->hold[w].solid) return false;
  int lw = next_seat(w), rw = previous_seat(w);
  int k = 0, p = wp + 1;
  for (; p < total && side_of(hold[p]) != side; p++) k++;
  int rcount = 0, f = 15, m = 0;
  for (; p < total && side_of(hold[p]) == side; p++) {
    if (hold[p] == rw) { if (f == 15) f = p; rcount++; }
    else m++;
  }
  int d = 0;
  for (int q = lp + 1; q < wp; q++)
    if (hold[q] == rw) d++;
  for (int q = lp - 1; q >= 0 && side_of(hold[q]) == side; q--)
    if (hold[q] == rw) d++;
  bool idea = is_log_channel_on(LOG_PLAY_IDEA);
  if (idea)
    log_message(LOG_PLAY_IDEA, "%s finess? %c %d => %c %d; fi %d, fr %d to %d\n", get_trace_indent(),
                seat_letter(w), wp, seat_letter(lw), lp, k, rcount, m);
  bool after_ours = wp + 1 < total && hold[wp + 1] != 255 && side_of(hold[wp + 1]) == side;
  // Here k counts the opponents' cards directly below wp, m and rcount those of lw and rw in the
  // side's next run. With Q and J at rw under that K, k is 0, m 0 and rcount 2, so 0 + 1 >= 2
  // fails and the finesse stands.
  if (k >= m && k + 1 >= m + rcount && (k >= m + rcount || s->hold[w].count > 2 || !after_ours)) return false;
  if (d > 0) {
    if (k + 2 < m + rcount && s->hold[lw].count > 2) { *kind = 5; *seat = rw; }
  } else {
    *kind = 3;
    *seat = rw;
  }
  auto set_pos = [&](int p) {
    if (rw == x) *pos_x = p;
    else if (rw == y) *pos_y = p;
  };
  // In the same example f is 2, so the Q is the card to lead.
  if (f != 15 && (*kind == 5 || m == 0)) set_pos(f);
  if (*kind == 3) {
    // A high card of RHO(w) inside a run of the side long enough to draw
    // both opponents' cards is led itself.
    const seat_holding& R = s->hold[rw];
    const seat_holding& L = s->hold[lw];
    int lc = L.count;
    if (R.count > 1 && R.count < lc && s->hold[w].count < lc && s->hold[partner_of(w)].count < lc && !R.solid &&
        !L.solid && R.top < L.bottom) {
      int run = 1;
      for (int q = R.top - 1; q >= 0 && side_of(hold[q]) == side; q--) run++;
      for (int q = R.top + 1; q < total && side_of(hold[q]) == side; q++) run++;
      // Replaces a position set from f above.
      if (run >= s->hold[next_seat(x)].count && run >= s->hold[previous_seat(x)].count) set_pos(R.top);
    }
  }
  if (idea && (*pos_x != 15 || *pos_y != 15))
    log_message(LOG_PLAY_IDEA, "%s finess  p1 %c r %d  p2 %c r %d\n", get_trace_indent(), seat_letter(x), *pos_x,
                seat_letter(y), *pos_y);
  return true;
}
