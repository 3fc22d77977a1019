// Averages of the candidates over the analysed deals and the budget of the
// search within one card decision. Every limit is a count of the search's
// operations, never a clock.
#include "play/result_summary.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/tricks.h"
#include "play/play_context.h"
#include "play/strength.h"
#include "search/search.h"

namespace {

// Turns the weighted results of the single deals into averages for each candidate row, then uses
// them to decide which candidates stay and whether more deals are worth searching. A dropped
// candidate keeps its row with card 255 and later loops skip it, so row numbers still match the
// cand entries of the deal results. Averaged tricks are in hundredths, while scores stay unscaled
// and count in the declaring side's favour. remove_from_analyses and budget_end refresh the
// averages themselves before they compare; budget_middle works from operation counts and the two
// candidate counts handed to it.
bool gener_trace(int level) { return get_log_amount(LOG_PLAY_GENER) >= level; }

// x / w rounded half away from zero; 0 without weight.
int32_t round_div(int64_t x, int64_t w) {
  if (w == 0) return 0;
  // Integer division cuts towards zero, so the half takes the sign of x: 7 over 2 becomes 8 / 2 =
  // 4, and -7 over 2 becomes -8 / 2 = -4.
  int64_t half = w / 2;
  return (int32_t)((x >= 0 ? x + half : x - half) / w);
}

int32_t side_sum(const search_result& r, int side) { return side ? r.sum_ew : r.sum_ns; }

// The first deal counted in the averages: deal 0 drops out from nine deals.
int first_counted_deal(int deals) { return deals >= 9 ? 1 : 0; }

// With fresh set the row reflects the deals alone, and goal, percentages and vari are rebuilt.
// Otherwise the row's stored plausi amounts start the sums and those other fields stay as they
// were. The amounts add nothing to W, so they shift the average less as the deals gain weight, and
// without any weight the result is 0 in spite of them.
void average_row(int i, candidate_row& row, int first, int deals, bool fresh) {
  const play_context* pc = get_play_context();
  row.result.winner = 255;
  int64_t score = 0, s[2] = {0, 0}, l[2] = {0, 0};
  if (fresh) {
    row.goal = 0;
  } else {
    score = row.plausi_score;
    for (int side = 0; side < 2; side++) s[side] = row.plausi[side], l[side] = row.loc_plausi[side];
  }
  int64_t W = 0;
  for (int d = first; d < deals; d++) {
    const deal_result* dr = get_deal_result(d);
    const search_result& r = dr->cand[i];
    int64_t w = dr->weight;
    W += w;
    score += w * r.score;
    s[0] += w * r.sum_ns, s[1] += w * r.sum_ew;
    l[0] += w * r.local_ns, l[1] += w * r.local_ew;
    // A defender's goal is a negative score. The weight as a factor keeps deals of weight 0 out of
    // the count.
    if (fresh && ((pc->declaring && w * r.score > 0) || (!pc->declaring && w * r.score < 0))) row.goal++;
  }
  row.result.score = round_div(score, W);
  // The factor 100 keeps two decimals in an integer: weights 1 and 3 with 9 and 10 tricks sum to
  // 39, and 3900 / 4 gives 975 for 9.75 tricks.
  row.result.sum_ns = round_div(100 * s[0], W);
  row.result.sum_ew = round_div(100 * s[1], W);
  row.result.local_ns = round_div(100 * l[0], W);
  row.result.local_ew = round_div(100 * l[1], W);
  if (!fresh) return;
  // Unlike the averages, the percentages are unweighted and divide by the full number of deals,
  // deal 0 included: 3 wins in 8 deals give (300 + 4) / 8 = 38.
  for (int seat = 0; seat < 4; seat++)
    row.win_pct[seat] = (int16_t)(deals ? (100 * row.win[seat] + deals / 2) / deals : 0);
  row.low_pct = (int16_t)(deals ? (100 * row.low + deals / 2) / deals : 0);
  // A mean absolute distance from the N/S average, not a squared one. With averages of 975 from 9
  // and 10 tricks at weights 1 and 3, dev is 75 + 3 * 25 = 150 and vari (150 + 2) / 4 = 38.
  int64_t dev = 0;
  for (int d = first; d < deals; d++) {
    const deal_result* dr = get_deal_result(d);
    dev += dr->weight * llabs((int64_t)row.result.sum_ns - 100 * dr->cand[i].sum_ns);
  }
  row.vari = (int16_t)(W ? (dev + W / 2) / W : 0);
}

int64_t ops_per_deal(int32_t ops, int32_t deals) { return deals ? ops / deals : 0; }

}  // namespace

