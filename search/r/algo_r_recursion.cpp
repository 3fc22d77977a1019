// The depth-first search of algorithm r: one call expands one move of the
// searched line over the seat's choice list, within a node budget.
#include <cstddef>
#include <cstring>
#include "core/letters.h"
#include "core/log.h"
#include "search/base/bound_stack.h"
#include "search/base/search_state.h"
#include "search/base/search_trace.h"
#include "search/pq/decision_tree.h"
#include "search/pq/trick_analysis.h"
#include "search/r/algo_r.h"
#include "search/r/algo_r_suits.h"
#include "search/r/decision_store.h"
#include "search/request_view.h"

namespace {

trick_pair plus(trick_pair a, trick_pair b) { return tp_make(a.ns + b.ns, a.ew + b.ew); }

// The last trick: every seat plays the one card it has left.
trick_pair play_last_trick(int t, int leader) {
  int win_card = 255, winner = leader;
  for (int k = 0, s = leader; k < 4; k++, s = next_seat(s)) {
    int card = 255;
    for (int suit = 3; suit >= 0 && card == 255; suit--) {
      const suit_state* ss = r_state_at(suit, t, 0);
      if (ss->hold[s].count > 0) card = card_code(ss->rank_at[ss->lists[ss->hold[s].first]], suit);
    }
    if (card == 255) continue;
    if (win_card == 255 || search_card_beats(win_card, card, get_search_trump())) {
      win_card = card;
      winner = s;
    }
  }
  trick_pair r = tp_make(0, 0);
  tp_add(r, side_of(winner), 1);
  return r;
}

void log_line_trick(const r_trick& T) {
  search_trick st = make_search_trick(T.card, nullptr, T.leader, T.winner, T.played);
  log_search_trick(LOG_PLAY_GENER, &st, 0);
}

// The hands left at the start of trick t as a deal diagram.
void log_remaining_hands(int t) {
  byte hands[4][4][14];
  memset(hands, 0, sizeof(hands));
  for (int suit = 0; suit < 4; suit++) {
    const suit_state* ss = r_state_at(suit, t, 0);
    for (int seat = 0; seat < 4; seat++) {
      const seat_holding& h = ss->hold[seat];
      for (int k = 0; k < h.count; k++) {
        int rank = ss->rank_at[ss->lists[h.first + k]];
        if (rank >= 0 && rank < 13) hands[seat][suit][rank] = 1;
      }
      hands[seat][suit][13] = h.count;
    }
  }
  log_deal_hands(LOG_PLAY_GENER, hands, get_trace_indent());
}

}  // namespace

uint64_t r_sub_budget(uint64_t b, int c, int i, int spread) {
  if (c <= 1) return b;
  if (spread) return i == 0 ? b / 2 : i == 1 ? b / 3 : i == 2 ? b / 4 : b / 5;
  return c == 2 ? b / 2 : c == 3 ? b / 3 : b / 4;
}

// Two choices lose the second only when the first spent twice the budget:
// without that, a budget spent deep in the deal still left every move with
// two or more choices two lines, and the work grew by the power of the moves.
int r_narrow_by_budget(int c, uint64_t spent, uint64_t b) {
  if (c < 2 || spent <= b) return c;
  if (c == 2) return spent > 2 * b ? 1 : 2;
  return c > 3 && spent > 2 * b ? c - 2 : c - 1;
}

int r_correct_result(trick_pair* r, trick_pair est, int trace) {
  int changed = 0;
  for (int side = 0; side < 2; side++) {
    int d = tp_get(est, side) - tp_get(*r, side);
    if (d <= 0) continue;
    if (trace)
      log_message(LOG_PLAY_GENER, "%s!play missed calc for %s by %d, correcting\n", get_trace_indent(),
                  side_name(side), d);
    tp_add(*r, side, d);
    tp_add(*r, 1 - side, -d);
    changed = 1;
  }
  return changed;
}

