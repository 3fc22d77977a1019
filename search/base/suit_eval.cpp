// Evaluations kept on a psuit: the high/low view of both sides and the trump
// roles, computed on first demand.
#include <cstring>
#include "core/log.h"
#include "core/pools.h"
#include "search/base/discard_eval.h"
#include "search/base/search_state.h"
#include "search/base/search_trace.h"
#include "search/base/suit_state.h"
#include "search/base/trump_counts.h"
#include "search/pq/weight_eval.h"
#include "search/search_session.h"

namespace {

// Works out which cards of a suit win rounds in each side's view and what trump cards are used
// for, keeps the results on the psuit, and finds or computes weight records for a request.
// view_builder goes down the positions from the top and fills one view; calc_suit_lohi runs it for
// both sides, reorders rounds and sets the lowest high position. calc_trump_roles reads those
// views, so check_clean has to fill them first. In the psuit's state, 1 means the views are still
// to be computed, 2 that they are there, and higher bits are added for later results. eval_tm
// keeps the current record inside the psuit and chains earlier ones behind it.
struct view_builder {
  const suit_state* s;
  lohi_side* V;
  int v;
  // Rounds recorded so far, and so also the index of the next entry.
  int n = 0;
  // The largest position used, which is the lowest card the view relies on.
  int maxpos = 0;
  // 13 means none; otherwise the index of an entry that the next recorded round pushes back by
  // one.
  int pending = 13;
  // By seat, cards left over beyond the rounds counted; wins() uses them up to absorb a card of
  // the other side.
  int spare[4] = {0, 0, 0, 0};

  // Outside the range the answer is 255, as for an empty slot, so callers can probe p + 1 freely.
  int holder(int p) const { return p >= 0 && p < 14 ? s->holder_at[p] : 255; }
  int hold_count(int seat) const { return seat < 4 ? s->hold[seat].count : 0; }

  void record(int p, int h) {
    if (n >= 6) return;
    V->tricks[h]++;
    // The new round goes before the pending one. With pending 1 and n 2, entry 1 moves to 2 and
    // the new card takes 1.
    if (pending != 13 && n == pending + 1) {
      V->top[n] = V->top[pending];
      V->win[n] = V->win[pending];
      V->top[pending] = (byte)p;
      V->win[pending] = (byte)h;
      pending = 13;
    } else {
      V->top[n] = (byte)p;
      V->win[n] = (byte)h;
    }
    V->tr[n] = 255;
    n++;
    if (p > maxpos) maxpos = p;
  }

  // Decides whether the card at p, held by h, wins a round of its own or falls under a spare card
  // of an opponent of h. In the second case no round is recorded and that spare is used up.
  void wins(int p, int h, int hn) {
    int m = partner_of(h), lho = next_seat(h), rho = previous_seat(h);
    if (hold_count(h) >= n + 2) spare[h]++;
    if (side_of(h) == v) {
      // For a card of the viewing side, the right-hand opponent's spare counts only when the
      // partner is void.
      if (spare[lho] > 0) spare[lho]--;
      else if (hold_count(m) == 0 && spare[rho] > 0) spare[rho]--;
      else record(p, h);
      return;
    }
    if (hold_count(rho) == 0 || spare[lho] <= 0) { record(p, h); return; }
    spare[lho]--;
    // A lead from rho passes h before it reaches lho, so lho, who won the round before, plays
    // behind h's card. The lead is noted on that earlier round.
    if (n > 0 && V->win[n - 1] == lho && (hn == lho || hn == rho)) V->tr[n - 1] = (byte)rho;
    if (hold_count(h) > 2 && n == 1 && hold_count(rho) == 1 && (hn == lho || hn == rho)) {
      pending = 1;
      record(p, h);
    }
  }