int summarize_candidates(int mode, int deals, bool fresh, bool trace) {
  const play_context* pc = get_play_context();
  candidate_table* t = get_candidate_table();
  int first = first_counted_deal(deals);
  int64_t total = 0;
  for (int d = first; d < deals; d++) total += get_deal_result(d)->weight;
  if (total == 0)
    log_message(LOG_PLAY_GENER, "- no analysed deal: averages 0, first candidate taken\n");
  // MAX_CANDIDATES stands for "none yet" and is returned if no row is live, so callers must test
  // for it before they index the table.
  int best = MAX_CANDIDATES;
  for (int i = 0; i < t->count; i++) {
    candidate_row& row = t->row[i];
    if (row.card == 255) continue;
    average_row(i, row, first, deals, fresh);
    if (trace) log_message(LOG_PLAY_GENER, " %s %s\n", get_card_text(row.card), format_search_result(row.result));
    if (best == MAX_CANDIDATES ||
        is_better_result(mode, pc->me, pc->cards_in_trick, row.card, row.result, t->row[best].card,
                         t->row[best].result))
      best = i;
  }
  return best;
}

void remove_from_analyses(int deals, int* removed, int* remaining) {
  const play_context* pc = get_play_context();
  candidate_table* t = get_candidate_table();
  bool trace = gener_trace(2);
  // Not a fresh pass, so the plausi amounts have a say in what is dropped, and goal, vari and the
  // percentages are left alone.
  int best = summarize_candidates(1, deals, false, trace);
  *removed = *remaining = 0;
  if (trace) log_message(LOG_PLAY_GENER, "remove from analyses: ");
  if (best == MAX_CANDIDATES) {
    if (trace) log_message(LOG_PLAY_GENER, " none\n");
    *remaining = 1;
    return;
  }
  int ref = side_sum(t->row[best].result, pc->me_side);
  int ref_score = t->row[best].result.score;
  int margin = pc->can_follow ? 100 : 60;
  int first_kept[4] = {15, 15, 15, 15};
  bool discarding = pc->cards_in_trick > 0 && !pc->can_follow;
  for (int i = 0; i < t->count; i++) {
    candidate_row& row = t->row[i];
    if (row.card == 255) continue;
    int suit = card_suit(row.card);
    // Turned round for the defenders, so that a positive value means worse for the side to play in
    // both cases.
    int worse_score = pc->declaring ? ref_score - row.result.score : row.result.score - ref_score;
    // Both tricks and score must be clearly worse. With margin 100 and the best at 950, a row at
    // 849 can go while one at 850 stays. When discarding, once a card of a suit has been kept, the
    // later rows of that suit stay too.
    if (i != best && side_sum(row.result, pc->me_side) + margin < ref &&
        !(discarding && first_kept[suit] != 15) && worse_score > 40) {
      if (trace) log_message(LOG_PLAY_GENER, " %s ", get_card_text(row.card));
      row.card = 255;
      (*removed)++;
      continue;
    }
    // Rows with eq 2 stay in the table without being counted, which is why the count may need
    // raising to 1 at the end.
    if (row.eq != 2) (*remaining)++;
    if (first_kept[suit] == 15) first_kept[suit] = card_rank(row.card);
  }
  if (trace) log_message(LOG_PLAY_GENER, "%s\n", *removed ? "" : " none");
  if (*remaining < 1) *remaining = 1;
}

