// Suit trick counts of algorithm r: a suit replayed round by round along one
// side's high/low view, with ruffs when a trump suit is given.
#include <cstring>
#include "core/letters.h"
#include "core/log.h"
#include "search/base/search_trace.h"
#include "search/r/algo_r.h"
#include "search/r/algo_r_suits.h"

// Replays the suit for as many rounds as the longer hand of S and S + 2 has cards, then scores the
// result for that side. S must be 0 or 1. A trick is filed under the number of tricks the other
// side has won before it: if our side wins twice, loses one and wins again, the tricks go to our
// group 0 twice, the opponents' group 2 and our group 1. n is the highest group wanted; null
// trumps means no ruffs.
void count_suit_holdings_on(suit_count_record* R, int n, int S, const suit_state* Q,
                            const lohi_side* V, const suit_state* trumps, const byte ruffs[4]) {
  memset(R, 0, sizeof(*R));
  // Seat 0 is a real seat, so the zeroed record needs 255 to say that no transfer is known.
  for (int g = 0; g < 4; g++) R->group[g].transfer = 255;
  int T[4] = {0, 0, 0, 0}, U[4] = {0, 0, 0, 0}, T0[4];
  if (trumps)
    for (int x = 0; x < 4; x++) {
      T[x] = trumps->hold[x].count;
      U[x] = ruffs ? ruffs[x] : 0;
    }
  for (int x = 0; x < 4; x++) T0[x] = T[x];
  int won[2] = {0, 0};
  int p = 255;
  int len = Q->hold[S].count > Q->hold[S + 2].count ? Q->hold[S].count : Q->hold[S + 2].count;
  bool listed = true;
  for (int i = 0; i < len; i++) {
    // Once a round lacks a listed winner, this and all later rounds go to the longest hand.
    if (i >= 7 || V->win[i] == 255) listed = false;
    int w = listed ? V->win[i] : Q->longest;
    if (w > 3) w = Q->longest;
    int ruffer = 255;
    if (trumps) {
      int a = (side_of(w) + 1) & 1, b = a + 2;   // the other side's seats, lower first
      // After i rounds a hand of at most i cards is out of the suit, and with a trump left it can
      // ruff.
      bool ra = T[a] > 0 && Q->hold[a].count <= i;
      bool rb = T[b] > 0 && Q->hold[b].count <= i;
      if (ra) T[a]--;
      if (rb) T[b]--;
      // Both trumps were taken off above, so one must be given back. T0 - T counts this ruff
      // already: with one planned ruff for b, its first ruff is 1 < 1, false, and b ruffs; the
      // next time 1 < 2 holds and a ruffs instead.
      if (ra && rb) {
        if (U[b] < T0[b] - T[b]) { T[b]++; ruffer = a; }
        else { T[a]++; ruffer = b; }
      } else if (ra) {
        ruffer = a;
      } else if (rb) {
        ruffer = b;
      }
      if (ruffer != 255) w = ruffer;
    }
    // Read after a ruff has changed the winner, since the group depends on the side that really
    // takes the trick.
    int h = won[1 - side_of(w)];
    if (ruffer != 255 && h <= 3) {
      if (U[ruffer] >= T0[ruffer] - T[ruffer]) R->group[h].ruffs[ruffer]++;
      else R->group[h].excess_ruffs[ruffer]++;
    }
    if (h > n) break;
    won[side_of(w)]++;
    // There are only four groups; beyond them the trick still counts towards the totals and the
    // last winner.
    if (h > 3) { p = w; continue; }
    suit_count_group& G = R->group[h];
    G.tricks[w]++;
    int q = partner_of(w), r = previous_seat(w);
    // The transfer is settled once per group, by the first unruffed trick that shows one. Either
    // the view names the partner, or, from the second round on, the card just above the one listed
    // belongs to the seat before the winner, which has cards to spare, while the card just below
    // is in neither of the side's hands.
    if (ruffer == 255 && G.transfer == 255) {
      int t = 255;
      if (Q->hold[q].count == 0 || !listed) {
        t = 255;
      } else if (V->tr[i] == q) {
        t = q;
      } else if (i > 0 && V->top[i] > 0 && V->top[i] < 13) {
        int k = V->top[i];
        int below = Q->holder_at[k + 1], above = Q->holder_at[k - 1];
        if (below != q && below != w && above == r && Q->hold[r].count > i + 1) t = q;
      }
      G.transfer = (uint16_t)t;
    }
    int t = G.transfer;
    // While the partner can still follow, a change of winner is a hand change and the partner may
    // gain an entry. When it is out, the winner itself gains the entry and a length win. p starts
    // at 255, so the first trick counts as a change.
    if (Q->hold[q].count > i) {
      if (w != p) G.hand_changes[w]++;
      if (ruffer != 255) {
        if (q != p) G.entries[q]++;
      } else if (t != 255 && t != p) {
        G.entries[t]++;
      }
    } else if (ruffer == 255) {
      if (w != p) {
        G.entries[w]++;
        G.length_wins[w]++;
      }
      if (t != 255 && t != p) G.entries[t]++;
    }
    p = w;
  }
  int O1 = (S + 1) & 3, O2 = (S + 3) & 3;
  suit_count_group& G0 = R->group[0];
  G0.plus = (int8_t)(G0.tricks[S] + G0.tricks[S + 2] - G0.excess_ruffs[S] - G0.excess_ruffs[S + 2]);
  G0.score = (int8_t)(4 * G0.plus);
  int CT = 0, CS = 0;
  for (int g = 1; g <= 3 && g <= n; g++) {
    const suit_count_group& B = R->group[g - 1];
    CT += B.tricks[O1] + B.tricks[O2];
    CS += B.excess_ruffs[O1] + B.excess_ruffs[O2];
    suit_count_group& G = R->group[g];
    G.plus = (int8_t)(G.tricks[S] + G.tricks[S + 2] - G.excess_ruffs[S] - G.excess_ruffs[S + 2]);
    if (G.tricks[S] + G.tricks[S + 2] > 0) {
      // Of the g tricks lost before this group, those the opponents have in lower groups are
      // already accounted for. Lose then win gives 1 - 1 = 0 for group 1; win, win, lose, win
      // gives 1 - 0 = 1, as the opponents' trick sits in group 2.
      int minus = g - CT;
      if (minus > 0) {
        G.opp_ruffs = (int8_t)(G.excess_ruffs[O1] + G.excess_ruffs[O2]);
        minus -= G.opp_ruffs;
      }
      G.minus = (int8_t)minus;
    }
    if (CT < CS + g) {
      int v = CS + G.opp_ruffs;
      G.opp_ruffs = (int8_t)(v >= 2 ? 1 : v);
    }
    // One own trick with minus 1 scores 4 - 2 = 2, against 4 without it. Opponents' excess ruffs
    // were limited to 1 above when the lost tricks are not covered.
    G.score = (int8_t)(4 * G.plus + 3 * G.opp_ruffs - 2 * G.minus);
  }
}