  // The finesse layout: exactly two entries.
  bool finesse(int O) {
    // Handles the top card with a, the second with the seat just before a, and the third with a's
    // partner c, such as ace, king and queen. A lead from c then passes b before a. The tests come
    // before the first write, so a false answer leaves the view untouched for walk().
    if (O != 2) return false;
    int a = holder(0), b = holder(1);
    if (a == 255 || b == 255 || side_of(a) == side_of(b) || b == next_seat(a)) return false;
    int c = partner_of(a);
    if (hold_count(a) == 1 || hold_count(b) > 2 || hold_count(c) == 0 || hold_count(partner_of(b)) > 2) return false;
    if (!(hold_count(b) >= 2 || hold_count(partner_of(b)) == 2) || holder(2) != c) return false;
    V->top[0] = 0; V->win[0] = (byte)a; V->tr[0] = 255; V->tricks[a]++;
    int d = holder(3);
    int pos = 1, win = b;
    if (d == c) {
      pos = 2; win = c; maxpos = 2;
      if (hold_count(b) >= 2) V->tr[0] = (byte)c;
    } else if (d == a) {
      pos = 3; win = a; maxpos = 3;
      if (hold_count(b) >= 2) V->tr[0] = (byte)c;
    } else if (d == b) {
      pos = 1; win = b; maxpos = 3;
      if (side_of(b) == v && hold_count(c) > 1) {
        if (hold_count(partner_of(b)) == 0) { pos = 2; win = c; }
        else V->tr[0] = (byte)partner_of(b);
      }
    } else {
      int e = holder(4);
      int pb = partner_of(b);
      if (hold_count(b) >= 2 && hold_count(pb) >= 2) {
        pos = 3; win = pb; maxpos = 4;
        if (side_of(b) == v && hold_count(c) > 1) {
          if (e == b || e == pb) V->tr[0] = (byte)pb;
          else { pos = 4; win = e; }
        }
      } else if (hold_count(b) == 1) {
        if (hold_count(c) < 2) { pos = 3; win = pb; maxpos = 4; }
        else { pos = 2; win = c; maxpos = 3; }
      } else {
        if (e == b) { pos = 4; win = b; }
        else { V->tr[0] = (byte)c; pos = 4; win = e; }
        maxpos = 4;
      }
    }
    // holder(4) is 255 when the suit has no fifth card; the round then goes to a, because win
    // indexes tricks by seat.
    if (win > 3) win = a;
    V->top[1] = (byte)pos; V->win[1] = (byte)win; V->tr[1] = 255; V->tricks[win]++;
    V->top[2] = 15; V->win[2] = 255; V->tr[2] = 255;
    n = 2;
    return true;
  }

  // Records at most O rounds, O being the longest holding of the side without the longest hand,
  // since that side has run out by then.
  void walk(int O) {
    if (O <= 0) return;
    for (int p = 0; n < 6 && holder(p) != 255; p++) {
      int h = holder(p), m = partner_of(h), hn = holder(p + 1), hp = p ? holder(p - 1) : 255;
      if (n < hold_count(h)) {
        wins(p, h, hn);
      } else if (n < hold_count(m)) {
        // h's cards are all used up by the rounds recorded, but its partner still has one for this
        // round. If the partner holds the card next to this one, the two are equal in value, so
        // the round is credited to the partner.
        if (hp == m) {
          if (n > 0 && p == V->top[n - 1] + 1) wins(p, h, hn);
          else record(p - 1, m), spare[h]++;
        } else if (hn == m) {
          if (spare[previous_seat(h)] <= 0) wins(p, h, hn);
          else {
            record(p + 1, m);
            spare[h]++;
            spare[previous_seat(h)]--;
            // The partner's card at p + 1 has just been counted, so the loop must not meet it
            // again.
            p++;
          }
        }
      } else if (hp != m && hn != m && p == 1) {
        if (hp < 4) spare[hp] = 0;
        if (maxpos < 1) maxpos = 1;
      }
      if (n >= O) break;
    }
  }
};

void swap_entries(lohi_side* V, int i, int j) {
  byte t;
  t = V->top[i]; V->top[i] = V->top[j]; V->top[j] = t;
  t = V->win[i]; V->win[i] = V->win[j]; V->win[j] = t;
  t = V->tr[i]; V->tr[i] = V->tr[j]; V->tr[j] = t;
}

}  // namespace

