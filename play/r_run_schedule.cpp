// Algorithm r's runs over the deals of one decision: the first run generates
// and stores the deals (the first 24 analysed with the p_q search), the
// middle runs replay the stored deals in algorithm r's middle phase, the last
// run in its final phase and then with new deals. Between runs the
// candidates and the estimate sums go back to their state after deal 24.
#include <cstring>

#include "core/auction.h"
#include "core/letters.h"
#include "core/log.h"
#include "play/deal_checks.h"
#include "play/plausibility.h"
#include "play/driver_steps.h"
#include "play/hidden_hands.h"
#include "play/play_context.h"
#include "play/play_services.h"
#include "play/result_summary.h"
#include "play/strength.h"
#include "play/views.h"
#include "search/search.h"

namespace {

// Plans and carries out repeated runs over one set of deals for a card decision. Each pass of the
// inner loop generates or replays a deal, weighs a new one, analyses it and scores it if accepted.
// Halfway through the first run, the candidates left and the decisions met may shorten the
// schedule or turn it into a single p_q run. Search range, horizon and run phase are set outside
// the schedule record, so they are put back before the function returns.
const int KEPT_DEALS = 24;

struct schedule {
  int run, runs, phase, first, last, horizon, min_decisions, quarter;
  // start is the index of the next deal to be accepted, and end the goal, itself excluded. state
  // is 1 for the first 24 deals, 2 for the deals after them and 3 for the new deals closing the
  // last run.
  int start, end, state;
  bool pq_only, first_check, deal_checks, rejected;
  int attempts, skipped;
  // Snapshot taken before deal index 24 is analysed; each later run starts from it.
  candidate_table saved_rows;
  trick_estimate_table saved_sums;
};

// First trick index from which a search range is planned: earlier for higher contracts.
int contract_base(int level) { return level >= 6 ? 3 : level >= 4 ? 4 : 5; }

}  // namespace

// The plan of the runs at the trick: search range, horizon and run count.
void plan_r_runs(int r, int level, int t, int* first, int* last, int* horizon, int* runs) {
  *first = *last = 13;
  // Strength 9 gets no search range: 13 lies past the last trick index, 12.
  if (r == 9) {
    *horizon = 2;
    *runs = 3;
    return;
  }
  int base = contract_base(level);
  if (t >= base) {
    *first = t + 1;
    // At level 4 the base is 4. Trick index 4 gives range 5 to 5, horizon 3 and 4 runs; index 8
    // gives range 9 to 11, horizon 5 and 6 runs.
    int x = t > base + 1 ? t + 2 : t + 1;
    *last = t >= 9 ? 12 : t > base + 3 ? x + 1 : x;
  }
  *horizon = *first < 13 ? *last - *first + 3 : 2;
  *runs = *horizon + 1;
}

