// Trick plans of a suit simulated from its top tricks and the trump roles,
// cached per (trumps, side, suit) with the psuits they were made from.
#include <cstring>
#include "core/log.h"
#include "search/base/search_trace.h"
#include "search/base/suit_state.h"
#include "search/pq/trick_plan.h"
#include "search/pq/weight_eval.h"
#include "search/search_session.h"

namespace {

// Works out, round by round, who wins the tricks of one suit, and files each win in the row
// numbered by the tricks the winner's opponents have taken so far. plan_suit_tricks simulates the
// rounds and keeps its result in the session's cache; plan_suit_tricks_by_weights follows the
// records of eval_tm and is not cached. Both start from a cleared plan and end in plan_totals,
// which turns the counts into plus, minus, s and the score. Cache entries hold references on their
// psuits, so a filled cache has to be emptied through clear_lohi_cache.
struct lohi_cache_entry {
  uint16_t suit_row, trump_row;
  int count, mode;
  trick_plan plan;
};
// This file's part of the search session.
struct trick_plan_part {
  lohi_cache_entry cache[16];
  uint64_t computed = 0;
};
trick_plan_part& part() { return session_part<trick_plan_part>(PART_TRICK_PLAN); }

void clear_plan(trick_plan* p) {
  memset(p, 0, sizeof(*p));
  // 255 marks that no seat is recorded in b; a plain zero would read as seat 0.
  for (int k = 0; k < 4; k++) p->row[k].b = 255;
}

// Row totals of a side's plan: "+" its net rounds, "-" the rounds it gives up
// first, "s" the opponents' ruffs, "n" the score.
void plan_totals(trick_plan* p, int count, int a) {
  trick_plan& plan = *p;
  int pa = a + 2, o1 = 1 - a, o2 = 3 - a;
  // T and U carry the opponents' tricks and excess ruffs from the rows before j. They also grow
  // over rows past count, whose totals stay zero.
  int T = 0, U = 0;
  for (int j = 0; j < 4; j++) {
    plan_row& row = plan.row[j];
    // An excess ruff is counted under PC_T as well, so it is taken off again here.
    int mine = row.c[a][PC_T] + row.c[pa][PC_T] - row.c[a][PC_S] - row.c[pa][PC_S];
    if (j == 0) {
      row.plus = (int8_t)mine;
      row.minus = row.s = 0;
      row.n = (int8_t)(4 * row.plus);
    } else if (j <= count && j <= 3) {
      row.plus = (int8_t)mine;
      int minus = 0, sv = 0;
      if (row.c[a][PC_T] + row.c[pa][PC_T] > 0) {
        // Row j stands for j tricks lost, and the T tricks the opponents took in earlier rows are
        // already part of them. With j = 2 and T = 1 one trick is left to give up, less the
        // opponents' excess ruffs in this row.
        minus = j - T;
        if (minus > 0) {
          sv = row.c[o1][PC_S] + row.c[o2][PC_S];
          minus -= sv;
        } else {
          minus = 0;
        }
      }
      // Here s also takes in the excess ruffs of the earlier rows. Two or more count as 1, so s
      // adds at most 3 to the score.
      if (T < U + j) {
        sv = U + sv;
        if (sv >= 2) sv = 1;
      }
      row.minus = (int8_t)minus;
      row.s = (int8_t)sv;
      // Two own tricks in row 1, no ruffs and no opposing trick in row 0 give plus 2, minus 1, s 0
      // and a score of 8 - 2 = 6.
      row.n = (int8_t)(4 * row.plus - 2 * row.minus + 3 * row.s);
    }
    T += row.c[o1][PC_T] + row.c[o2][PC_T];
    U += row.c[o1][PC_S] + row.c[o2][PC_S];
  }
}

}  // namespace

uint64_t plan_computations() { return part().computed; }

// Zeroes the entries without releasing their psuits, so it suits a cache that holds no references
// yet.
void alloc_lohi_cache() { memset(part().cache, 0, sizeof(part().cache)); }

// Gives back both references of each entry before zeroing; the indices are the only record of what
// has to be released.
void clear_lohi_cache() {
  for (auto& e : part().cache) {
    release_psuit(e.suit_row);
    release_psuit(e.trump_row);
  }
  memset(part().cache, 0, sizeof(part().cache));
}