void calc_suit_lohi(const suit_state* s, lohi_block* out) {
  memset(out, 0, sizeof(*out));
  for (int v = 0; v < 2; v++) {
    // Six rounds at most plus one end entry, with 15 as position and 255 as seat.
    memset(out->side[v].top, 15, 7);
    memset(out->side[v].win, 255, 7);
    memset(out->side[v].tr, 255, 7);
  }
  if (s->total == 0) return;
  int L = s->hold[s->longest].count;
  int S = s->hold[partner_of(s->longest)].count;
  int O = s->ns_longest ? s->ew_long_len : s->ns_long_len;
  // Splits the long side's extra length. Holdings of 5 and 3 against 2 give short 1 and long 2; 5
  // and 1 against 3 give short 0 and long 2.
  if (S - O >= 0) { out->length_short = (int8_t)(S - O); out->length_long = (int8_t)(L - S); }
  else { out->length_short = 0; out->length_long = (int8_t)(L - O); }
  int maxpos[2] = {0, 0};
  for (int v = 0; v < 2; v++) {
    view_builder b;
    b.s = s;
    b.v = v;
    b.V = &out->side[v];
    // finesse() writes its own end entry, while walk() leaves it to be set here.
    if (!b.finesse(O)) {
      b.walk(O);
      b.V->top[b.n] = 15; b.V->win[b.n] = 255; b.V->tr[b.n] = 255;
    }
    lohi_side* V = b.V;
    // The shorter hand's winner goes first, unless the first round is a
    // lead from another hand (a finesse): the swap would drop that lead.
    if (V->win[0] < 4 && V->win[1] < 4 && V->win[1] == partner_of(V->win[0]) && V->tr[0] == 255 &&
        s->hold[V->win[1]].count < s->hold[V->win[0]].count) {
      byte first = V->win[0];
      swap_entries(V, 0, 1);
      V->tr[1] = first;
    }
    for (int seat = 0; seat < 4; seat++) {
      int c = s->hold[seat].count, pc = s->hold[partner_of(seat)].count;
      // Looks for a shorter hand whose cards all win but come after its partner's wins. Its run
      // goes to the front, so the longer hand's winners are left for later.
      if (c <= 0 || V->tricks[seat] != c || V->win[0] == seat || c >= pc) continue;
      int k = 0;
      while (k < 6 && V->win[k] == partner_of(seat)) k++;
      if (k >= 6 || V->win[k] != seat || k == 0) continue;
      // The moves overlap, so they read from a copy. Winners N N S S, with two cards in S and four
      // in N, have k = 2 and become S S N N.
      lohi_side copy = *V;
      int moved = 0;
      for (int j = k; j < 6 && copy.win[j] == seat && moved < c; j++, moved++) {
        V->top[moved] = copy.top[j]; V->win[moved] = copy.win[j]; V->tr[moved] = copy.tr[j];
      }
      for (int j = 0; j < k; j++) {
        V->top[moved + j] = copy.top[j]; V->win[moved + j] = copy.win[j]; V->tr[moved + j] = copy.tr[j];
      }
    }
    maxpos[v] = b.maxpos;
  }
  // The deeper of the two views counts, so a card that matters to either side stays among the high
  // ones.
  int lh = maxpos[0] > maxpos[1] ? maxpos[0] : maxpos[1];
  // Touching cards of one holder are equal in value, so the border never splits them: from 2, with
  // 3 and 4 in the same hand as 2, it moves to 4.
  auto extend = [&](int x) {
    while (x + 1 < 13 && s->holder_at[x + 1] != 255 && s->holder_at[x + 1] == s->holder_at[x]) x++;
    return x;
  };
  lh = extend(lh);
  const simtr* t = s->trick;
  // A trick in progress can make lower cards matter, because they may still beat the card now
  // winning. This needs a winning card of this suit and a next seat that can follow.
  if (t && t->played > 0 && card_in_suit(t->card[t->winner], s->suit)) {
    int next = (t->leader + t->played) & 3;
    if (t->played < 4 && s->hold[next].count > 0) {
      int w = s->pos_of_rank[card_rank(t->card[t->winner])];
      if (O >= 2 && lh < O && s->holder_at[lh + 1] != 255 &&
          side_of(s->holder_at[lh + 1]) != side_of(s->holder_at[lh]))
        lh = extend(lh + 1);
      if (lh < w) {
        // Only the last hand is to play, so the cards above the winning one at w are what counts,
        // and the border moves to w - 1.
        if (t->played == 3) {
          lh = extend(w - 1);
        } else {
          bool low = true;
          // The seats asked are those still to play except the last: two after the lead, one after
          // the second card.
          int seats_to_check = t->played == 1 ? 2 : 1;
          for (int k = 0, q = next; k < seats_to_check; k++, q = next_seat(q))
            if (s->hold[q].count > 0 && s->hold[q].top < lh) low = false;
          if (low) lh = extend(w - 1);
          // The best card among the seats that play after the next one: those above it also count
          // as high, so the border moves down to just before it.
          int best = 15;
          for (int q = next_seat(next); q != t->leader; q = next_seat(q))
            if (s->hold[q].count > 0 && s->hold[q].top < best) best = s->hold[q].top;
          if (best != 15 && lh < best) lh = extend(best - 1);
        }
      }
    }
  }
  out->lowest_high = (byte)lh;
}