// Answers the number of deals accepted by the end of the last run carried out, counting the 24
// kept ones.
int run_r_schedule(int seat, int n, int check) {
  play_context* pc = get_play_context();
  analysis_context* ac = get_analysis_context();
  const play_strength* st = get_play_strength(pc->me_side, 'C');
  schedule S;
  memset(&S, 0, sizeof S);
  S.pq_only = st->r == 9;
  S.deal_checks = true;
  int t = pc->trick;
  plan_r_runs(st->r, get_contract_level(), t, &S.first, &S.last, &S.horizon, &S.runs);
  if (st->r != 9) {
    set_r_search_range(S.first, S.last);
    set_ds_horizon(S.horizon, t + 1 + S.horizon);
  }
  bool trace = is_gener_on(2);
  if (trace) {
    if (st->r == 9)
      log_message(LOG_PLAY_GENER, "------ %s, trick %d, algo r but p-q: #start=%d\n", get_seat_name(seat), t + 1, n);
    else
      log_message(LOG_PLAY_GENER, "------ %s, trick %d, algo r: #start=%d, ds=%d, fh=%d-%d\n", get_seat_name(seat), t + 1,
                  n, S.horizon, S.first + 1, S.last + 1);
  }
  int hidden0 = get_hidden_player(seat, 0), hidden1 = get_hidden_player(seat, 1);
  S.run = 1;
  S.quarter = n / 4;
  S.min_decisions = S.first < 13 ? S.last - S.first + 1 : 0;
  S.first_check = true;
  // The cap covers generated deals over all runs, since attempts is never set back; replayed deals
  // don't count.
  int cap = get_attempt_cap();
  while (S.run <= S.runs) {
    S.start = 0;
    if (S.run == S.runs) {
      S.phase = 5;
      set_r_run_phase(1);
      ac->r_ops = ac->r_deals = 0;
      S.start = S.run == 1 ? 0 : KEPT_DEALS;
      S.state = S.run == 1 ? 1 : 2;
      S.end = n;
    } else if (S.run == 1) {
      S.phase = S.pq_only ? 0 : 3;
      // Leaves a quarter of the deals to the last run: with n 100 the first run aims at 75.
      S.end = S.pq_only ? n : n - S.quarter;
      S.state = 1;
    } else {
      S.phase = 4;
      set_r_run_phase(2);
      ac->r_ops = ac->r_deals = 0;
      S.start = KEPT_DEALS;
      S.state = 2;
      S.end = n - S.quarter > 48 ? n - S.quarter : 48;
    }
    if (trace)
      log_message(LOG_PLAY_GENER, "\n======= %s r-run %d # start %d end %d =======\n", get_seat_name(seat), S.run, S.start,
                  S.end);
    while (S.start < S.end && S.attempts < cap) {
      bool generated = true, deep = false, test_end = true;
      // The kept deals are complete. If they took more than 1000 attempts, the first run becomes
      // the only one and gets its held-back quarter; otherwise the state is saved for the later
      // runs.
      if (S.state == 1 && S.start == KEPT_DEALS) {
        if (!S.pq_only && S.attempts > 1000) {
          S.phase = 0;
          S.end += S.quarter;
          log_message(LOG_PLAY_GENER, "\n---- only few deals can be generated, need to switch to p_q-algo ----\n");
          S.pq_only = true;
        } else if (!S.pq_only) {
          S.saved_rows = *get_candidate_table();
          S.saved_sums = *get_estimate_sum();
        }
        S.state = 2;
        test_end = false;
      }
      if (S.state == 1) {
        deep = false;
      } else if (S.state == 2) {
        // With n 100 the last run replays up to index 74 and generates new deals from 75 on, never
        // before index 48.
        if (test_end && (S.run == S.runs || S.pq_only) && S.start >= 48 && S.start >= S.end - S.quarter) {
          if (S.attempts == cap) break;
          set_r_run_phase(0);
          S.state = 3;
        }
      }
      if (S.state == 2) {
        generated = S.run == 1;
        deep = !S.pq_only;
      } else if (S.state == 3) {
        // With q_depth 3, the last three of every twelve deals are searched deep, such as indices
        // 81 to 83.
        deep = S.start % 12 >= 12 - ac->q_depth;
      }
      const char* text = "";
      if (generated) {
        generate_deal(S.attempts, hidden0, hidden1, S.rejected, &text);
        S.attempts++;
      } else {
        ac->deal = ac->stored_deals[S.start];
      }
      if (trace) log_deal_heading(seat, generated ? S.attempts : S.start + 1, S.start, deep, text);
      pc->current_deal = S.start;
      pc->ops = 0;
      bool accepted = true;
      if (generated) {
        // The test for 10 keeps the remainder from dividing by zero when the cap is smaller.
        if (cap >= 10 && S.attempts % (cap / 10) == 0) check_impossible(S.start, S.attempts - 1, n, cap);
        get_deal_result(S.start)->weight = 100;
        int w = weigh_deal(S.attempts == 1 || !S.deal_checks);
        // A deal weighing under 25 is refused without analysis, and the generator is told so at
        // its next call.
        if (w >= 25) get_deal_result(S.start)->weight = (int16_t)w;
        else accepted = false;
        S.rejected = !accepted;
      }
      if (accepted) {
        pc->unchecked_deal |= !S.deal_checks || !generated || !is_item_active(HCP_ITEM);
        set_play_trace(seat, S.start + 1);
        int rc = analyse_deal(S.start, deep);
        // Stopped at the card's deadline: the deal does not count.
        if (rc == 3) break;
        if (generated) {
          // A failed analysis refuses only a new deal; a replayed one is scored regardless, so the
          // index keeps in step with the stored deals.
          if (rc) {
            accepted = false;
            S.rejected = true;
            count_item_failure(HCP_ITEM);
          } else if (S.start < ac->stored_capacity) {
            ac->stored_deals[S.start] = ac->deal;
          }
        }
      }
      // Done once, halfway through the first run: with end 75, at the first accepted deal from
      // index 37 on.
      if (S.run == 1 && S.first_check && accepted && S.start >= (S.end - 1) / 2) {
        int removed = 0, remaining = 0;
        const candidate_table* ct = get_candidate_table();
        for (int i = 0; i < ct->count; i++) remaining += ct->row[i].card != 255;
        if (check == 0 && !ac->one_deal) remove_from_analyses(S.start + 1, &removed, &remaining);
        if (remaining == 1) {
          log_message(LOG_PLAY_GENER, "- stop generating - only one non-equiv card\n");
          S.end = S.start + 1;
          // Marks this run as the last, so no replay follows for a choice already settled.
          if (!S.pq_only) S.run = S.runs;
        } else if (!S.pq_only) {
          int d = get_ds_decision_count();
          if (d == 0) {
            S.phase = 0;
            // Without deep decisions further runs bring nothing, so the held-back quarter returns
            // to this run: 75 becomes 100.
            S.end += S.quarter;
            log_message(LOG_PLAY_GENER, "-- no ds decisions needed - switching to p_q algo (nr %d)\n", S.end);
            S.pq_only = true;
          } else {
            // The horizon never falls below the planned range: horizon 5 with 2 decisions and a
            // range of 3 tricks becomes 3, with 4 runs.
            int x = d > S.min_decisions ? d : S.min_decisions;
            if (x < S.horizon) {
              log_message(LOG_PLAY_GENER, "-- reducing max_nr_decisions to %d and r_run to %d\n", S.horizon, S.runs);
              S.runs = x + 1;
              set_ds_horizon(x, t + 1 + x);
              S.horizon = x;
            }
          }
        }
        if (st->t) budget_middle(S.run, removed, remaining);
        S.first_check = false;
      }
      // Extra deals are added to end but not to n, so the two then differ and the extension isn't
      // repeated.
      if (S.start == S.end - 1 && S.end == n && accepted && (S.pq_only || S.run == S.runs))
        S.end = n + budget_end(S.runs, n, S.start + 1, &S.deal_checks);
      if (accepted) {
        score_deal(S.start);
        if (generated) add_deal_statistics(reinterpret_cast<const search_deal*>(&ac->deal), seat);
        int x = (S.run - 1) * S.end + 1 + S.start;
        S.start++;
        report_card_progress(x * 100 / (3 * S.end), x, 3 * S.end);
      } else if (++S.skipped >= 49) {
        // Every 49 refused deals lower the goal by one, so a hard position still ends; n drops
        // too, to keep the comparison of end with n valid.
        S.end--, n--, S.skipped = 0;
      }
      if (S.start > 0 && is_card_decision_cut_short()) break;
    }
    set_play_trace(seat, -1);
    if (is_gener_on(3)) log_ds_tables(LOG_PLAY_GENER);
    // Leaves before the tables are rewound, so the results so far stand.
    if (is_card_decision_cut_short()) break;
    if (S.run == 1 && S.pq_only) {
      log_message(LOG_PLAY_GENER, "- have run as p_q\n");
      break;
    }
    if (S.run == 1 && S.start < 48) {
      log_message(LOG_PLAY_GENER, "- too few deals for further runs\n");
      break;
    }
    if (S.run < S.runs) {
      int capacity = get_deal_result_capacity();
      // Clears the results from index 24 on, since the next run scores the same indices again.
      for (int d = KEPT_DEALS; d < capacity; d++) {
        deal_result* dr = get_deal_result(d);
        memset(dr->cand, 0, sizeof dr->cand);
        deal_result_row* row = get_result_row(d);
        memset(row->slot, 0, sizeof row->slot);
      }
      candidate_table* ct = get_candidate_table();
      for (int i = 0; i < MAX_CANDIDATES; i++) {
        byte card = ct->row[i].card;
        ct->row[i] = S.saved_rows.row[i];
        // Keeps the present card rather than the saved one, so a candidate removed since the
        // snapshot stays removed.
        ct->row[i].card = card;
      }
      *get_estimate_sum() = S.saved_sums;
    }
    S.run++;
  }
  // Every way out of the runs passes here, so the next search doesn't inherit this decision's
  // horizon, phase or range.
  recalc_tree_height(S.start, get_largest_3n_limit());
  close_position_tables(0);
  clear_ds_tables();
  set_ds_horizon(0, 0);
  set_r_run_phase(0);
  set_r_search_range(13, 13);
  return S.start;
}