namespace {

// One move of the searched line: where it stands and what the loop over its
// choices reads.
struct move_ctx {
  int t, m, n;        // trick, cards in the trick, tricks left
  int seat, side;
  int first_trick;
  int mode;           // the decision store's mode
  int range_first, range_last;
  bool declaring;     // the seat is of the declaring side
  bool in_range;      // a lead of the declaring side within the search range
  bool tr;            // traced
};

move_ctx open_move(int m, int n) {
  r_state& R = algo_r();
  move_ctx x;
  x.t = 13 - n;
  x.m = m;
  x.n = n;
  x.seat = (R.tricks[x.t].leader + m) & 3;
  x.side = side_of(x.seat);
  x.first_trick = R.first_trick;
  int amount = get_log_amount(LOG_PLAY_GENER);
  x.tr = (amount >= 4 && x.t <= x.first_trick + 1) || (amount >= 5 && x.t <= x.first_trick + 2) ||
         (amount >= 6 && n >= 4) || amount >= 7;
  x.mode = get_analysis_settings()->store_mode;
  get_r_search_range(&x.range_first, &x.range_last);
  x.declaring = x.side == side_of(get_trick_view()->declarer);
  x.in_range = x.range_first <= x.t && x.t <= x.range_last && m == 0 && x.declaring;
  return x;
}

// The seat's choices: the decision store's full-hand leads in its modes 4
// and 5, else the choice list, narrowed by the weighting above the depth
// limit. Answers their number (at most 13) in the state's choice list.
int choose_moves(const move_ctx& x, ds_fh_entry** fh) {
  r_state& R = algo_r();
  int c = 0;
  if ((x.mode == 4 || x.mode == 5) && x.in_range) {
    int cards[13], hints[13];
    int k = ds_get_fh_choices(x.seat, x.t, R.side_tricks[x.t], x.tr, fh, cards, hints);
    for (int i = 0; i < k && i < 13; i++) {
      R.choice[i].card = (uint16_t)cards[i];
      r_work()[i] = r_choice_work{};
      r_work()[i].hint1 = (uint16_t)hints[i];
    }
    c = k > 13 ? 13 : k;
  }
  if (c == 0) {
    r_choice_header& H = r_header();
    H.trick = x.t;
    H.depth_limit = get_r_depth_limit();
    H.seat = x.seat;
    R.position = R.tricks[x.t];
    R.est = &R.est_rec[x.t];
    R.est2 = &R.est_rec2[x.t];
    int c0 = make_r_choices(x.tr);
    c = c0;
    if (x.n >= 3 && c0 >= 2) {
      int k = apply_q_weight(c0, x.tr);
      if (x.n > get_r_depth_limit()) c = k;
    }
    if (c > 13) c = 13;
  }
  return c;
}

// The next move of the trick; a result below what the choice promised its
// side is corrected.
trick_pair next_move(const move_ctx& x, const r_choice& choice, uint64_t sub, selnode* cnode) {
  r_state& R = algo_r();
  selnode* child = nullptr;
  if (cnode && is_select_tree_move(x.t, x.m + 1, R.tricks[x.t].leader)) {
    child = new_selnode();
    cnode->child = child;
  }
  trick_pair r = recurs(x.m + 1, x.n, sub, child);
  int p = choice.promised;
  if (p > 0 && tp_get(r, x.side) < p) {
    int d = p - tp_get(r, x.side);
    if (x.tr)
      log_message(LOG_PLAY_GENER, "%s!recurs missed top for %c by %d, correcting\n", get_trace_indent(),
                  seat_letter(x.seat), d);
    if (tp_get(r, 1 - x.side) >= d) {
      tp_add(r, x.side, d);
      tp_add(r, 1 - x.side, -d);
    } else if (x.tr) {
      log_message(LOG_PLAY_GENER, "%scannot correct ? %d %d\n", get_trace_indent(), tp_get(r, 1 - x.side), d);
    }
  }
  if (x.t == x.first_trick) R.line[x.m] = R.best_line[x.m + 1];
  return r;
}

// The position after the trick from the table of searched positions, or cut
// by the bounds; answers false when it must be searched. name: the trace kind.
bool stored_or_cut(int w, int t1, int n1, bool table, trick_pair* r, const char** name) {
  r_state& R = algo_r();
  int bs, lo, hi;
  get_tm_bounds(&bs, &lo, &hi);
  uint64_t stored = 0;
  if (table && find_qhand(w, t1, R.side_tricks[t1], r, bs, lo, hi, &stored)) {
    *name = "sth";
    if (R.run_phase == 2) search_state().work_count += stored;
    else if (R.run_phase == 1) search_state().work_count += stored / 2;
    return true;
  }
  if (test_tm_bounds(n1, R.side_tricks[t1], r)) {
    *name = "mm1";
    return true;
  }
  return false;
}

// The rest of the deal after trick t searched: the last tricks exactly, else
// the estimate decides where it is sure (or cuts by the bounds), and the
// recursion goes on; a recursion that falls short of the estimate is
// corrected. Results worth keeping go to the table.
trick_pair search_next_trick(const move_ctx& x, int w, bool table, uint64_t work_c, selnode* child,
                             const char** name) {
  r_state& R = algo_r();
  search_control& S = search_state();
  int t = x.t, n = x.n, t1 = t + 1, n1 = n - 1;
  trick_pair r = tp_make(0, 0);
  S.work_count += (uint64_t)n1;
  trick_pair est = tp_make(0, 0);
  bool est_sure = false;
  if (n < 4) {
    if (n1 == 1) r = play_last_trick(t1, w);
    else r = recurs(0, n1, R.trick_budget[t1], child);
  } else {
    int dside = side_of(get_trick_view()->declarer);
    int dcl = tp_get(R.side_tricks[t1], dside) + R.declarer_tricks;
    // The previous trick's tricks carry on only from a sure estimate: one
    // that was not sure is no floor for the side it counted.
    trick_pair base = R.est_sure[t] ? R.est_base[t] : tp_make(0, 0);
    int sure = via_tt_r(w, n1, dcl, &R.est_rec[t1], base, &R.est_base[t1], &R.est_tricks[t1], &R.est_rec2[t1], x.tr);
    R.est_sure[t1] = (byte)sure;
    bool rec = true;
    est_sure = sure != 0;
    if (n1 != 3) {
      est = plus(R.est_base[t1], R.est_tricks[t1]);
      if (!child && sure) {
        r = est;
        *name = "est";
        int bs, lo, hi;
        get_tm_bounds(&bs, &lo, &hi);   // sets the window's marks
        rec = false;
      } else if (!child && n1 > get_r_depth_limit() && test_tm_bounds_partial(n1, R.side_tricks[t1], est, &r)) {
        // An estimate that is not sure cuts only where the lists are
        // narrowed anyway: in the last tricks it would cut exact lines.
        *name = "mm2";
        rec = false;
      }
    }
    if (rec) {
      S.work_count += (uint64_t)n1;
      r = recurs(0, n1, R.trick_budget[t1], child);
    }
  }
  bool stored_kind = strcmp(*name, "rec") == 0 || strcmp(*name, "est") == 0;
  // Only a sure estimate stands for tricks the search must have missed: one
  // that is not sure is no bound, and raising an exact line to it counts
  // tricks the side cannot make.
  if (n >= 6 && est_sure && strcmp(*name, "rec") == 0) {
    trick_pair before = r;
    if (r_correct_result(&r, est, x.tr)) {
      *name = "cor";
      if (child) {
        child->correction[0] = (int8_t)(r.ns - before.ns);
        child->correction[1] = (int8_t)(r.ew - before.ew);
      }
    }
  }
  if (!child && table && stored_kind) {
    int bs, lo, hi;
    get_tm_bounds(&bs, &lo, &hi);
    insert_qhand(w, t1, R.side_tricks[t1], r, bs, lo, hi, S.work_count - work_c);
  }
  return r;
}

// The tricks after trick t, won by w: the next trick opened with its budget
// and the rest found or searched; a result beyond the tricks left is a fault.
trick_pair after_trick(const move_ctx& x, int w, uint64_t sub, selnode* cnode) {
  r_state& R = algo_r();
  int t = x.t, t1 = t + 1, n1 = x.n - 1;
  const char* name = "rec";
  start_r_trick(t1, w);
  R.trick_budget[t1] = sub;
  selnode* child = nullptr;
  if (cnode && is_select_tree_move(t1, 0, w)) {
    child = new_selnode();
    cnode->child = child;
  }
  search_state().work_count += (uint64_t)n1;
  R.side_tricks[t1] = R.side_tricks[t];
  tp_add(R.side_tricks[t1], side_of(w), 1);
  if (x.tr) {
    log_message(LOG_PLAY_GENER, "%s=>qc t# %d p = %c have %s\n", get_trace_indent(), t1, seat_letter(w),
                format_trick_move(R.side_tricks[t1]));
    if (is_log_channel_on(LOG_PLAY_GENER)) log_remaining_hands(t1);
  }
  trick_pair r = tp_make(0, 0);
  bool table = x.n >= 4 && (x.mode == 0 || !ds_may_decide(t1));
  uint64_t work_c = search_state().work_count;
  if (child || !stored_or_cut(w, t1, n1, table, &r, &name)) r = search_next_trick(x, w, table, work_c, child, &name);
  if (r.ns < 0 || r.ew < 0 || r.ns > n1 || r.ew > n1) {
    log_message(LOG_SYSERR, "\n-! calc tricks: inv result: %s\n", format_trick_move(r));
    if (r.ns + r.ew == n1) {
      if (r.ns < 0) r = tp_make(0, n1);
      else r = tp_make(n1, 0);
    } else {
      search_fault("calc tricks: result %s beyond %d tricks, fatal\n", format_trick_move(r), n1);
      r = tp_make(0, 0);
    }
  }
  if (x.tr)
    log_message(LOG_PLAY_GENER, "%s<= %s %s + o %s\n", get_trace_indent(), name, format_trick_move(r),
                format_trick_move(R.side_tricks[t1]));
  return r;
}

// The trick is complete: the scheme tab learns it, the rest of the deal is
// searched and the trick counted; in the analysed trick the line keeps the
// root card's local tricks.
trick_pair complete_trick(const move_ctx& x, uint64_t sub, selnode* cnode) {
  r_state& R = algo_r();
  const r_trick& T = R.tricks[x.t];
  int w = T.winner;
  if (x.tr) {
    log_message(LOG_PLAY_GENER, "%ssimul ", get_trace_indent());
    log_line_trick(T);
  }
  learn_line_trick(x.t, x.t == x.first_trick ? get_trick_view()->played : 0);
  trick_pair r = tp_make(0, 0);
  if (x.n > 1) r = after_trick(x, w, sub, cnode);
  tp_add(r, side_of(w), 1);
  if (x.t == x.first_trick) {
    search_result& L = R.line[x.m];
    fill_local_tricks_r(x.seat, R.root_card, x.t + 1, w, &L);
    add_local_trick(&L, card_suit(R.root_card), card_suit(T.card[T.leader]), get_search_trump(), w, T.card[w]);
    L.winner = w;
  }
  return r;
}

// The choice played into the trick, with its node in the decision tree
// chained behind the previous choice's node (none once the store is out).
selnode* play_choice(const move_ctx& x, const r_choice& choice, int i, selnode* node, selnode*& prev_node) {
  r_trick& T = algo_r().tricks[x.t];
  int card = choice.card, s = x.seat;
  T.card[s] = (byte)card;
  T.mark[s] = 0;
  T.played = (byte)(x.m + 1);
  if (x.m > 0 && search_card_beats(T.card[T.winner], card, get_search_trump())) T.winner = (byte)s;
  if (x.tr)
    log_message(LOG_PLAY_GENER, "%srecurs %d.%d i%d card %s\n", get_trace_indent(), x.t, x.m, i, card_text(card));
  selnode* cnode = node ? next_card_node(node, prev_node, i) : nullptr;
  if (cnode) {
    cnode->card = (uint16_t)card;
    cnode->mark = choice.low_card;
    if (x.m == 0) cnode->seat = (byte)(s + 1);
    prev_node = cnode;
  }
  r_advance_suits(T.card, s, x.t, x.m);
  return cnode;
}

// The declaring side's results reported to the decision store (modes 3, 4).
void report_to_store(const move_ctx& x, int card, trick_pair r, ds_side_entry* const ms[4], ds_fh_entry* fh) {
  if (!x.declaring || x.n <= 1 || x.m >= 3) return;
  ds_side_entry* e = ms[card_suit(card)];
  if (x.mode == 3) {
    if (e) ds_report_ms_results(x.seat, e, card, r, x.tr);
    if (x.m == 0 && x.range_first <= x.t && x.t <= x.range_last)
      ds_add_fh_result(x.seat, card, x.t, algo_r().side_tricks[x.t], r, x.tr);
  } else if (x.mode == 4) {
    if (e) ds_report_ms_results(x.seat, e, card, r, x.tr);
    if (fh) ds_report_fh_results(x.seat, fh, card, r, x.tr);
  }
}

// The head of the state (up to the estimate table) starts every move at
// zero. Copied from zeros, it is cleared by a few vector stores; a memset of
// this size becomes a string store that costs several times more, at every
// move of the search.
const unsigned char kZeroHead[offsetof(r_state, table)] = {};

}  // namespace