// Gives the cards a role by position, once for each side's view. Earlier steps take precedence,
// since later ones mostly fill only roles still 0. A side without cards is skipped.
void calc_trump_roles(const suit_state* s, const lohi_block* l, trump_block* out) {
  for (int i = 0; i < 2; i++) {
    int mylen = i ? s->ew_long_len : s->ns_long_len;
    if (mylen <= 0) continue;
    trump_side& T = out->side[i];
    memset(T.roles, 0, sizeof(T.roles));
    // By side, the index of the last round it wins, counted from 0, so a side that wins just the
    // first round keeps 0 and gets nothing from the R loop below.
    int r[2] = {0, 0};
    const lohi_side& V = l->side[i];
    for (int j = 0; j < 7 && V.top[j] != 15; j++) {
      T.roles[V.top[j]] = TR_DRAW;
      if (V.win[j] < 4 && j > r[side_of(V.win[j])]) r[side_of(V.win[j])] = j;
    }
    for (int q = 0; q < 12 && s->holder_at[q] != 255; q++)
      if (s->holder_at[q] == s->holder_at[q + 1] && T.roles[q] == 0 && T.roles[q + 1] == TR_DRAW) {
        // Of two touching cards in one hand the higher one takes the drawing role: a mark on 3
        // moves to 2 when both have the same holder.
        T.roles[q] = TR_DRAW;
        T.roles[q + 1] = 0;
      }
    for (int k = 0; k < 4; k++) {
      int R = r[side_of(k)];
      const seat_holding& h = s->hold[k];
      if (R <= 0 || h.count < R) continue;
      // The hand's top R cards are meant for drawing; if the partner also has R cards, either hand
      // could do it, and the cards get the mixed role.
      int role = s->hold[partner_of(k)].count < R ? TR_DRAW : TR_DRRU;
      for (int j = 0, done = 0; j < h.count && done < R; j++, done++) {
        int p = s->lists[h.first + j];
        if (T.roles[p] == 0) T.roles[p] = (byte)role;
      }
    }
    int long_side = side_of(s->longest);
    int O = long_side ? s->ns_long_len : s->ew_long_len;
    for (int k = long_side; k < 4; k += 2) {
      const seat_holding& h = s->hold[k];
      if (O >= h.count) continue;
      bool pa_longer = O < s->hold[partner_of(k)].count;
      for (int j = 0; j < h.count; j++) {
        int p = s->lists[h.first + j];
        if (T.roles[p] != 0) continue;
        // The first O cards match the other side's longest holding; those beyond are surplus. A
        // hand of five against O = 3 has three and two, and a partner longer than O makes them
        // TR_DRRU and TR_STRU instead of TR_DRAW and TR_STOP.
        if (j < O) T.roles[p] = pa_longer ? TR_DRRU : TR_DRAW;
        else T.roles[p] = pa_longer ? TR_STRU : TR_STOP;
      }
    }
    for (int k = long_side; k < 4; k += 2) {
      int c = s->hold[k].count, pk = partner_of(k);
      if (!(c > 0 && c < s->hold[pk].count)) continue;
      int d = 0, q = -1;
      const seat_holding& ph = s->hold[pk];
      for (int j = 0; j < ph.count; j++) {
        int p = s->lists[ph.first + j];
        // The list runs from high to low, so q ends as the partner's lowest drawing card.
        if (T.roles[p] == TR_DRAW) { d++; q = p; }
      }
      // The longer hand has enough drawing cards by itself, so the shorter one's are freed for
      // ruffing. Going up from q, an opponent's card ends this, as the cards above it are no
      // longer in one run with q.
      if (d > 0 && d >= O)
        for (int p = q; p >= 0; p--) {
          int hh = s->holder_at[p];
          if (hh != k && hh != pk) break;
          if (hh == k && T.roles[p] == TR_DRAW) T.roles[p] = TR_RUFF;
        }
    }
    for (int q = 0; q < 13 && s->holder_at[q] != 255; q++)
      if (T.roles[q] == 0) T.roles[q] = TR_RUFF;
    for (int k = 0; k < 4; k++) {
      int my = side_of(k) ? s->ew_long_len : s->ns_long_len;
      int other = side_of(k) ? s->ns_long_len : s->ew_long_len;
      const seat_holding& h = s->hold[k];
      // If the side is shorter than the other and this hand wins no round, all its cards count as
      // ruffs, as the else branch does.
      if (my >= other || V.tricks[k] > 0) {
        int pk = partner_of(k);
        bool ruffing;
        // With equal lengths, the hand with fewer winning rounds or the lower top card is the
        // ruffing one; otherwise it is the side's short seat. Only that hand also counts its mixed
        // roles.
        if (h.count == s->hold[pk].count)
          ruffing = V.tricks[k] < V.tricks[pk] || s->hold[pk].top < h.top;
        else
          ruffing = k == (side_of(k) ? s->ew_short_seat : s->ns_short_seat);
        int n = 0;
        for (int j = 0; j < h.count; j++) {
          int role = T.roles[s->lists[h.first + j]];
          if (role == TR_RUFF || (ruffing && (role == TR_DRRU || role == TR_STRU))) n++;
        }
        T.ruffs[k] = (byte)n;
      } else {
        T.ruffs[k] = (byte)h.count;
      }
    }
  }
}