void plan_suit_tricks(trick_plan* out, int count, int a, int b, int d, int e) {
  bool trumps = e <= 3 && e != d;
  // One slot per suit, side and trump or no-trump case: suit 2, side 1 with trumps gives 1 + 2 + 8
  // = 11. A new position in the same case replaces the old plan.
  lohi_cache_entry& slot = part().cache[(trumps ? 1 : 0) + 2 * a + 4 * d];
  uint16_t si = peek_psuit(d);
  uint16_t ti = trumps ? peek_psuit(e) : 0;
  // The test for a nonzero suit_row keeps an empty slot from matching when no psuit is on the
  // stack.
  if (slot.suit_row == si && slot.suit_row && slot.trump_row == ti && slot.count == count && slot.mode == b) {
    *out = slot.plan;
    return;
  }
  release_psuit(slot.suit_row);
  release_psuit(slot.trump_row);
  slot.suit_row = slot.trump_row = 0;
  part().computed++;
  trick_plan plan;
  clear_plan(&plan);
  const suit_state* s = get_psuit_suit_state(si);
  const lohi_side& view = get_psuit_lohi(si)->side[b & 1];
  int trumps_left[4] = {0, 0, 0, 0}, ruffs[4] = {0, 0, 0, 0}, spent[4] = {0, 0, 0, 0};
  if (trumps) {
    const suit_state* T = get_psuit_suit_state(ti);
    // Each side's roles come from the view of the side with the longer trump hand; at equal length
    // each side uses its own view.
    int ns_view = T->ew_long_len > T->ns_long_len ? 1 : 0;
    int ew_view = T->ew_long_len >= T->ns_long_len ? 1 : 0;
    for (int q = 0; q < 4; q++) {
      trumps_left[q] = T->hold[q].count;
      ruffs[q] = get_psuit_trump_roles(ti, side_of(q) ? ew_view : ns_view)->ruffs[q];
    }
  }
  int won[2] = {0, 0};
  int prev = 255;
  int longer = a ? s->ew_long_len : s->ns_long_len;
  // Runs for as many rounds as the longer hand of side a has cards. From round 6 on, or where the
  // view has no top card (15), the longest hand is taken as the holder.
  for (int i = 0; i < longer; i++) {
    int h = i < 6 && view.top[i] != 15 ? view.win[i] : s->longest;
    int ruffer = 255;
    if (trumps) {
      int cand[2], nc = 0;
      for (int q = 0; q < 4; q++)
        if (side_of(q) != side_of(h) && trumps_left[q] > 0 && i >= s->hold[q].count) {
          // Each opponent of the holder who is void and has a trump left is charged one trump
          // here. When both qualify, one gets it back below.
          trumps_left[q]--;
          spent[q]++;
          cand[nc++] = q;
        }
      if (nc == 1) {
        ruffer = cand[0];
      } else if (nc == 2) {
        int sw = cand[0] >= 2 ? cand[0] : cand[1];   // South or West
        int ne = partner_of(sw);
        // The South or West hand ruffs while its spent trumps, this one included, stay within its
        // role's number; after that its partner takes over.
        ruffer = ruffs[sw] >= spent[sw] ? sw : ne;
        int back = partner_of(ruffer);
        trumps_left[back]++;
        spent[back]--;
      }
    }
    int m = ruffer != 255 ? ruffer : h;
    // The row is the number of tricks the other side has won so far. Wins beyond row 3 are not
    // stored but still count in won, which decides later rows.
    int k = won[1 - side_of(m)];
    won[side_of(m)]++;
    if (k <= 3) {
      plan_row& row = plan.row[k];
      row.c[m][PC_T]++;
      // spent already includes this ruff: with a role of one ruff, the first is filed as PC_R and
      // the second as PC_S.
      if (ruffer != 255) row.c[m][ruffs[m] >= spent[m] ? PC_R : PC_S]++;
      int pm = partner_of(m);
      if (ruffer == 255 && row.b == 255 && i > 0 && s->hold[pm].count > 0) {
        int q = i < 6 ? view.top[i] : 15;
        // Excluding 15 and 0 keeps q + 1 and q - 1 meaningful. The partner is recorded when the
        // place at q - 1 is with the player before the winner, who has more than i + 1 cards, and
        // the place at q + 1 is not with the winner's side.
        if (q != 15 && q != 0 && s->holder_at[q + 1] != m && s->holder_at[q + 1] != pm &&
            s->holder_at[q - 1] == previous_seat(m) && s->hold[previous_seat(m)].count > i + 1)
          row.b = (uint16_t)pm;
      }
      if (s->hold[pm].count > i) {
        // prev starts at 255, which is no seat, so the first round counts as a change of hand.
        if (prev != m) row.c[m][PC_P]++;
        if (ruffer != 255 && prev != pm) row.c[pm][PC_N]++;
      } else if (prev != m && ruffer == 255) {
        row.c[m][PC_N]++;
        row.c[m][PC_L]++;   // a length win: the partner has no card left
      }
    }
    prev = m;
  }
  plan_totals(&plan, count, a);
  slot.plan = plan;
  slot.suit_row = si;
  slot.trump_row = ti;
  slot.count = count;
  slot.mode = b;
  // The slot keeps a reference on both psuits, so the indices compared at the top go on standing
  // for the same states. The next replacement or clear_lohi_cache releases them.
  add_psuit_ref(si);
  add_psuit_ref(ti);
  *out = plan;
}

