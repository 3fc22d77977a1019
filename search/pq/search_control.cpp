// Search control: limits of one analysis, the alternatives of the current
// trick and the rest of the deal from a trick boundary.
#include <cstring>
#include "core/log.h"
#include "search/base/alpha_search.h"
#include "search/base/bound_stack.h"
#include "search/base/position_tables.h"
#include "search/base/search_trace.h"
#include "search/base/suit_state.h"
#include "search/pq/choices.h"
#include "search/pq/decision_tree.h"
#include "search/pq/scenarios.h"
#include "search/pq/search_control.h"
#include "search/pq/trick_analysis.h"
#include "search/pq/trick_estimates.h"
#include "search/r/algo_r.h"
#include "search/schemes/scheme_tab.h"
#include "search/request_view.h"
#include "search/search_session.h"

namespace {
// This file's part of the search session.
struct search_control_part {
  // reset_search_control clears only this member of the part; the cursors below keep their values
  // until start_first_scenarios sets them.
  first_trick_context first;
  // Cursors into the scenario list of the scenario suit.
  scen_trick* cur_trick = nullptr;
  // Moves in step with cur_trick: the descriptor at the same place in the branch list names the
  // level at which that trick departs from the one before it.
  branch_desc* cur_desc = nullptr;
};
search_control_part& part() { return session_part<search_control_part>(PART_SEARCH_CONTROL); }
}  // namespace

first_trick_context& first_trick() { return part().first; }

namespace {
bool details_on() { return get_log_amount(LOG_PLAY_GENER) >= 4; }

// The four hands of the position, rebuilt from the suit states.
void log_position_hands() {
  // Indexed by seat, suit and rank; the extra entry 13 counts the seat's cards in the suit.
  byte hands[4][4][14];
  memset(hands, 0, sizeof(hands));
  for (int suit = 0; suit < 4; suit++) {
    const suit_state* s = get_psuit_suit_state(peek_psuit(suit));
    for (int p = 0; p < s->total; p++) {
      int seat = s->holder_at[p];
      // A holder above 3 is none of the four seats, so the card is left out and the array is not
      // overrun.
      if (seat > 3) continue;
      hands[seat][suit][s->rank_at[p]] = 1;
      hands[seat][suit][13]++;
    }
  }
  log_deal_hands(LOG_PLAY_GENER, hands, get_trace_indent());
}

// Only the two sums are replaced, so whatever else r already holds, such as its local tricks,
// survives.
void to_result(search_result* r, trick_pair p) {
  r->sum_ns = p.ns;
  r->sum_ew = p.ew;
}
}  // namespace

void reset_search_control() {
  memset(&search_state(), 0, sizeof(search_state()));
  search_state().trick_rm_alpha = 6;
  search_state().follow_limit = search_state().other_limit = 1;
  search_state().scen_counter = -1;
  memset(&part().first, 0, sizeof(part().first));
}

// A nonzero q_flag makes calc_scen_tricks finish positions within this horizon with search_rest_r
// instead of the alpha search.
void set_trick_rm_alpha(int tricks, int q_flag) {
  search_state().trick_rm_alpha = tricks;
  search_state().q_flag = (byte)q_flag;
  log_message(LOG_PLAY_GENER, "- set_trick_rm_alpha: %d (q%d)\n", tricks, q_flag);
}

int get_trick_rm_alpha() { return search_state().trick_rm_alpha; }

// The work compared here is what calc_scen_tricks sums up at the horizon. The lowered flag allows
// one step until it is cleared, and the test for 4 keeps this step from going below 3.
void lower_trick_rm_alpha(uint64_t limit) {
  if (search_state().alpha_work_count > limit && search_state().trick_rm_alpha >= 4 && !search_state().lowered) {
    search_state().trick_rm_alpha--;
    search_state().lowered = 1;
    log_message(LOG_PLAY_GENER, "- !have decreased trick_rm_alpha to %d\n", search_state().trick_rm_alpha);
  }
}

void set_first_choices(int n) {
  search_state().first_choices = n;
  log_message(LOG_PLAY_GENER, "- set_first_choices: %d\n", n);
}

