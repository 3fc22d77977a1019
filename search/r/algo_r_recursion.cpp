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
#include "search/r/algo_r.h"
#include "search/r/algo_r_suits.h"
#include "search/r/decision_store.h"
#include "search/schemes/scheme_tab.h"
#include "search/search_inputs.h"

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

trick_pair recurs(int m, int n, uint64_t b, selnode* node) {
  int t = 13 - n;
  r_trick& T = algo_r().tricks[t];
  int s = (T.leader + m) & 3;
  int side = side_of(s);
  int amount = get_log_amount(LOG_PLAY_GENER);
  int ft = algo_r().first_trick;
  bool tr = (amount >= 4 && t <= ft + 1) || (amount >= 5 && t <= ft + 2) || (amount >= 6 && n >= 4) ||
            amount >= 7;
  uint64_t work0 = search_state().work_count;
  if (m == 0) search_state().trace_depth++;
  memset(r_work(), 0, sizeof(r_work()));
  memset(&r_header(), 0, sizeof(r_header()));
  size_t upto = offsetof(r_state, table);
  memset(&algo_r(), 0, upto);
  int mode = get_analysis_settings()->store_mode;
  int range_first, range_last;
  get_r_search_range(&range_first, &range_last);
  bool declaring = side_of(s) == side_of(get_trick_view()->declarer);
  bool in_range = range_first <= t && t <= range_last && m == 0 && declaring;
  ds_fh_entry* fh = nullptr;
  int c = 0;
  if ((mode == 4 || mode == 5) && in_range) {
    int cards[13], hints[13];
    int k = ds_get_fh_choices(s, t, algo_r().side_tricks[t], tr, &fh, cards, hints);
    for (int i = 0; i < k && i < 13; i++) {
      algo_r().choice[i].card = (uint16_t)cards[i];
      r_work()[i].hint1 = (uint16_t)hints[i];
    }
    c = k > 13 ? 13 : k;
  }
  if (c == 0) {
    r_header().trick = t;
    r_header().depth_limit = get_r_depth_limit();
    r_header().seat = s;
    algo_r().position = T;
    algo_r().est = &algo_r().est_rec[t];
    algo_r().est2 = &algo_r().est_rec2[t];
    int c0 = make_r_choices(tr);
    c = c0;
    if (n >= 3 && c0 >= 2) {
      int k = apply_q_weight(c0, tr);
      if (n > get_r_depth_limit()) c = k;
    }
    if (c > 13) c = 13;
  }
  algo_r().choices_tried[t][m] = (uint16_t)c;
  r_choice list[13];
  memcpy(list, algo_r().choice, sizeof(list));
  ds_side_entry* ms[4];
  memcpy(ms, algo_r().ms_node, sizeof(ms));
  bool any_node = fh || ms[0] || ms[1] || ms[2] || ms[3];
  int spread = node == nullptr && c > 1;
  if ((mode == 3 || mode == 4) && any_node) spread = 0;
  bool call_in_range = mode >= 3 && mode <= 5 && in_range;
  if (call_in_range) spread = 0;
  trick_pair best = tp_make(0, 0);
  int best_i = -1;
  bool raised = false;
  selnode* prev_node = nullptr;
  for (int i = 0; i < c && !is_search_abandoned(); i++) {
    uint64_t sub = r_sub_budget(b, c, i, spread);
    int card = list[i].card;
    byte saved_winner = T.winner;
    bool entered = call_in_range || ms[card_suit(card)] != nullptr;
    if (entered) enter_ds_decision();
    T.card[s] = (byte)card;
    T.mark[s] = 0;
    T.played = (byte)(m + 1);
    if (m > 0 && search_card_beats(T.card[T.winner], card, get_search_trump())) T.winner = (byte)s;
    if (tr) log_message(LOG_PLAY_GENER, "%srecurs %d.%d i%d card %s\n", get_trace_indent(), t, m, i,
                        card_text(card));
    selnode* cnode = nullptr;
    if (node) {
      if (i == 0) {
        cnode = node;
      } else if (prev_node) {
        cnode = new_selnode();
        prev_node->next = cnode;
      }
      if (cnode) {
        cnode->card = (uint16_t)card;
        cnode->mark = list[i].low_card;
        if (m == 0) cnode->seat = (byte)(s + 1);
        prev_node = cnode;
      }
    }
    r_advance_suits(T.card, s, t, m);
    trick_pair r = tp_make(0, 0);
    if (m < 3) {
      selnode* child = nullptr;
      if (cnode && is_select_tree_move(t, m + 1, T.leader)) {
        child = new_selnode();
        cnode->child = child;
      }
      r = recurs(m + 1, n, sub, child);
      int p = list[i].promised;
      if (p > 0 && tp_get(r, side) < p) {
        int d = p - tp_get(r, side);
        if (tr) log_message(LOG_PLAY_GENER, "%s!recurs missed top for %c by %d, correcting\n",
                            get_trace_indent(), seat_letter(s), d);
        if (tp_get(r, 1 - side) >= d) {
          tp_add(r, side, d);
          tp_add(r, 1 - side, -d);
        } else if (tr) {
          log_message(LOG_PLAY_GENER, "%scannot correct ? %d %d\n", get_trace_indent(), tp_get(r, 1 - side), d);
        }
      }
      if (t == ft) algo_r().line[m] = algo_r().best_line[m + 1];
    } else {
      int w = T.winner;
      int t1 = t + 1, n1 = n - 1;
      const char* name = "rec";
      if (tr) {
        log_message(LOG_PLAY_GENER, "%ssimul ", get_trace_indent());
        log_line_trick(T);
      }
      simtr st;
      memcpy(st.card, T.card, 4);
      memcpy(st.mark, T.mark, 4);
      st.leader = T.leader;
      st.winner = T.winner;
      st.played = 4;
      update_scheme_tab(t, &st, t == ft ? get_trick_view()->played : 0);
      if (n > 1) {
        start_r_trick(t1, w);
        algo_r().trick_budget[t1] = sub;
        selnode* child = nullptr;
        if (cnode && is_select_tree_move(t1, 0, w)) {
          child = new_selnode();
          cnode->child = child;
        }
        search_state().work_count += (uint64_t)n1;
        algo_r().side_tricks[t1] = algo_r().side_tricks[t];
        tp_add(algo_r().side_tricks[t1], side_of(w), 1);
        if (tr) {
          log_message(LOG_PLAY_GENER, "%s=>qc t# %d p = %c have %s\n", get_trace_indent(), t1, seat_letter(w),
                      format_trick_move(algo_r().side_tricks[t1]));
          if (is_log_channel_on(LOG_PLAY_GENER)) log_remaining_hands(t1);
        }
        bool done = false;
        int bs, lo, hi;
        bool table = n >= 4 && (mode == 0 || !ds_may_decide(t1));
        uint64_t work_c = search_state().work_count;
        if (!child) {
          get_tm_bounds(&bs, &lo, &hi);
          uint64_t stored = 0;
          if (table && find_qhand(w, t1, algo_r().side_tricks[t1], &r, bs, lo, hi, &stored)) {
            name = "sth";
            if (algo_r().run_phase == 2) search_state().work_count += stored;
            else if (algo_r().run_phase == 1) search_state().work_count += stored / 2;
            done = true;
          } else if (test_tm_bounds(n1, algo_r().side_tricks[t1], &r)) {
            name = "mm1";
            done = true;
          }
        }
        if (!done) {
          search_state().work_count += (uint64_t)n1;
          trick_pair est = tp_make(0, 0);
          bool have_est = false;
          if (n < 4) {
            if (n1 == 1) r = play_last_trick(t1, w);
            else r = recurs(0, n1, algo_r().trick_budget[t1], child);
          } else {
            int dside = side_of(get_trick_view()->declarer);
            int dcl = tp_get(algo_r().side_tricks[t1], dside) + algo_r().declarer_tricks;
            int sure = via_tt_r(w, n1, dcl, &algo_r().est_rec[t1], algo_r().est_base[t], &algo_r().est_base[t1],
                                &algo_r().est_tricks[t1], &algo_r().est_rec2[t1], tr);
            bool rec = true;
            if (n1 != 3) {
              est = plus(algo_r().est_base[t1], algo_r().est_tricks[t1]);
              have_est = true;
              if (!child && sure) {
                r = est;
                name = "est";
                get_tm_bounds(&bs, &lo, &hi);
                rec = false;
              } else if (!child && n1 > get_r_depth_limit() &&
                         test_tm_bounds_partial(n1, algo_r().side_tricks[t1], est, &r)) {
                // An estimate that is not sure cuts only where the lists are
                // narrowed anyway: in the last tricks it would cut exact lines.
                name = "mm2";
                rec = false;
              }
            }
            if (rec) {
              search_state().work_count += (uint64_t)n1;
              r = recurs(0, n1, algo_r().trick_budget[t1], child);
            }
          }
          bool stored_kind = strcmp(name, "rec") == 0 || strcmp(name, "est") == 0;
          if (n >= 6 && have_est && strcmp(name, "rec") == 0) {
            trick_pair before = r;
            if (r_correct_result(&r, est, tr)) {
              name = "cor";
              if (child) {
                child->correction[0] = (int8_t)(r.ns - before.ns);
                child->correction[1] = (int8_t)(r.ew - before.ew);
              }
            }
          }
          if (!child && table && stored_kind) {
            get_tm_bounds(&bs, &lo, &hi);
            insert_qhand(w, t1, algo_r().side_tricks[t1], r, bs, lo, hi, search_state().work_count - work_c);
          }
        }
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
        if (tr)
          log_message(LOG_PLAY_GENER, "%s<= %s %s + o %s\n", get_trace_indent(), name, format_trick_move(r),
                      format_trick_move(algo_r().side_tricks[t1]));
      }
      tp_add(r, side_of(w), 1);
      if (t == ft) {
        search_result& L = algo_r().line[m];
        fill_local_tricks_r(s, algo_r().root_card, t1, w, &L);
        int rs = card_suit(algo_r().root_card);
        int wc = T.card[w];
        if ((rs == get_search_trump() || rs == card_suit(T.card[T.leader])) && card_suit(wc) == rs) {
          if (side_of(w)) L.local_ew++;
          else L.local_ns++;
        }
        L.winner = w;
      }
    }
    if (n > get_r_depth_limit() && c >= 2 &&
        (m == 0 || (mode != 3 && mode != 4) || ms[card_suit(card)] == nullptr)) {
      int nc = r_narrow_by_budget(c, search_state().work_count - work0, b);
      if (nc != c && tr)
        log_message(LOG_PLAY_GENER, "%sbudget avail at tr %d m %d: %llu ch %d needed %llu - old %d new %d\n",
                    get_trace_indent(), t + 1, m, (unsigned long long)b, i,
                    (unsigned long long)(search_state().work_count - work0), c, nc);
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
      if (t == ft) algo_r().best_line[m] = algo_r().line[m];
    }
    if (spread && best_i == i && i + 1 < c) {
      if (tp_get(best, side) >= n) {
        c = i + 1;
      } else if (tp_get(best, side) >= 1) {
        if (!raised) {
          push_tm_select(side);
          raised = true;
        }
        set_tm_min(algo_r().side_tricks[t], best);
      }
    }
    if (declaring && n > 1 && m < 3) {
      ds_side_entry* e = ms[card_suit(card)];
      if (mode == 3) {
        if (e) ds_report_ms_results(s, e, card, r, tr);
        if (m == 0 && range_first <= t && t <= range_last) ds_add_fh_result(s, card, t, algo_r().side_tricks[t], r, tr);
      } else if (mode == 4) {
        if (e) ds_report_ms_results(s, e, card, r, tr);
        if (fh) ds_report_fh_results(s, fh, card, r, tr);
      }
    }
    T.played = (byte)m;
    T.winner = saved_winner;
    if (entered) leave_ds_decision();
  }
  if (raised) pop_tm_select();
  if (m == 0) search_state().trace_depth--;
  return best;
}