void log_trick_plan(int channel, int strain, const trick_plan* p, char mark) {
  if (!is_log_channel_on(channel)) return;
  log_message(channel, "%s%c %c: ", get_trace_indent(), mark, strain_letter(strain));
  bool first = true;
  for (int j = 0; j < 4; j++) {
    const plan_row& r = p->row[j];
    bool any = r.n != 0;
    for (int q = 0; q < 4; q++) any |= r.c[q][PC_T] > 0;
    if (!any) continue;
    if (!first) log_message(channel, "%s     ", get_trace_indent());
    first = false;
    log_message(channel, "%d. ", j);
    log_trick_plan_row(channel, &r);
  }
  if (first) log_message(channel, "\n");
}

void log_trick_plan_row(int channel, const plan_row* r) {
  if (!is_log_channel_on(channel)) return;
  char line[256];
  int k = 0;
  // Indexed by the PC_ code itself, so the letters must follow the numbering of the codes; order
  // only sets the printing sequence.
  static const char letters[] = "tnlprs";
  static const int order[] = {PC_T, PC_P, PC_N, PC_L, PC_R, PC_S};
  for (int q = 0; q < 4; q++) {
    k += snprintf(line + k, sizeof(line) - (size_t)k, "%c ", seat_letter(q));
    for (int c : order)
      if (r->c[q][c] > 0) k += snprintf(line + k, sizeof(line) - (size_t)k, "%c%d ", letters[c], r->c[q][c]);
  }
  log_message(channel, "%s = +%d -%d s%d n%d b%c\n", line, r->plus, r->minus, r->s, r->n,
              r->b == 255 ? '-' : seat_letter(r->b));
}

// The plan read from the weight records: the main trick of each record is
// played, the record of the suit after it gives the next trick. The side to
// move leads the first trick, the side of the plan every later one. A LAST
// record ends the chain: its long hand takes its extra tricks, ruffed by the
// listed seats in turn.
void plan_suit_tricks_by_weights(trick_plan* out, int count, int a, int to_move, int d, int e,
                                 const byte request[10]) {
  clear_plan(out);
  bool trumps = e <= 3 && e != d;
  uint16_t si = peek_psuit(d);
  uint16_t ti = trumps ? peek_psuit(e) : 0;
  // The walk owns a reference on its current pair of psuits, from here until the pair is replaced
  // or the loop ends.
  add_psuit_ref(si);
  add_psuit_ref(ti);
  int won[2] = {0, 0};
  int prev = 255;
  int side = to_move & 1;
  for (int round = 0; round < 13 && si && get_psuit_suit_state(si)->total > 0 && !is_search_abandoned(); round++) {
    const weight_record* w = eval_tm(si, ti, side, request);
    side = a & 1;
    if (w->request[0] == WK_LAST) {
      int seat = w->request[2];
      for (int k = 0; k < w->count && seat < 4; k++) {
        // Past the six listed seats, or at an entry of 255, nobody ruffs and the long hand wins
        // the trick.
        int ruffer = k < 6 ? w->last_seats[k] : 255;
        int m = ruffer < 4 ? ruffer : seat;
        int row = won[1 - side_of(m)];
        won[side_of(m)]++;
        if (row > 3) continue;
        plan_row& r = out->row[row];
        r.c[m][PC_T]++;
        if (ruffer < 4) r.c[m][PC_R]++;
        if (prev != 255) r.c[m][prev == m ? PC_L : PC_N]++;
        prev = m;
      }
      break;
    }
    const scen_trick* t = weight_steps(w);
    if (!t || t->count < 4) break;
    int m = t->winner;
    int row = won[1 - side_of(m)];
    won[side_of(m)]++;
    if (row <= 3) {
      plan_row& r = out->row[row];
      r.c[m][PC_T]++;
      // A leader who wins his own trick is filed as PC_L, any other winner as PC_N.
      r.c[m][m == t->leader ? PC_L : PC_N]++;
      if (t->p_pair[1] < 4) r.c[t->p_pair[1]][PC_P]++;
      if (r.b == 255)
        for (int k = 0, q = t->leader; k < 4; k++, q = next_seat(q))
          if (t->tag[q] == 3) { r.b = (uint16_t)q; break; }
      if (card_suit(t->card[m]) != card_suit(t->card[t->leader])) r.c[m][t->tag[m] == 7 ? PC_S : PC_R]++;
    }
    prev = m;
    uint16_t next_si = t->row_after;
    // A zero trump_row in the step means that the trick left the trumps as the record had them, so
    // the current psuit stays.
    uint16_t next_ti = t->trump_row ? t->trump_row : ti;
    // The new pair is referenced before the old one is released: both may be the same trump psuit,
    // whose last reference could otherwise go.
    add_psuit_ref(next_si);
    add_psuit_ref(next_ti);
    release_psuit(si);
    release_psuit(ti);
    si = next_si;
    ti = next_ti;
  }
  release_psuit(si);
  release_psuit(ti);
  plan_totals(out, count, a & 1);
}