// Entry 0 stands for no trump suit. The log is written after the count and does not affect it.
void count_suit_holdings_r(suit_count_record* R, int n, int side, int view, uint16_t entry,
                           uint16_t trump_entry) {
  const suit_state* Q = r_suit_state(entry);
  const lohi_side* V = &r_suit_lohi(entry)->side[view & 1];
  const suit_state* T = nullptr;
  byte ruffs[4] = {0, 0, 0, 0};
  if (trump_entry) {
    T = r_suit_state(trump_entry);
    for (int x = 0; x < 4; x++) {
      // Each seat's planned ruffs come from the view of the side with the longer trump holding; on
      // equal length each seat uses its own side's view.
      int v = side_of(x) == 0 ? (T->ew_long_len > T->ns_long_len ? 1 : 0)
                              : (T->ew_long_len >= T->ns_long_len ? 1 : 0);
      ruffs[x] = r_suit_trump(trump_entry, v)->ruffs[x];
    }
  }
  count_suit_holdings_on(R, n, side, Q, V, T, ruffs);
  if (get_log_amount(LOG_PLAY_IDEA) >= 4) {
    log_suit_state(LOG_PLAY_IDEA, Q, "");
    log_message(LOG_PLAY_IDEA, "%schl %d %s ", get_trace_indent(), n, side_name(side));
    log_message(LOG_PLAY_IDEA, "v %s %s erg:\n", side_name(view), get_strain_text(Q->suit));
    log_suit_counts_r(LOG_PLAY_IDEA, Q->suit, R, ' ');
  }
}

void log_seat_counts_r(int channel, const suit_count_group* g) {
  char line[240];
  int k = 0;
  static const int order[4] = {NORTH, EAST, SOUTH, WEST};
  for (int j = 0; j < 4; j++) {
    int s = order[j];
    k += snprintf(line + k, sizeof(line) - (size_t)k, "%c ", seat_letter(s));
    const int8_t* v[6] = {g->tricks, g->hand_changes, g->entries, g->length_wins, g->ruffs,
                          g->excess_ruffs};
    // One letter for each array above, in the same order: t tricks, p hand changes, n entries, l
    // length wins, r ruffs, s excess ruffs. Zero counts are left out. In the totals at the end of
    // the line s and n mean opp_ruffs and score instead.
    const char* name = "tpnlrs";
    for (int c = 0; c < 6; c++)
      if (v[c][s] > 0) k += snprintf(line + k, sizeof(line) - (size_t)k, "%c%d ", name[c], v[c][s]);
  }
  snprintf(line + k, sizeof(line) - (size_t)k, " = +%d -%d s%d n%d b%c\n", g->plus, g->minus,
           g->opp_ruffs, g->score, g->transfer == 255 ? '?' : seat_letter(g->transfer));
  log_message(channel, "%s", line);
}

void log_suit_counts_r(int channel, int suit, const suit_count_record* R, char mark) {
  log_message(channel, "%s%c %c: ", get_trace_indent(), mark, get_strain_text(suit)[0]);
  int printed = 0;
  for (int g = 0; g < 4; g++) {
    const suit_count_group& G = R->group[g];
    bool any = G.tricks[0] || G.tricks[1] || G.tricks[2] || G.tricks[3] || G.score;
    // Stops at the first empty group, so tricks in group 2 are not shown when group 1 has neither
    // tricks nor a score.
    if (!any) break;
    if (printed) log_message(channel, "%s     ", get_trace_indent());
    log_message(channel, "%d. ", g);
    log_seat_counts_r(channel, &G);
    printed++;
  }
  // The group lines end with their own line break; with none printed, the heading still has to be
  // closed.
  if (!printed) log_message(channel, "\n");
}