// Sets the choice limits from the tricks to play n, measured against first_choices F. For example,
// with horizon 6, F = 2, n = 8, no real card played and one = 0, the last branch gives other = 2
// (8 is above 7 but not above 10) and follow = 3 (8 is not above 8).
void set_nr_choices(int n, int one) {
  int F = search_state().first_choices;
  int follow, other;
  // At most one trick above the alpha horizon the choices are in effect unlimited, since a hand
  // has no more than 13 cards.
  if (search_state().trick_rm_alpha + 1 >= n) {
    follow = other = 13;
    one = 0;
  } else if (part().first.real_played > 0 && part().first.player < 4 &&
             get_psuit_suit_state(peek_psuit(part().first.trick_suit))->hold[part().first.player].count > 0) {
    // The player to move still holds the trick suit here; the next branch covers a trick under way
    // without that.
    follow = 3;
    other = n <= F + 4 ? 3 : n <= F + 6 ? 2 : 1;
    one = 0;
  } else if (part().first.real_played > 0) {
    if (n <= F + 6) follow = other = 3;
    else { follow = 1; other = 2; }
    one = 0;
  } else {
    other = n <= F + 5 ? 3 : n <= F + 8 ? 2 : 1;
    follow = one ? 2 : n <= F + 6 ? 3 : 1;
  }
  search_state().follow_limit = follow;
  search_state().other_limit = other;
  search_state().one_suit = (byte)one;
  log_message(LOG_PLAY_GENER, "- set_nr_choices: follow %d other %d (one %d)\n", follow, other, one);
}

void set_nr_choices_values(int follow, int other, int one) {
  search_state().follow_limit = follow;
  search_state().other_limit = other;
  search_state().one_suit = (byte)one;
}

void clear_branch_mark() { search_state().branch_mark = 0; }

namespace {
}  // namespace

// Must run before search_first_scenarios, which advances both cursors and the counter together and
// does not rewind them.
void start_first_scenarios() {
  search_state().scen_counter = 0;
  part().cur_trick = suit_scenarios(search_state().scen_suit).first;
  part().cur_desc = suit_branches(search_state().scen_suit).first;
}