// Rows are compared only within one deal, so results may differ from deal to deal. Deal 0 is
// checked here even where the averages leave it out. With no deals, or a single live candidate,
// the answer is true.
bool is_every_deal_alike(int deals) {
  const candidate_table* t = get_candidate_table();
  for (int d = 0; d < deals; d++) {
    const deal_result* dr = get_deal_result(d);
    const search_result* first = nullptr;
    for (int i = 0; i < t->count; i++) {
      if (t->row[i].card == 255 || t->row[i].eq == 2) continue;
      const search_result& r = dr->cand[i];
      if (!first) first = &r;
      else if (r.sum_ns != first->sum_ns || r.sum_ew != first->sum_ew || r.local_ns != first->local_ns ||
               r.local_ew != first->local_ew || r.score != first->score)
        return false;
    }
  }
  return true;
}

bool is_best_set_apart(int deals) {
  const play_context* pc = get_play_context();
  const candidate_table* t = get_candidate_table();
  if (deals < SET_APART_DEALS) return false;
  int first = first_counted_deal(deals);
  int best = -1;
  int64_t best_sum = 0;
  for (int i = 0; i < t->count; i++) {
    if (t->row[i].card == 255 || t->row[i].eq == 2) continue;
    // The sums can be compared undivided because every candidate has the same deals and weights;
    // on a tie the earlier row stays best.
    int64_t sum = 0;
    for (int d = first; d < deals; d++) {
      const deal_result* dr = get_deal_result(d);
      sum += (int64_t)dr->weight * side_sum(dr->cand[i], pc->me_side);
    }
    if (best < 0 || sum > best_sum) best = i, best_sum = sum;
  }
  if (best < 0) return false;
  for (int i = 0; i < t->count; i++) {
    if (i == best || t->row[i].card == 255 || t->row[i].eq == 2) continue;
    // The differences deal by deal, the best candidate's tricks less this one's.
    double W = 0, W2 = 0, sx = 0, sxx = 0, score = 0;
    bool alike = true;
    for (int d = first; d < deals; d++) {
      const deal_result* dr = get_deal_result(d);
      const search_result &a = dr->cand[best], &b = dr->cand[i];
      double w = dr->weight;
      if (w <= 0) continue;
      double x = side_sum(a, pc->me_side) - side_sum(b, pc->me_side);
      W += w, W2 += w * w, sx += w * x, sxx += w * x * x;
      score += w * (pc->declaring ? a.score - b.score : b.score - a.score);
      alike = alike && a.sum_ns == b.sum_ns && a.sum_ew == b.sum_ew;
    }
    if (alike) continue;
    if (W <= 0 || score < 0) return false;
    // dealt is the number of equally weighted deals the weights amount to: 15 equal weights give
    // 225 / 15 = 15. A lead of one trick on 12 of them and none on 3 has mean 0.8 and spread 0.8 -
    // 0.64 = 0.16; four times sqrt(0.16 / 14) is about 0.43, so the lead holds. At dealt 1 the
    // division below would fail.
    double mean = sx / W, spread = sxx / W - mean * mean, dealt = W * W / W2;
    // Rounding can leave a tiny negative value where all leads are equal, and sqrt would turn that
    // into NaN.
    if (spread < 0) spread = 0;
    if (dealt <= 1 || mean <= SET_APART_SPREADS * std::sqrt(spread / (dealt - 1))) return false;
  }
  return true;
}

