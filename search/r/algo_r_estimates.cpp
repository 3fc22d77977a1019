// Trick estimates of algorithm r: trump tricks of each side and the winners
// each seat can cash given its side's entries, from the suit trick counts.
#include <cstring>
#include "core/letters.h"
#include "core/log.h"
#include "search/base/search_trace.h"
#include "search/base/trump_counts.h"
#include "search/pq/trick_estimates.h"
#include "search/r/algo_r.h"
#include "search/r/algo_r_suits.h"
#include "search/schemes/scheme_tab.h"
#include "search/request_view.h"

namespace {

// Estimates the tricks the two sides can take from a position and judges whether that estimate can
// stand for the result. via_tt_r clears the shared table, loads the suit views, then counts trumps
// before side suits, because the side-suit count reads the drawing results, and finally turns the
// counters into winners per seat. From these it fills the two trick pairs and the per-suit record
// E. old_dcl_tops_r runs the same path with a mark in old_dcl, then either turns the deal down or
// adds the table to the estimate sum. A new run overwrites the table, so results must be used
// before then.
r_estimate_table& tab() { return algo_r().table; }
bool ch7() { return tab().trace && get_log_amount(LOG_PLAY_IDEA) >= 2; }
bool ch8() { return tab().trace && get_log_amount(LOG_PLAY_GENER) >= 6; }

// Counters are indexed by seat, suit and column, and the reference lets callers assign as well as
// read. EC_I holds tricks, EC_R ruffs, EC_AN the entries the suit asks of the seat, EC_AL length
// wins, EC_AP hand changes, and EC_SIX the hand changes of the other suits.
int16_t& C(int x, int k, int c) { return tab().count[x][k][c]; }

// Scheme trick values of the declaring side's suit; answers true when found.
bool scheme_tricks(int suit, scheme_tricks_request* req) {
  memset(req, 0, sizeof(*req));
  req->suit = tab().view[suit].ss;
  req->seat = tab().leader;
  req->trick_no = tab().played;
  return find_scheme_tricks(req) != 0;
}

// Mode 2 adds the value to the old count, mode 1 replaces it and other modes keep it. With old 3
// and value -1, mode 2 gives 2 and mode 1 gives -1, which is why callers clamp at zero. They use
// the result when it is below the old count, so a scheme can lower an estimate but not raise it.
int new_value(int mode, int value, int old) {
  if (mode == 2) return value + old;
  if (mode == 1) return value;
  return old;
}

// Fills the trump part of the table. It adds into trump_tricks and trump_counts without clearing
// them, so it relies on via_tt_r having zeroed the table first, and side_suits_r later reads
// draw_all from here.
void trump_tricks_r() {
  r_estimate_table& T = tab();
  int tr = T.trump;
  const suit_state* ts = T.view[tr].ss;
  uint16_t te = T.view[tr].entry;
  if (ch8()) log_message(LOG_PLAY_GENER, "%s--> trump_tricks %c\n", get_trace_indent(), seat_letter(T.leader));
  T.trump_view[0] = (int16_t)trump_view_side(ts, 0);
  T.trump_view[1] = (int16_t)trump_view_side(ts, 1);
  const suit_state* suits[4];
  for (int k = 0; k < 4; k++) suits[k] = T.view[k].ss;
  for (int x = 0; x < 4; x++) {
    int pot = ruff_potential(suits, tr, x);
    int ruffs = r_suit_trump(te, T.trump_view[side_of(x)])->ruffs[x];
    T.ruff_limit[x] = (int16_t)(pot < ruffs ? pot : ruffs);
    if (ts->hold[x].count == 0) T.ruff_limit[x] = 0;
  }
  bool modified = false;
  int dside = side_of(T.declarer);
  for (int j = 0; j < 2; j++) {
    suit_count_record& R = T.ruffed[j][tr];
    count_suit_holdings_r(&R, 5, j, T.trump_view[j], te, 0);
    if (ch7()) log_suit_counts_r(LOG_PLAY_IDEA, tr, &R, 't');
    for (int x = j; x < 4; x += 2) {
      int sum = 0;
      for (int g = 0; g < 4; g++) sum += R.group[g].tricks[x];
      // The trick count takes in the four groups, but the seat's entries, length wins and hand
      // changes come from group 0 alone. Those of the other groups go to trump_counts, which
      // via_tt_r hands to cut_trump_tricks.
      C(x, tr, EC_I) = (int16_t)sum;
      T.trump_tricks[j] = (int16_t)(T.trump_tricks[j] + sum);
      C(x, tr, EC_AN) = R.group[0].entries[x];
      C(x, tr, EC_AL) = R.group[0].length_wins[x];
      C(x, tr, EC_AP) = R.group[0].hand_changes[x];
      for (int g = 1; g < 4; g++) {
        T.trump_counts[x][0] = (int16_t)(T.trump_counts[x][0] + R.group[g].entries[x]);
        T.trump_counts[x][1] = (int16_t)(T.trump_counts[x][1] + R.group[g].length_wins[x]);
        T.trump_counts[x][2] = (int16_t)(T.trump_counts[x][2] + R.group[g].hand_changes[x]);
      }
    }
    if (j == dside && side_long_len(ts, j) != 1 && side_long_len(ts, 1 - j) + side_short_len(ts, 1 - j) >= 2) {
      scheme_tricks_request req;
      if (scheme_tricks(tr, &req)) {
        for (int x = j; x < 4; x += 2) {
          // t_mode and t_value speak about group 0, so the lowered figure becomes a ceiling for
          // the three counters taken from that group. If the count drops from 3 to 1, entries of 2
          // also become 1, while a counter at 0 stays.
          int old = R.group[0].tricks[x];
          int nv = new_value(req.t_mode[x], req.t_value[x], old);
          if (nv < old) {
            if (nv < 0) nv = 0;
            if (ch7()) log_message(LOG_PLAY_IDEA, "%smodify trump tt for %c from %d to %d\n", get_trace_indent(),
                                   seat_letter(x), old, nv);
            if (nv < C(x, tr, EC_AN)) C(x, tr, EC_AN) = (int16_t)nv;
            if (nv < C(x, tr, EC_AL)) C(x, tr, EC_AL) = (int16_t)nv;
            if (nv < C(x, tr, EC_AP)) C(x, tr, EC_AP) = (int16_t)nv;
            modified = true;
          }
          // p_mode and p_value speak about the seat's whole trump count. The side's total was
          // summed before the scheme was asked and must move by the same difference: a seat going
          // from 4 to 3 takes a side total of 6 to 5.
          old = C(x, tr, EC_I);
          nv = new_value(req.p_mode[x], req.p_value[x], old);
          if (nv < old) {
            if (nv < 0) nv = 0;
            if (ch7()) log_message(LOG_PLAY_IDEA, "%smodify trump tricks for %c from %d to %d\n",
                                   get_trace_indent(), seat_letter(x), old, nv);
            C(x, tr, EC_I) = (int16_t)nv;
            T.trump_tricks[j] = (int16_t)(T.trump_tricks[j] + nv - old);
            for (int k = 0; k < 3; k++) T.trump_counts[x][k]--;
            modified = true;
          }
        }
      }
    }
  }
  if (modified) {
    // Bit 1 tells via_tt_r that a scheme lowered something, which makes the estimate unsure. Bit 0
    // belongs to the caller and is left alone.
    T.old_dcl |= 2;
    if (T.trump_tricks[0] == 0 && T.trump_tricks[1] > 2) T.trump_tricks[1]--;
    else if (T.trump_tricks[0] > 2 && T.trump_tricks[1] == 0) T.trump_tricks[0]--;
  }
  count_trump_draw(ts, tr, T.leader, T.count, T.can_draw, T.draw_all, T.ruffs_after);
  if (ch7())
    log_message(LOG_PLAY_IDEA, "%strump2: can draw N/S %d (a%d) E/W %d (a%d), ruffs after N/S %d E/W %d\n",
                get_trace_indent(), T.can_draw[0], T.draw_all[0], T.can_draw[1], T.draw_all[1], T.ruffs_after[0],
                T.ruffs_after[1]);
  // ruff_limit must be filled for the four seats by now, as it bounds the ruffs in a side suit.
  // The two hands of a side share one safe_ruff slot, so when both can ruff the suit the mark of
  // the later seat stands.
  for (int k = 3; k >= 0; k--) {
    if (k == tr) continue;
    const suit_state* s = T.view[k].ss;
    for (int x = 0; x < 4; x++) {
      int mark = 0;
      int m = side_suit_ruffs(s, T.view[k].lohi, x, T.ruff_limit, &mark);
      if (m <= 0) continue;
      T.max_ruffs[x][k] = (int16_t)m;
      T.safe_ruff[side_of(x)][k] = (int16_t)mark;
    }
  }
  if (ch8())
    log_message(LOG_PLAY_GENER, "%s<-- trump_tricks r: %d %d\n", get_trace_indent(), T.trump_tricks[0],
                T.trump_tricks[1]);
}

void side_suits_r() {
  r_estimate_table& T = tab();
  int tr = T.trump;
  int dside = side_of(T.declarer);
  for (int j = 0; j < 2; j++) {
    if (ch7()) log_message(LOG_PLAY_IDEA, "%schanges for %s\n", get_trace_indent(), side_name(j));
    for (int k = 3; k >= 0; k--) {
      if (k == tr) continue;
      const suit_state* s = T.view[k].ss;
      if (s->hold[j].count + s->hold[j + 2].count == 0) continue;
      suit_count_record& R = T.plain[j][k];
      count_suit_holdings_r(&R, 0, j, j, T.view[k].entry, 0);
      if (ch7()) log_suit_counts_r(LOG_PLAY_IDEA, k, &R, 'n');
      // G is a copy, so a scheme changes the counters derived from it but leaves the record in
      // T.plain as it was counted.
      suit_count_group G = R.group[0];
      int h0 = s->holder_at[0];
      if (j == dside && h0 < 4 && side_of(h0) == j && side_long_len(s, j) != 1 &&
          s->hold[(j + 1) & 3].count + s->hold[(j + 3) & 3].count >= 2) {
        scheme_tricks_request req;
        if (scheme_tricks(k, &req))
          for (int x = j; x < 4; x += 2) {
            int nv = new_value(req.t_mode[x], req.t_value[x], G.tricks[x]);
            if (nv >= G.tricks[x]) continue;
            if (nv < 0) nv = 0;
            if (ch7()) log_message(LOG_PLAY_IDEA, "%smodify tt %c for %c from %d to %d\n", get_trace_indent(),
                                   strain_letter(k), seat_letter(x), G.tricks[x], nv);
            G.tricks[x] = (int8_t)nv;
            if (G.entries[x] > nv) G.entries[x] = (int8_t)nv;
            if (G.length_wins[x] > nv) G.length_wins[x] = (int8_t)nv;
            if (G.hand_changes[x] > nv) G.hand_changes[x] = (int8_t)nv;
          }
      }
      bool ruff_mode = false;
      suit_count_group* RG = nullptr;
      if (tr <= 3) {
        suit_count_record& RT = T.ruffed[j][k];
        count_suit_holdings_r(&RT, 0, j, j, T.view[k].entry, T.view[tr].entry);
        if (ch7()) log_suit_counts_r(LOG_PLAY_IDEA, k, &RT, 't');
        RG = &RT.group[0];
        const suit_state* ts = T.view[tr].ss;
        int opp_trumps = ts->hold[(j + 1) & 3].count + ts->hold[(j + 3) & 3].count;
        int long_trump = j ? ts->ew_long_seat : ts->ns_long_seat;
        int long_suit = j ? s->ew_long_seat : s->ns_long_seat;
        // Drawing trumps favours the plain count when it does not get in the way of cashing k: no
        // trumps are out against the side, its two hands have equal length in trumps or in k, or
        // one hand is long in both. Otherwise the count with ruffs may be used.
        bool draw = T.draw_all[j] == 1 &&
                    (opp_trumps == 0 || ts->hold[j].count == ts->hold[j + 2].count ||
                     s->hold[j].count == s->hold[j + 2].count || long_trump == long_suit);
        ruff_mode = !draw;
        // With one trump length in both hands the draw spends both hands'
        // trumps in rounds the higher one wins, and the lead stays there: the
        // other hand's tricks in k are cashed before the draw, as far as the
        // opponents' ruffs let them.
        if (draw && opp_trumps > 0 && ts->hold[j].count == ts->hold[j + 2].count &&
            s->hold[j].count != s->hold[j + 2].count && long_trump != long_suit) {
          int high = ts->hold[j].top < ts->hold[j + 2].top ? j : j + 2;
          if (G.tricks[partner_of(high)] > 0) ruff_mode = true;
        }
      }
      for (int x = j; x < 4; x += 2) {
        int A = G.tricks[x];
        const suit_count_group* src = &G;
        int i = A;
        if (RG) {
          // B is what the seat takes in the suit itself once ruffs are removed. It replaces A when
          // ruff_mode is set and it is lower: with A 3 and a ruffed count of 5 holding 2 ruffs and
          // 1 excess ruff, B is 2, and the seat's other figures then come from the ruffed group
          // too.
          int B = RG->tricks[x] - RG->ruffs[x] - RG->excess_ruffs[x];
          if (ruff_mode && B < A) {
            src = RG;
            i = B;
          }
        }
        C(x, k, EC_I) = (int16_t)i;
        C(x, k, EC_R) = src->ruffs[x];
        // A seat with no tricks of its own in k keeps the entries its side's
        // count needs of it: the leads through an opponent that make the
        // partner's cards good are its leads.
        if (i + src->ruffs[x] > 0 || src->entries[x] > 0) {
          C(x, k, EC_AN) = src->entries[x];
          C(x, k, EC_AL) = src->length_wins[x];
          // Hand changes serve as entries to other suits. A suit that first asks for an entry
          // itself cannot supply one, so its EC_AP stays at the zero of the cleared table.
          if (C(x, k, EC_AN) == 0) C(x, k, EC_AP) = src->hand_changes[x];
        }
      }
    }
    // The sums need the counters of the four suits, trumps included, so they follow the suit loop.
    // Hand changes of 1, 0, 2 and 0 give 2, 3, 1 and 3. A zero sum later marks the seat as having
    // no entry outside the suit.
    for (int x = j; x < 4; x += 2)
      for (int k = 0; k < 4; k++) {
        int sum = 0;
        for (int o = 0; o < 4; o++)
          if (o != k) sum += C(x, o, EC_AP);
        C(x, k, EC_SIX) = (int16_t)sum;
      }
  }
}

// Counts the unbroken run of highest cards in one hand, which it can cash without help. Holders N,
// N, S, N give North 2 and South 0.
int own_top_run(const suit_state* ss, int seat) {
  int n = 0;
  while (n < ss->total && ss->holder_at[n] == seat) n++;
  return n;
}

// Winners the seats can cash given the entries; answers the unsure mark.
int counted_winners(int for_old_dcl, const byte* suits_led, int only_seat, int* total_out) {
  // A nonzero for_old_dcl asks for a bare count, with no unsure marks and no update of need.
  // suits_led drops suits from both entries and winners, and only_seat 255 counts the four seats.
  // The function reads the counters left by side_suits_r and overwrites T.entries and the counted
  // seats' T.tops, so a second call replaces the first one's figures.
  r_estimate_table& T = tab();
  int tr = T.trump;
  int u = 0;
  for (int x = 0; x < 4; x++) {
    int e = 0;
    for (int k = 0; k < 4; k++)
      if (!suits_led || !suits_led[k]) e += C(x, k, EC_AP);
    T.entries[x] = (int16_t)e;
  }
  int total = 0;
  static const int order[4] = {NORTH, EAST, SOUTH, WEST};
  for (int oi = 0; oi < 4; oi++) {
    int s = order[oi];
    if (only_seat != 255 && s != only_seat) continue;
    int p = partner_of(s), sg = side_of(s);
    int best = 0;
    int tops = 0;
    for (int k = 3; k >= 0; k--) {
      if (k == tr || (suits_led && suits_led[k])) continue;
      int v = C(s, k, EC_I) + C(p, k, EC_I);
      if (v == 0) continue;
      const suit_state* ss = T.view[k].ss;
      // e decides whether the suit is tried again with one more entry to the seat. That pass is
      // dropped when the partner holds the top of a blocked suit, when the partner's tricks match
      // its whole length, when the seat wins by length, or when drawing trumps leaves the partner,
      // longer in them, ahead of the seat.
      int e = 1;
      int h0 = ss->holder_at[0];
      if (T.view[k].blocked[sg] && h0 == p) e = 0;
      if (ss->hold[p].count > 0 && T.view[k].side[sg]->tricks[p] >= ss->hold[p].count) e = 0;
      if (C(s, k, EC_AL) > 0) e = 0;
      if (!for_old_dcl && tr <= 3 && T.draw_all[sg]) {
        const suit_state* ts = T.view[tr].ss;
        if (ts->hold[(sg + 1) & 3].count + ts->hold[(sg + 3) & 3].count > 0 &&
            ts->hold[p].count > ts->hold[s].count)
          e = 0;
      }
      int first = 0;
      for (int j = 0; j <= e; j++) {
        int r;
        bool trace8 = get_log_amount(LOG_PLAY_GENER) >= 6 && T.trace;
        if (T.entries[p] < C(p, k, EC_AN) || T.entries[s] + j < C(s, k, EC_AN)) {
          r = tops_from_hand(k, s, ss, T.entries[p], C(s, k, EC_I), C(p, k, EC_I), trace8);
          if (!for_old_dcl && r < C(p, k, EC_I) && T.entries[p] != 0) u = 1;
          // The run of the two hands' tops may count more than the tricks
          // the hands were counted to make (after ruffs): no more than those.
          if (r > v) r = v;
          // The leader's count leans on the partner's tops: a short hand's
          // top that must fall on the other's, or a partner without entry,
          // can cost a trick, so the estimate cannot stand for the result.
          if (!for_old_dcl && s == T.leader && r > own_top_run(ss, s)) u = 1;
        } else {
          // When the partner's entries exactly meet what the suit asks, the suit is recounted with
          // one entry fewer and the loss is kept as the partner's need. If v is 3 and 1 trick
          // remains without that entry, need becomes 2 unless another suit already gave more.
          if (!for_old_dcl && C(p, k, EC_AN) == T.entries[p] && T.entries[p] > 0 && j == e) {
            int r2 = tops_from_hand(k, s, ss, T.entries[p] - 1, C(s, k, EC_I), C(p, k, EC_I), trace8);
            if (v - r2 > T.need[p]) T.need[p] = (int16_t)(v - r2);
          }
          r = v;
          // Tricks beyond the seat's own top run, with none of them the
          // partner's and none from length, come from the partner's leads
          // through an opponent: a partner without an entry never leads, and
          // the seat cashes what its own hand allows.
          if (!for_old_dcl && T.entries[p] == 0 && C(p, k, EC_I) == 0 && C(s, k, EC_AL) == 0 &&
              ss->hold[p].count > 0 && v > own_top_run(ss, s)) {
            r = get_tt_from_my_hand(k, s, ss, 0, C(s, k, EC_I), 0, trace8);
            if (r > v) r = v;
          }
          if (!for_old_dcl && v > 0 &&
              (T.entries[s] + j < C(s, k, EC_AL) + C(s, k, EC_AN) || C(p, k, EC_AL) + C(p, k, EC_AN) > T.entries[p]))
            u = 1;
        }
        // In a blocked suit the longer hand's own cards in it are no entry.
        if (T.view[k].limit[sg] != 255) {
          // Equal lengths make the partner count as the longer hand. The entries passed on leave
          // out the hand changes within k itself.
          int lg = ss->hold[s].count > ss->hold[p].count ? s : p;
          r = blocked_suit_tricks(ss, tr <= 3 ? T.view[tr].ss : nullptr, sg, lg,
                                  T.entries[lg] - C(lg, k, EC_AP), tr <= 3 ? C(lg, tr, EC_AP) : 0, r,
                                  T.view[k].limit[sg]);
        }
        // A count beyond what the leader cashes from its own hand needs the
        // lead back in one of the side's hands after the suit was led: when
        // either hand has no entry outside the suit, winners left in it may
        // be stranded, and the count is not sure.
        if (!for_old_dcl && s == T.leader && ss->hold[p].count > 0 && r > own_top_run(ss, s) &&
            (T.entries[s] - C(s, k, EC_AP) <= 0 || T.entries[p] - C(p, k, EC_AP) <= 0) &&
            r > r_suit_own_cash(T.view[k].entry, s))
          u = 1;
        if (j == 0) {
          first = r;
          tops += r;
        } else if (r - first > best) {
          best = r - first;
        }
      }
    }
    // The extra entry can be spent in one suit, so the largest gain is added once. Suits with 2
    // and 1 winners and gains of 1 and 2 give 3 plus 2, which is 5 and not 6.
    tops += best;
    T.tops[s] = (int16_t)tops;
    total += tops;
  }
  if (!for_old_dcl)
    for (int j = 0; j < 2; j++) {
      int suits = 0;
      for (int k = 0; k < 4; k++)
        if (C(j, k, EC_I) + C(j + 2, k, EC_I) != 0 && C(j, k, EC_AL) + C(j + 2, k, EC_AL) > 0) suits++;
      if (suits >= 2) u = 1;
    }
  if (total_out) *total_out = total;
  return u;
}

}  // namespace