// Walks the scenario list as a flattened tree, one recursion level per seat from the leader. Level
// 3 plays out the complete trick; afterwards each level takes the next scenario only if it departs
// at that level, and otherwise returns so that an earlier seat can take it. With departures 3 and
// then 1, level 3 tries two cards, levels 3 and 2 return, and level 1 loops with the third trick.
void search_first_scenarios(search_result* best, int level, int node) {
  const scenario_record& rec = suit_scenarios(search_state().scen_suit & 3);
  if (!part().cur_trick || !part().cur_desc) {
    search_fault("search_first_scenarios: no scenario, fatal\n");
    return;
  }
  int seat = (part().cur_trick->leader + level) & 3;
  int side = side_of(seat);
  bool pushed = false;
  // Decision tree: the levels after the candidate get one node per alternative.
  selnode* head = level > part().first.real_played ? selnode_at(node) : nullptr;
  selnode* cur = nullptr;
  for (int c = 0; c < 13 && !is_search_abandoned(); c++) {
    search_result r;
    memset(&r, 0, sizeof(r));
    r.winner = 255;
    if (head) {
      cur = next_card_node(head, cur, c);
      if (cur) {
        int card = part().cur_trick->card[seat];
        const suit_state* cs = get_psuit_suit_state(peek_psuit(card_suit(card)));
        int row = cs->pos_of_rank[card_rank(card)];
        cur->card = (uint16_t)card;
        // Marks a card in the second half of the suit's positions: with 7 cards left, position 4
        // is marked and position 3 is not. Position 15 is never marked.
        cur->mark = (byte)(row != 15 && 2 * row >= cs->total);
      }
    }
    if (level == 3) {
      const scen_trick& t = *part().cur_trick;
      const branch_desc& d = *part().cur_desc;
      int trick_suit = search_state().scen_suit;
      // The suit states after the whole trick go on the stacks before anything is evaluated, so
      // the calls below see the position after it. Each push has its matching pop at the end of
      // this branch.
      push_psuit(t.row_after);
      int trump = get_search_trump();
      if (t.trump_row) push_psuit(t.trump_row);
      for (int s = 0; s < 4; s++)
        if (d.disc_flag[s]) push_psuit(d.disc_row[s]);
      int winner = t.winner;
      if (details_on() && !search_state().alpha_active) {
        search_trick st = make_search_trick(t.card, t.tag, t.leader, t.winner, 4);
        st.n_pair = pack_seat_pair(t.n_pair);
        st.p_pair = pack_seat_pair(t.p_pair);
        log_message(LOG_PLAY_GENER, "%s-> sz %d first: ", get_trace_indent(), search_state().scen_counter);
        log_search_trick(LOG_PLAY_GENER, &st, 1);
      }
      calc_local_tricks(part().first.player, search_state().candidate, winner, &r);
      add_local_trick(&r, card_suit(search_state().candidate), card_suit(t.card[t.leader]), trump, winner,
                      t.card[winner]);
      // Stays in force while the rest of the deal is searched and must be undone before the next
      // scenario is tried.
      apply_tm_local_change(r);
      simtr done;
      memset(&done, 0, sizeof(done));
      memcpy(done.card, t.card, 4);
      done.leader = t.leader;
      done.winner = t.winner;
      done.played = 4;
      update_scheme_tab(get_trick_view()->trick, &done, part().first.real_played);
      trick_pair out = tp_make(0, 0);
      // Above the alpha horizon the pair starts from the trump tricks; at or below it, it starts
      // from zero.
      if (search_state().tricks_left > search_state().trick_rm_alpha) trump_tricks(winner, search_state().tricks_left, &out);
      selnode* next = nullptr;
      if (cur && is_select_tree_move(get_trick_view()->trick + 1, 0, winner)) next = cur->child = new_selnode();
      calc_scen_tricks(winner, search_state().tricks_left, tp_make(0, 0), &out, selnode_index(next));
      // calc_scen_tricks returns only the tricks after this one, so the trick itself is credited
      // here: 3-2 for the remaining five becomes 4-2 when the first side won it.
      tp_add(out, side_of(winner), 1);
      to_result(&r, out);
      r.winner = winner;
      undo_tm_local_change();
      select_scheme_tab();
      if (details_on() && !search_state().alpha_active)
        log_message(LOG_PLAY_GENER, "%s<- sz %d res: %s\n", get_trace_indent(), search_state().scen_counter,
                    format_search_result(r));
      for (int s = 3; s >= 0; s--)
        if (d.disc_flag[s]) pop_psuit(s);
      if (t.trump_row) pop_psuit(trump);
      pop_psuit(trick_suit);
    } else if (head) {
      selnode* child = cur ? cur->child = new_selnode() : nullptr;
      search_first_scenarios(&r, level + 1, selnode_index(child));
    } else {
      search_first_scenarios(&r, level + 1, node);
    }
    if (cur) {
      cur->result[0] = (int8_t)r.sum_ns;
      cur->result[1] = (int8_t)r.sum_ew;
    }
    // The first alternative is taken without comparison, because best holds no result of this
    // level yet.
    if (c == 0 || is_better_result(1, seat, part().first.real_played, search_state().candidate, r,
                                   search_state().candidate, *best)) {
      *best = r;
      if (c > 0 && details_on())
        log_message(LOG_PLAY_GENER, "%*snew best for %c %s at l %d\n", 2 * level, "",
                    seat_letter(seat), format_search_result(r), level);
    }
    if (search_state().scen_counter + 1 >= rec.count) break;
    scen_trick* next = part().cur_trick->next;
    branch_desc* nd = part().cur_desc->next;
    // The cursors stay where they are on this exit, so the caller's level examines the same next
    // scenario.
    if (!next || !nd || !(nd->level_mask & (1 << level)) || nd->departure != level) break;
    search_state().scen_counter++;
    part().cur_trick = next;
    part().cur_desc = nd;
    // Without a tree node the best result so far becomes a bound for the remaining alternatives.
    // The bound level is pushed once per call, at the first further alternative, and popped after
    // the loop.
    if (!node) {
      if (!pushed) { push_tm_select(side); pushed = true; }
      set_tm_min(tp_make(0, 0), tp_make(best->sum_ns, best->sum_ew));
      set_tm_local(tp_make(best->local_ns, best->local_ew));
    }
  }
  if (pushed) pop_tm_select();
}