void budget_middle(int run, int removed, int remaining) {
  analysis_context* ac = get_analysis_context();
  const play_context* pc = get_play_context();
  bool trace = gener_trace(2);
  if (trace)
    log_message(LOG_PLAY_GENER, "- budget middle (r%d): del %d rem %d, deepen %d, now_nr_q %d\n", run, removed,
                remaining, ac->deep, ac->q_depth);
  int64_t qn = ops_per_deal(ac->r_ops, ac->r_deals), pn = ops_per_deal(ac->pq_ops, ac->pq_deals);
  if (trace) {
    log_message(LOG_PLAY_GENER, "-  q needed %d (good %d)", (int)qn, ac->r_budget);
    log_message(LOG_PLAY_GENER, "-  p needed %d (good %d)\n", (int)pn, ac->simul_budget);
  }
  // The measured cost is scaled to the candidates left, the budget to those before the drop. With
  // 2 removed, 4 remaining, 1000 operations per deal and a budget of 300, the need is 4000 against
  // 2 * 6 * 300 = 3600, giving step -2; step -4 would take more than 7200.
  int64_t T = removed + remaining, need_q = remaining * qn, need_p = remaining * pn;
  int q_step = 0, p_step = 0;
  bool deep = ac->deep;
  if (ac->r_deals) {
    if (2 * T * ac->r_budget < need_q) q_step = -2;
    if (4 * T * ac->r_budget < need_q) {
      q_step = -4;
      // Rounds up, so a depth of 5 becomes 3 and 1 stays 1 instead of reaching 0.
      if (run == 0 && 8 * T * ac->r_budget < need_q) ac->q_depth = (ac->q_depth + 1) / 2;
    }
  }
  // Within the exact horizon the first deals were searched to the end with
  // complete choice lists; a shallower search would give the later deals
  // results that differ from the solver's where the first ones met it.
  bool exact = 12 - pc->trick <= get_trick_rm_alpha();
  if (ac->pq_deals && !exact) {
    if (2 * T * ac->simul_budget >= need_p) p_step = 0;
    else if (4 * T * ac->simul_budget >= need_p) p_step = -2;
    else {
      p_step = -4;
      if (8 * T * ac->simul_budget < need_p) deep = false;
    }
  }
  if (q_step == 0 && p_step == 0) return;
  // Steps are zero or negative, so the smaller one is the stronger cut and serves both searches.
  int d = q_step < p_step ? q_step : p_step;
  if (trace)
    log_message(LOG_PLAY_GENER, "- budget: need to reduce depth by %d (p %d, q %d), deepen %d, now_nr_q %d\n", d,
                p_step, q_step, deep, ac->q_depth);
  set_analysis_budget(pc->me_side, pc->trick, d, deep, pc->sees_all_hands);
}