static bool check_clean(uint16_t index, const char* what) {
  psuit* p = get_psuit(index);
  if (p->state == 0) {
    search_fault("%s: psuit %u still clean, fatal\n", what, index);
    return false;
  }
  // Testing for exactly 1 works because the higher bits are added only after this step has made
  // the state 2. Later calls then reuse the stored views.
  if (p->state == 1) {
    calc_suit_lohi(&p->ss, &p->lohi);
    p->state = 2;
  }
  return true;
}

const lohi_block* get_psuit_lohi(uint16_t index) {
  check_clean(index, "lohi");
  return &get_psuit(index)->lohi;
}

int get_psuit_lowest_high(uint16_t index) { return get_psuit_lohi(index)->lowest_high; }

const lohi_side* get_psuit_lohi_side(uint16_t index, int side) {
  return &get_psuit_lohi(index)->side[side & 1];
}

// Computed for both sides at once on the first call, with bit 8 as the note that it is done; the
// side only picks the half returned.
const trump_side* get_psuit_trump_roles(uint16_t index, int side) {
  psuit* p = get_psuit(index);
  if (check_clean(index, "trump") && !(p->state & 8)) {
    calc_trump_roles(&p->ss, &p->lohi, &p->trump);
    p->state |= 8;
    if (is_log_channel_on(LOG_PLAY_IDEA)) {
      log_message(LOG_PLAY_IDEA, " after trump evaluation:\n");
      log_psuit(LOG_PLAY_IDEA, index, 32767);
    }
  }
  return &p->trump.side[side & 1];
}

int get_psuit_run_limit(uint16_t index, int side) {
  psuit* p = get_psuit(index);
  side &= 1;
  // One known bit per side, so any limit, 0 included, can be stored. Only the suit state is read,
  // so the views need not be there.
  if (!(p->run_limit_known & (1 << side))) {
    p->run_limit[side] = (byte)suit_run_limit(&p->ss, side);
    p->run_limit_known = (byte)(p->run_limit_known | 1 << side);
  }
  return p->run_limit[side];
}

int eval_psuit_discard(uint16_t index, disc_request* req) {
  psuit* p = get_psuit(index);
  // After a fault the request still gets a cost, so the caller does not read an unset one.
  if (!check_clean(index, "discard")) return req->cost = 100;
  p->state |= 8;
  return disc(&p->ss, &p->lohi, &p->discards, req);
}