// Result for the n tricks from a trick boundary, with leader the winner of the last trick. On
// entry out holds a starting estimate, on return the result. so_far is a copy, so the trick added
// to it does not reach the caller. A nonzero node bypasses the stored positions and the bound
// cuts.
void calc_scen_tricks(int leader, int n, trick_pair so_far, trick_pair* out, int node) {
  tp_add(so_far, side_of(leader), 1);
  if (n <= 0) {
    *out = tp_make(0, 0);
    return;
  }
  int ls = side_of(leader), os = 1 - ls;
  // The side not on lead cannot have more tricks in the estimate than are left.
  if (tp_get(*out, os) > n) tp_set(*out, os, n);
  search_state().work_count += (uint64_t)n;
  // Taken after this call's own n is counted, so the work stored with the position covers only
  // what follows.
  uint64_t entry_work = search_state().work_count;
  bool trace = details_on() && !search_state().alpha_active;
  if (trace)
    log_message(LOG_PLAY_GENER, "%s=> t %d (in %s) +o %s\n", get_trace_indent(), n,
                format_trick_move(*out), format_trick_move(so_far));
  const char* kind = "al";
  int side = 255, low = 0, high = 13;
  int rm = search_state().trick_rm_alpha;
  bool stored_or_cut = false;
  if (!node) {
    get_tm_bounds(&side, &low, &high);
    uint64_t w = 0;
    // A stored position adds its recorded work to the count, although nothing is searched again.
    if (n >= rm && find_phand(leader, so_far, out, side, low, high, &w)) {
      search_state().work_count += w;
      kind = "sth";
      stored_or_cut = true;
    } else if (test_tm_bounds(n, so_far, out)) {
      kind = "mm1";
      stored_or_cut = true;
    }
  }
  if (!stored_or_cut) {
    if (n <= rm) {
      // Start mark for the work spent at the horizon; the difference is added to alpha_work_count
      // at the end, which lower_trick_rm_alpha tests.
      if (n == rm) search_state().alpha_mark = search_state().work_count;
      if (search_state().q_flag) {
        // Algorithm r's exact search finishes the line.
        *out = search_rest_r(leader, n, so_far, selnode_at(node));
        kind = "qf";
      } else if (search_state().alpha_active) {
        *out = alpha_search(leader, n, so_far, node);
        kind = "al";
      } else {
        // Initialised only by the outermost entry; alpha_active makes nested calls take the branch
        // above and continue the running search.
        do_init_alpha(n);
        search_state().alpha_active = 1;
        *out = alpha_search(leader, n, so_far, node);
        search_state().alpha_active = 0;
        kind = "al";
      }
    } else {
      if (trace) log_position_hands();
      int dside = part().first.declaring_side;
      int r = via_tt(leader, n, tp_get(so_far, dside) + search_state().dcl_tricks_before, out);
      // With a node the play is simulated whatever via_tt answers. Without one, a nonzero answer
      // lets the estimate stand, and zero leads to a bound test and then to simulation.
      bool simulate = node != 0;
      if (!node) {
        kind = "est";
        if (!r) {
          kind = "mm2";
          if (test_tm_bounds_after(n, so_far, out)) stored_or_cut = true;
          else simulate = true;
        }
      }
      if (simulate && !stored_or_cut) {
        // Kept because the simulation overwrites out when it succeeds; when it answers false out
        // is unchanged and the loop below corrects nothing.
        trick_pair e = *out;
        simulate_remaining_play(leader, n, so_far, out, node);
        kind = "rec";
        for (int s = 0; s < 2; s++) {
          // The estimate is a floor for each side: missing tricks are taken from the other side,
          // so the sum is kept. With an estimate of 4 and 2 and a played result of 3 and 5, the
          // first side gains one and the result is 4 and 4.
          int d = tp_get(e, s) - tp_get(*out, s);
          if (d > 0) {
            tp_add(*out, s, d);
            tp_add(*out, 1 - s, -d);
            if (selnode* nd = selnode_at(node)) nd->correction[s] = (int8_t)d;
            if (trace)
              log_message(LOG_PLAY_GENER, "%s!play missed calc for %s by %d, correcting\n",
                          get_trace_indent(), side_name(s), d);
            kind = "cc";
          }
        }
      }
    }
    if (!stored_or_cut) {
      // Same condition as the lookup above, which also guarantees that side, low and high were
      // read from the bound stack.
      if (!node && n >= rm)
        insert_phand(leader, so_far, *out, side, low, high, search_state().work_count - entry_work);
      if (n == rm) search_state().alpha_work_count += search_state().work_count - search_state().alpha_mark;
    }
  }
  // A pair that still sums to n is pulled back into range, so 6 and -1 for n = 5 becomes 5 and 0.
  // Any other sum is reported as a fault and gives zero for both sides.
  if (out->ns < 0 || out->ns > n || out->ew < 0 || out->ew > n) {
    log_message(LOG_SYSERR, "\n-! calc scen tricks: inv result: %s\n", format_trick_move(*out));
    if (out->ns + out->ew != n) {
      search_fault("calc scen tricks: inconsistent result, fatal\n");
      *out = tp_make(0, 0);
    } else if (out->ns < 0) {
      *out = tp_make(0, n);
    } else if (out->ew < 0) {
      *out = tp_make(n, 0);
    }
  }
  if (trace)
    log_message(LOG_PLAY_GENER, "%s<= %s %s +o %s\n", get_trace_indent(), kind,
                format_trick_move(*out), format_trick_move(so_far));
}