trick_pair recurs(int m, int n, uint64_t b, selnode* node) {
  r_state& R = algo_r();
  search_control& S = search_state();
  move_ctx x = open_move(m, n);
  int t = x.t, s = x.seat, side = x.side, mode = x.mode;
  bool tr = x.tr;
  r_trick& T = R.tricks[t];
  uint64_t work0 = S.work_count;
  if (m == 0) S.trace_depth++;
  memset(&r_header(), 0, sizeof(r_header()));
  memcpy(&R, kZeroHead, sizeof(kZeroHead));
  ds_fh_entry* fh = nullptr;
  int c = choose_moves(x, &fh);
  R.choices_tried[t][m] = (uint16_t)c;
  r_choice list[13];
  memcpy(list, R.choice, sizeof(list));
  ds_side_entry* ms[4];
  memcpy(ms, R.ms_node, sizeof(ms));
  bool any_node = fh || ms[0] || ms[1] || ms[2] || ms[3];
  int spread = node == nullptr && c > 1;
  if ((mode == 3 || mode == 4) && any_node) spread = 0;
  bool call_in_range = mode >= 3 && mode <= 5 && x.in_range;
  if (call_in_range) spread = 0;
  trick_pair best = tp_make(0, 0);
  int best_i = -1;
  bool raised = false;
  selnode* prev_node = nullptr;
  for (int i = 0; i < c && !is_search_abandoned(); i++) {
    uint64_t sub = r_sub_budget(b, c, i, spread);
    const int card = list[i].card, cs = card_suit(card);
    byte saved_winner = T.winner;
    bool entered = call_in_range || ms[cs] != nullptr;
    if (entered) enter_ds_decision();
    selnode* cnode = play_choice(x, list[i], i, node, prev_node);
    trick_pair r = m < 3 ? next_move(x, list[i], sub, cnode) : complete_trick(x, sub, cnode);
    // Fewer choices where the budget is spent; the best so far.
    if (n > get_r_depth_limit() && c >= 2 && (m == 0 || (mode != 3 && mode != 4) || ms[cs] == nullptr)) {
      int nc = r_narrow_by_budget(c, S.work_count - work0, b);
      if (nc != c && tr)
        log_message(LOG_PLAY_GENER, "%sbudget avail at tr %d m %d: %llu ch %d needed %llu - old %d new %d\n",
                    get_trace_indent(), t + 1, m, (unsigned long long)b, i, (unsigned long long)(S.work_count - work0),
                    c, nc);
      c = nc;
    }
    if (cnode) {
      cnode->result[0] = r.ns;
      cnode->result[1] = r.ew;
    }
    if (tr)
      log_message(LOG_PLAY_GENER, "%sres for %c (c%d:%s) = %s\n", get_trace_indent(), seat_letter(s), i,
                  card_text(card), format_trick_move(r));
    if (best_i < 0 || is_less_for_side(s, r, best)) {
      if (best_i >= 0 && tr) log_message(LOG_PLAY_GENER, "%s= new best\n", get_trace_indent());
      best = r;
      best_i = i;
      if (t == x.first_trick) R.best_line[m] = R.line[m];
    }
    // A best result that takes every trick ends the list; one that takes
    // some raises the window of the choices after it.
    if (spread && best_i == i && i + 1 < c) {
      if (tp_get(best, side) >= n) {
        c = i + 1;
      } else if (tp_get(best, side) >= 1) {
        if (!raised) {
          push_tm_select(side);
          raised = true;
        }
        set_tm_min(R.side_tricks[t], best);
      }
    }
    report_to_store(x, card, r, ms, fh);
    T.played = (byte)m;
    T.winner = saved_winner;
    if (entered) leave_ds_decision();
  }
  if (raised) pop_tm_select();
  if (m == 0) S.trace_depth--;
  return best;
}