void release_weight_contents(weight_record* w) { free_weight_steps(w); }

namespace {

// Swaps all but the links, so both records keep their places in the chain. The head lies inside
// the psuit and cannot be relinked.
void swap_contents(weight_record* a, weight_record* b) {
  weight_record* an = a->next;
  weight_record* bn = b->next;
  weight_record t = *a;
  *a = *b;
  *b = t;
  a->next = an;
  b->next = bn;
}

}  // namespace

namespace {

// This file's part of the search session.
struct suit_eval_part {
  char request_text[96];
};
suit_eval_part& part() { return session_part<suit_eval_part>(PART_SUIT_EVAL); }

// The request of a DYNA record as the trace shows it.
const char* request_text(const byte* r) {
  // One buffer per session: the text holds until the next call.
  auto& text = part().request_text;
  static const char* const kinds[] = {"NU", "SG", "SC", "DB", "SD", "FI", "AL"};
  auto side_code = [](byte b) { return b == 2 ? "QUI " : b == 1 ? "TRI " : b ? "?O? " : "000 "; };
  snprintf(text, sizeof(text), "%s %c %s%s tf N %d E %d ; no %d %d %d %d", r[0] < 7 ? kinds[r[0]] : "??",
           r[1] < 4 ? seat_letter(r[1]) : '-', side_code(r[2]), side_code(r[3]), r[4], r[5], r[6], r[7], r[8], r[9]);
  return text;
}

search_trick as_search_trick(const scen_trick* t) {
  // make_search_trick sets no seat pairs, so they are added here.
  search_trick st = make_search_trick(t->card, t->tag, t->leader, t->winner, t->count);
  st.n_pair = pack_seat_pair(t->n_pair);
  st.p_pair = pack_seat_pair(t->p_pair);
  return st;
}

}  // namespace

void dyna(int channel, const weight_record* w) {
  if (!is_log_channel_on(channel)) return;
  log_message(channel, "dyna: %s - nr %d - use %u\n", request_text(w->request), w->count, w->use);
  if (w->trump_psuit) {
    log_message(channel, "%sTrump:", get_trace_indent());
    log_psuit(channel, w->trump_psuit, 1);
  }
  int k = 0;
  for (const scen_trick* t = weight_steps(w); t; t = t->next, k++) {
    log_message(channel, "%s%02d ", get_trace_indent(), k);
    search_trick st = as_search_trick(t);
    log_search_trick(channel, &st, 1);
    if (t->row_after) log_psuit(channel, t->row_after, 1);
    // A trump row is shown only where it differs from the one printed at the top.
    if (t->trump_row && t->trump_row != w->trump_psuit) {
      log_message(channel, "%sTrump:", get_trace_indent());
      log_psuit(channel, t->trump_row, 1);
    }
  }
}

void log_psuit_weights(int channel, uint16_t index) {
  if (!is_log_channel_on(channel)) return;
  const psuit* p = get_psuit(index);
  if (!(p->state & 4)) return;
  for (int side = 0; side < 2; side++) {
    const weight_record& head = p->weights[side];
    log_message(channel, "%sv %s %s\n", get_trace_indent(), side_name(side), get_weight_kind_name(head.request[0]));
    if (head.request[0] == WK_LAST) {
      log_last_record(channel, &head);
      continue;
    }
    if (head.request[0] == WK_NONE) continue;
    // Indents the records below their side's line; the depth must be restored after the loop, as
    // the whole trace shares it.
    search_state().trace_depth++;
    int k = 0;
    for (const weight_record* w = &head; w; w = w->next, k++) {
      log_message(channel, "%sD%d: ", get_trace_indent(), k);
      dyna(channel, w);
    }
    search_state().trace_depth--;
  }
}

void log_last_record(int channel, const weight_record* w) {
  if (!is_log_channel_on(channel)) return;
  char line[160];
  int k = snprintf(line, sizeof(line), "%s  ", get_trace_indent());
  if (w->count > 0) {
    k += snprintf(line + k, sizeof(line) - (size_t)k, "%c %d  n %s ", seat_letter(w->request[2]), w->count,
                  format_seat_pair(w->request[4] | w->request[5] << 8));
    // The seats end at the first 255, at the record's count or after six, whichever comes first.
    for (int i = 0; i < 6 && i < w->count && w->last_seats[i] != 255; i++)
      k += snprintf(line + k, sizeof(line) - (size_t)k, " st%d %c ", i, seat_letter(w->last_seats[i]));
  } else {
    k += snprintf(line + k, sizeof(line) - (size_t)k, "no cards ");
  }
  log_message(channel, "%s\n", line);
}