int safe_trump_tricks(int side) {
  r_estimate_table& T = tab();
  if (T.trump > 3) return 0;
  return safe_trump_tricks_of(T.view[T.trump].ss, side, ch8());
}

int via_tt_r(int leader, int n, int dcl, r_estimate_record* E, trick_pair B, trick_pair* F, trick_pair* P,
             r_second_record* second, int trace) {
  r_estimate_table& T = tab();
  // Bit 0 of old_dcl is an input that arrives in the table itself, so it has to be saved across
  // the clearing.
  int old_dcl = T.old_dcl & 1;
  memset(&T, 0, sizeof(T));
  T.old_dcl = old_dcl;
  const trick_view* tv = get_trick_view();
  T.declarer = tv->declarer;
  T.leader = leader;
  T.partner = partner_of(leader);
  T.next = next_seat(leader);
  T.previous = previous_seat(leader);
  T.L = side_of(leader);
  T.O = 1 - T.L;
  T.played = 13 - n;
  T.left = n;
  T.dcl = dcl;
  T.trace = trace;
  int t = 13 - n;
  if (trace)
    log_message(LOG_PLAY_GENER, "%s--> via_tt %c tricks: o %d - b %s\n", get_trace_indent(), seat_letter(leader), n,
                format_trick_move(B));
  for (int k = 3; k >= 0; k--) {
    r_suit_view& v = T.view[k];
    v.entry = r_suit_index(k, t, 0);
    v.ss = r_suit_state(v.entry);
    v.lohi = r_suit_lohi(v.entry);
    v.side[0] = &v.lohi->side[0];
    v.side[1] = &v.lohi->side[1];
    // Without an entry outside the suit the side's run ends where one hand
    // wins a round with nothing more to lead.
    for (int j = 0; j < 2; j++) {
      v.blocked[j] = suit_blocked(v.ss, j);
      v.limit[j] = (byte)r_suit_run_limit(v.entry, j);
    }
  }
  int tr = get_search_trump();
  // The value 4 stands for notrump, and the tests against 3 keep it from being used as a suit
  // index.
  T.trump = tr >= 0 && tr <= 3 ? tr : 4;
  if (T.trump <= 3) {
    T.trump_flag = T.view[T.trump].ss->total > 0;
    if (T.trump_flag) trump_tricks_r();
  }
  side_suits_r();
  int u = counted_winners(0, nullptr, 255, nullptr);
  if (trace) {
    log_message(LOG_PLAY_GENER, "%sneed a: %d %d %d %d (u %d)\n", get_trace_indent(), T.need[0], T.need[1],
                T.need[2], T.need[3], u);
  }
  if (T.old_dcl & 2) u = 1;
  int L = T.L, O = T.O;
  int Pp[2] = {0, 0};
  int Tlen = 0;
  if (T.trump <= 3 && T.trump_flag) {
    const suit_state* ts = T.view[T.trump].ss;
    Pp[0] = T.trump_tricks[0];
    Pp[1] = T.trump_tricks[1];
    if (cut_trump_tricks(ts, T.trump, leader, T.count, T.trump_counts, Pp, ch8())) u = 1;
    // A trick to which a trump is played is won by a trump, and a hand with Tlen trumps plays them
    // to Tlen different tricks. Trump counts adding up to less are therefore unsure, and at most n
    // - Tlen tricks are open to the side suits.
    Tlen = ts->ns_longest ? ts->ns_long_len : ts->ew_long_len;
    if (Pp[L] + Pp[O] < Tlen) u = 1;
  }
  int Fp[2] = {B.ns, B.ew};
  // open is what the leader's side would still have to take in side suits. With n 5, 2 tricks
  // granted to the other side and trump counts of 3 and 1, it is -1, so the grant drops to 1 and
  // open to 0. If the grant itself falls below zero, it is set to 0 and each positive trump count
  // gives one back.
  int open = n - Fp[O] - Pp[L] - Pp[O];
  if (open > n - Tlen) open = n - Tlen;
  if (open < 0) {
    Fp[O] += open;
    open = 0;
    if (Fp[O] < 0) {
      Fp[O] = 0;
      if (Pp[L] > 0) Pp[L]--;
      if (Pp[O] > 0) Pp[O]--;
    }
  }
  int w = T.tops[leader];
  bool od = (T.old_dcl & 1) != 0;
  // An unsure count gives up one winner, and covered then asks for one to spare: 4 tops become 3,
  // which cover 2 open tricks but not 3. With bit 0 of old_dcl set the winner is kept, though
  // covered still wants the spare one.
  if (!od && u && w > 0) w--;
  T.covered = w >= open + u;
  int tn = T.tops[T.next], tp = T.tops[T.previous];
  int fo = Fp[O] > (tn < tp ? tn : tp) ? Fp[O] : (tn < tp ? tn : tp);
  T.all_cash = n <= Pp[L] + Pp[O] + fo + w;
  int sure = (!u || od) && open <= w;
  memset(E, 0, sizeof(*E));
  for (int k = 3; k >= 0; k--) {
    byte* rec = E->suit[k];
    rec[RS_LEADER] = (byte)leader;
    // The follow choices take 2 as a call to cash, while 1 on both sides leaves room for a holdup.
    rec[RS_CASH_NS] = rec[RS_CASH_EW] = (byte)(T.all_cash && k != T.trump ? 2 : 1);
    rec[RS_FLAGS_NS] = (byte)((T.need[NORTH] > 0 ? 8 : 0) + (T.need[SOUTH] > 0 ? 16 : 0));
    rec[RS_FLAGS_EW] = (byte)((T.need[EAST] > 0 ? 8 : 0) + (T.need[WEST] > 0 ? 16 : 0));
    for (int x = 0; x < 4; x++) rec[RS_SEAT + x] = (byte)(C(x, k, EC_SIX) == 0 ? 1 : 0);
    if (T.trump <= 3 && k != T.trump) {
      const suit_state* ts = T.view[T.trump].ss;
      int lt = ts->longest;
      if (lt < 4 && ts->hold[lt].count > ts->hold[partner_of(lt)].count) rec[RS_SEAT + lt] = 0;
    }
    const suit_state* s = T.view[k].ss;
    int h = s->holder_at[0];
    if (s->total < 4 || h > 3) continue;
    int q = partner_of(h);
    if (side_short_len(s, side_of(h)) < 2) continue;
    if (!(s->holder_at[1] == q || (s->holder_at[1] == h && s->holder_at[2] == q))) continue;
    int vh = T.tops[h] + (T.trump <= 3 ? C(h, T.trump, EC_I) : 0);
    int vq = T.tops[q] + (T.trump <= 3 ? C(q, T.trump, EC_I) : 0);
    // The win is steered to the hand with more tricks to cash. A tie in a side suit goes to the
    // longer trump hand if the side can draw; otherwise no preference is recorded.
    int chosen = vh > vq ? h : vq > vh ? q : 255;
    if (chosen == 255 && k != T.trump && T.trump <= 3 && T.can_draw[side_of(h)]) {
      const suit_state* ts = T.view[T.trump].ss;
      int sd = side_of(h);
      if (ts->hold[sd].count != ts->hold[sd + 2].count) chosen = sd ? ts->ew_long_seat : ts->ns_long_seat;
    }
    if (chosen == 255) continue;
    rec[RS_FLAGS_NS + side_of(chosen)] |= (byte)prefer_win_bit(chosen);
    if (ch8())
      log_message(LOG_PLAY_GENER, "%s prefer win %s%c\n", get_trace_indent(), get_strain_text(k),
                  seat_letter(chosen));
  }
  // The leader's side is credited with no more than its winners, and the rest goes to the second
  // record: open 5 with 3 winners gives 3 and 2.
  Fp[L] = open < w ? open : w;
  *F = tp_make(Fp[0], Fp[1]);
  *P = tp_make(Pp[0], Pp[1]);
  second->first = 0;
  second->second = 0;
  second->open = open - Fp[L] > 0 ? open - Fp[L] : 0;
  if (trace)
    log_message(LOG_PLAY_GENER, "%s<-- via_tt rc %d, a %d, cs %d - top %s trump %s\n", get_trace_indent(), sure, open,
                T.all_cash, format_trick_move(*F), format_trick_move(*P));
  T.old_dcl = old_dcl ? 1 : 0;
  return sure;
}