int budget_end(int run, int n, int done, bool* deal_checks) {
  analysis_context* ac = get_analysis_context();
  const play_context* pc = get_play_context();
  const candidate_table* t = get_candidate_table();
  bool trace = gener_trace(2);
  int64_t qn = ops_per_deal(ac->r_ops, ac->r_deals), pn = ops_per_deal(ac->pq_ops, ac->pq_deals);
  if (trace) {
    log_message(LOG_PLAY_GENER, "- budget end (r%d) at #%d: - p n %d (g %d)", run, done, (int)pn, ac->simul_budget);
    log_message(LOG_PLAY_GENER, "- q n %d (g %d)\n", (int)qn, ac->r_budget);
  }
  if (pc->can_follow && ac->flags.no_win) {
    if (trace) log_message(LOG_PLAY_GENER, "- all cards low\n");
    return 0;
  }
  int best = summarize_candidates(1, n, false, trace);
  if (best == MAX_CANDIDATES) return 0;
  // This half as many again holds only for the settled cases below, which skip the budget tests;
  // otherwise extra is worked out anew.
  int extra = n / 2;
  const search_result& b = t->row[best].result;
  bool settled = false;
  // In hundredths: the other side gets at most half a trick on average.
  if (pc->declaring && side_sum(b, pc->other_side) <= 50) {
    if (trace) log_message(LOG_PLAY_GENER, "- best card wins almost all tricks\n");
    *deal_checks = false;
    settled = true;
  } else if (pc->trick >= 8) {
    int m = 0;
    for (int i = 0; i < t->count; i++)
      if (t->row[i].card != 255) {
        int d = abs(side_sum(b, pc->me_side) - side_sum(t->row[i].result, pc->me_side));
        if (d > m) m = d;
      }
    // No live candidate is more than a tenth of a trick from the best.
    if (m <= 10) {
      if (trace) log_message(LOG_PLAY_GENER, "- no visible difference\n");
      *deal_checks = false;
      settled = true;
    }
  }
  if (!settled) {
    if (pc->can_follow) {
      if (ac->flags.many_high) {
        if (trace) log_message(LOG_PLAY_GENER, "- many top cards\n");
        return 0;
      }
      for (int i = 0; i < t->count; i++)
        if (t->row[i].card != 255) {
          // Only the first live row is looked at; the loop breaks after it.
          if (t->row[i].low == done) {
            if (trace) log_message(LOG_PLAY_GENER, "- never wins trick\n");
            return 0;
          }
          break;
        }
    }
    if (ac->r_budget < qn || ac->simul_budget < pn) return 0;
    int64_t rq = 4LL * ac->r_budget, rp = 4LL * ac->simul_budget;
    extra = 0;
    // k / 4 is how many times the budget covers the measured cost, for both searches. With n 20, a
    // budget of 300 and a cost of 200, 1200 fails k = 8 and 7 but meets k = 6, so 20 * 2 / 4 = 10
    // deals are added. Below 1.25 times nothing is added.
    for (int k = 8; k >= 5; k--)
      if (rq >= k * qn && rp >= k * pn) {
        extra = n * (k - 4) / 4;
        break;
      }
  }
  if (extra <= 0) return 0;
  int total = n + extra, limit = get_strength_3n_limit(pc->me_side);
  if (total > limit) total = limit;
  if (trace) {
    if (!*deal_checks) log_message(LOG_PLAY_GENER, "- turn off impossible check ");
    log_message(LOG_PLAY_GENER, "- increase deals to %d\n", total);
  }
  return total > n ? total - n : 0;
}

// Overwrites the sums with their percentages, so it must run once per set of sums.
void estimates_to_percent(int deals, int16_t* sums) {
  if (deals <= 0) {
    log_message(LOG_PLAY_GENER, "- no analysed deal: estimates 0\n");
    memset(sums, 0, ESTIMATE_COUNTERS * sizeof *sums);
    return;
  }
  for (int i = 0; i < ESTIMATE_COUNTERS; i++) {
    bool is_signed = (i >= 96 && i <= 97) || (i >= 152 && i <= 155) || (i >= 160 && i <= 163);
    if (is_signed) {
      sums[i] = (int16_t)round_div(100LL * sums[i], deals);
    } else {
      // These counters are read as unsigned, so a sum above 32767 still counts in full instead of
      // turning negative.
      uint32_t x = (uint16_t)sums[i];
      sums[i] = (int16_t)((100u * x + (uint32_t)deals / 2) / (uint32_t)deals);
    }
  }
}

// The tests run from cheap to detailed and the first mismatch names the answer. Storing a play
// strength resets the player to 255, so a check made before it then answers "P" for a real seat.
const char* check_play_info_state(int seat) {
  const user_play_info* info = get_user_play_info();
  if (!info) return "NULL";
  if (get_user_play_info_player() != seat) return "P";
  int t = get_trick_number();
  if (info->trick != t) return "T";
  if (info->sees_all != is_seat_hand_known(seat)) return "CH";
  if (memcmp(&info->trick_rec, get_trick_record(t), sizeof(TrickRecord)) != 0) return "TRT";
  if (t > 0 && memcmp(&info->prev_trick_rec, get_trick_record(t - 1), sizeof(TrickRecord)) != 0) return "TRL";
  return nullptr;
}