// Answers a request from the records kept for this psuit and side, or computes it. The result is
// always the head inside the psuit, so a later call for the same psuit and side may change what
// the pointer shows.
weight_record* eval_tm(uint16_t index, uint16_t trump_psuit, int side, const byte request[10]) {
  psuit* p = get_psuit(index);
  bool idea = is_log_channel_on(LOG_PLAY_IDEA);
  if (idea) {
    log_message(LOG_PLAY_IDEA, "%sev--> ", get_trace_indent());
    log_psuit(LOG_PLAY_IDEA, index, 2);
  }
  if (!check_clean(index, "eval_tm")) return &p->weights[side & 1];
  p->state |= 4;
  weight_record* head = &p->weights[side & 1];
  // A last record is refilled in place, without looking at the chain, since its content is set for
  // the trump psuit passed in.
  if (head->request[0] == WK_LAST) {
    fill_last_record(index, trump_psuit, side, head);
    return head;
  }
  weight_record* oldest = nullptr;
  int linked = 0;
  for (weight_record* w = head; w; w = w->next) {
    if (w != head) {
      linked++;
      // Remembers the least recently used linked record, in case the chain is full and one has to
      // make room.
      if (w->use < head->use && (!oldest || w->use < oldest->use)) oldest = w;
    }
    // A hit needs the same trump psuit as well as the same ten request bytes, because the result
    // was computed against both.
    if (w->request[0] != WK_NONE && w->trump_psuit == trump_psuit && memcmp(w->request, request, 10) == 0) {
      // The hit changes places with the head, so the former head stays in the chain for later
      // requests.
      if (w != head) swap_contents(w, head);
      head->use = (uint16_t)tick_psuit_clock();
      return head;
    }
  }
  if (head->request[0] != WK_NONE) {
    if (oldest && linked >= get_chain_limit()) {
      // The steps of the record to be overwritten are released first, and its own link is put back
      // after the copy so that the chain stays whole.
      release_weight_contents(oldest);
      weight_record* keep = oldest->next;
      *oldest = *head;
      oldest->next = keep;
    } else {
      weight_record* w = (weight_record*)pool_alloc_small(sizeof(weight_record), "dynamic");
      *w = *head;
      w->next = head->next;
      head->next = w;
    }
    weight_record* keep = head->next;
    // The steps now belong to the copy in the chain, so the head is cleared without freeing them;
    // only its link is kept.
    memset(head, 0, sizeof(*head));
    head->next = keep;
  }
  const suit_state* s = &p->ss;
  int mine = side ? s->ew_long_len : s->ns_long_len;
  // Scenarios need cards on the asking side and a second hand to play with or against. If one hand
  // holds the whole suit, the last record is enough.
  bool dynamic = s->total > 0 && mine > 0 &&
                 (s->hold[partner_of(s->longest)].count > 0 ||
                  (side_of(s->longest) ? s->ns_long_len : s->ew_long_len) > 0);
  if (dynamic) {
    // The request and trump psuit go in before the evaluation, since they are the key by which
    // later calls find this record.
    memcpy(head->request, request, 10);
    head->trump_psuit = trump_psuit;
    head->use = (uint16_t)tick_psuit_clock();
    head->count = 0;
    head->steps = nullptr;
    if (!eval_suit_scenarios(index, trump_psuit, side, head)) {
      // Steps collected before the evaluation gave up are released before the head is filled as a
      // last record.
      free_weight_steps(head);
      fill_last_record(index, trump_psuit, side, head);
    }
  } else {
    fill_last_record(index, trump_psuit, side, head);
  }
  if (idea) {
    log_message(LOG_PLAY_IDEA, "%sev<-- ", get_trace_indent());
    if (head->request[0] == WK_LAST) log_last_record(LOG_PLAY_IDEA, head);
    else dyna(LOG_PLAY_IDEA, head);
  }
  return head;
}