namespace {

// The deal does not fit the declaring side's earlier play.
bool dcl_tops_settle(int leader, int last_lead, int last_leader, const byte* suits_led, int skip, int n,
                     int sure, trick_pair F, trick_pair P) {
  // Both tests read the table as via_tt_r left it, and the first one overwrites entries and tops
  // through counted_winners, so nothing later should count on those.
  r_estimate_table& T = tab();
  if (last_lead == 255 || n < 4 || skip || !is_card_code(last_lead)) return false;
  const trick_view* tv = get_trick_view();
  int dside = side_of(tv->declarer);
  int mover = side_of(tv->player);
  int L = side_of(leader);
  if (tv->played == 0 && mover != dside) {
    bool ok = true;
    if (T.trump <= 3) {
      const suit_state* ts = T.view[T.trump].ss;
      if (ts->hold[L].count + ts->hold[L + 2].count > 0 || (suits_led && suits_led[T.trump])) ok = false;
    }
    if (ok) {
      int s = last_leader < 4 ? last_leader : tv->declarer;
      int total = 0;
      counted_winners(1, suits_led, s, &total);
      if (get_log_amount(LOG_PLAY_GENER) >= 6)
        log_message(LOG_PLAY_GENER, "%sold_dcl_tops %d\n", get_trace_indent(), total);
      // These three figures have to fit into the tricks that are left. Counts of 4, 2 and 1
      // against n 6 do not, and the deal is turned down.
      if (total + tp_get(F, L) + tp_get(P, 1 - L) > n) return true;
    }
  }
  if (T.covered && mover != dside && sure && card_suit(last_lead) != T.trump) {
    int k = card_suit(last_lead);
    int d = tv->declarer, m = partner_of(d);
    if (C(d, k, EC_I) == 0 && C(d, k, EC_R) == 0 && C(m, k, EC_I) == 0 && C(m, k, EC_R) == 0) return true;
  }
  return false;
}

}  // namespace

int old_dcl_tops_r(int leader, int last_lead, int last_leader, const byte* suits_led, int skip, int n, int dcl,
                   r_estimate_record* E, r_second_record* second) {
  r_estimate_table& T = tab();
  // via_tt_r carries this bit through its clearing. It lets an unsure count keep its full winners
  // and still be answered as sure, so it is reset right after the call.
  T.old_dcl = 1;
  trick_pair F, P;
  int sure = via_tt_r(leader, n, dcl, E, tp_make(0, 0), &F, &P, second, get_log_amount(LOG_PLAY_GENER) >= 4);
  T.old_dcl = 0;
  // Returning here keeps the estimate of a deal that does not fit out of the sum.
  if (dcl_tops_settle(leader, last_lead, last_leader, suits_led, skip, n, sure, F, P)) return 1;
  add_trick_estimates_r(get_estimate_sum(), &T);
  return 0;
}
