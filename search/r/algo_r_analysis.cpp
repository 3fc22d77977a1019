// Per-trick analysis of algorithm r and its run settings.
#include <cstdio>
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
#include "search/schemes/scheme_tab.h"
#include "search/request_view.h"
#include "search/search_session.h"

namespace {

// This file's part of the search session.
struct algo_r_analysis_part {
  // 13 lies past the last trick, which is number 12.
  int range_first = 13, range_last = 13;
  int depth_limit = 3;
  char budget_text[24];
};
algo_r_analysis_part& part() { return session_part<algo_r_analysis_part>(PART_ALGO_R_ANALYSIS); }

// True when b beats a, so callers pass the card winning so far first and the new card second.
bool beats(int a, int b) { return search_card_beats(a, b, get_search_trump()); }

}  // namespace

void start_r_trick(int t, int leader) {
  r_trick& T = algo_r().tricks[t];
  // 255 marks a seat that has not played. The marks are zeroed, since 0 stands for no mark.
  memset(T.card, 255, 4);
  memset(T.mark, 0, 4);
  T.leader = T.winner = (byte)leader;
  T.played = 0;
}

void learn_line_trick(int t, int first_position) {
  const r_trick& T = algo_r().tricks[t];
  simtr st;
  memcpy(st.card, T.card, 4);
  memcpy(st.mark, T.mark, 4);
  st.leader = T.leader;
  st.winner = T.winner;
  // Set to four whatever T.played says, so the trick must be complete before it is handed over.
  st.played = 4;
  update_scheme_tab(t, &st, first_position);
}

// Clears by position in r_state, from declarer_tricks up to but not including run_phase. Moving
// fields in that struct changes what is wiped. The run phase and the budget survive, while
// first_trick and declarer_tricks have to be set again afterwards.
void clear_r_analysis() {
  size_t from = offsetof(r_state, declarer_tricks);
  size_t to = offsetof(r_state, run_phase);
  memset((char*)&algo_r() + from, 0, to - from);
}

// Unlike clear_r_analysis this also wipes the budget, which search_rest_r then replaces by its
// default.
void reset_r_state() {
  memset(&algo_r(), 0, sizeof(algo_r()));
  part().range_first = part().range_last = 13;
  part().depth_limit = 3;
}

void set_r_run_phase(int phase) { algo_r().run_phase = phase; }
void set_r_search_range(int first, int last) {
  part().range_first = first;
  part().range_last = last;
}
void get_r_search_range(int* first, int* last) {
  *first = part().range_first;
  *last = part().range_last;
}

// The budget shrinks as the play goes on: trick 3 at level 2 gives 12 * 2 * 480 = 11520. An open
// deal multiplies it by the level, but by at least 4, here making 46080.
void set_r_budget(int level, int trick, int open) {
  uint64_t b = (uint64_t)(15 - trick) * (uint64_t)level * 480u;
  if (open) b *= (uint64_t)(level < 4 ? 4 : level);
  algo_r().budget = b;
}
void set_r_budget_value(uint64_t budget) { algo_r().budget = budget; }
uint64_t get_r_budget() { return algo_r().budget; }
// The text lives in the session part and is overwritten by the next call.
const char* format_r_budget() {
  snprintf(part().budget_text, sizeof(part().budget_text), "%llu", (unsigned long long)algo_r().budget);
  return part().budget_text;
}
int get_r_depth_limit() { return part().depth_limit; }
void set_r_depth_limit(int limit) { part().depth_limit = limit; }
trick_pair get_r_side_tricks(int trick) {
  return trick >= 0 && trick < 13 ? algo_r().side_tricks[trick] : tp_make(0, 0);
}
int get_r_declarer_tricks() { return algo_r().declarer_tricks; }

void fill_local_tricks_r(int seat, int card, int trick, int winner, search_result* r) {
  (void)winner;
  // There is no suit state after the last trick, so the result is left as it came.
  if (trick > 12) return;
  // Position 0 picks the suit as it stood at the start of the trick, before any card of it was
  // played.
  uint16_t i = r_suit_index(card_suit(card), trick, 0);
  local_tricks_of_suit(r_suit_state(i), r_suit_lohi(i), seat, r);
}

namespace {

const suit_state* line_state(int suit, int position) {
  return r_state_at(suit, get_trick_view()->trick, position);
}

// The suits at the start of the trick (the hands plus the cards already
// played), the scheme tab and the trick so far in the line; false when the
// search gave up.
bool start_line_trick(const search_deal* deal, int deal_index) {
  const trick_view* tv = get_trick_view();
  int t = tv->trick;
  // The cards already on the table are put back into a copy of the deal, because the suit states
  // are built for the start of the trick. The caller's deal is not changed.
  search_deal full = *deal;
  for (int i = 0, s = tv->leader; i < tv->played; i++, s = next_seat(s)) {
    int c = tv->card[s];
    if (!is_card_code(c)) continue;
    hand_row& h = full.row[s][card_suit(c)];
    // A card still shown in the hand is not added twice, which would make the length too large.
    if (!h.has[card_rank(c)]) { h.has[card_rank(c)] = 1; h.len++; }
  }
  r_suits_from_hands(&full, t, tv->suit_flag);
  if (is_search_abandoned()) return false;
  const suit_state* states[4];
  for (int s = 0; s < 4; s++) states[s] = r_state_at(s, t, 0);
  // Runs before the cards are replayed, so the scheme tab is made from the states at position 0.
  comp_scheme(&full, 1, states, deal_index);
  r_trick& T = algo_r().tricks[t];
  start_r_trick(t, tv->leader);
  T.winner = tv->winning_seat;
  for (int i = 0, s = tv->leader; i < tv->played; i++, s = next_seat(s)) {
    // Each card is stored before the suits advance, because r_advance_suits is given the card
    // array and the seat to read from it.
    T.card[s] = tv->card[s];
    r_advance_suits(T.card, s, t, i);
  }
  T.played = tv->played;
  return true;
}

// The estimate of the trick that starts the rest of the line after the
// candidate's trick (from three tricks left on).
void estimate_next_trick(int t1, int leader, int left, int trace) {
  start_r_trick(t1, leader);
  // With one or two tricks left the trick is opened without an estimate, and the zero base set by
  // the caller stands.
  if (left <= 2) return;
  trick_pair F, P;
  algo_r().est_sure[t1] = (byte)via_tt_r(leader, left, algo_r().declarer_tricks, &algo_r().est_rec[t1],
                                         tp_make(0, 0), &F, &P, &algo_r().est_rec2[t1], trace);
  algo_r().est_base[t1] = F;
  algo_r().est_tricks[t1] = P;
}

// The candidate played into the line and the rest of the deal searched; the
// line and the declaring side's tricks are as before afterwards.
search_result search_candidate_r(int card, const possible_card_entry& e) {
  // Changes the shared line in place, so the trick and the declaring side's count are saved here
  // and put back before returning; the next candidate has to start from the same position.
  const trick_view* tv = get_trick_view();
  int t = tv->trick, n = 13 - t;
  int store_mode = get_analysis_settings()->store_mode;
  r_trick& T = algo_r().tricks[t];
  r_trick saved = T;
  int saved_dcl = algo_r().declarer_tricks;
  algo_r().root_card = card;
  int seat = tv->player;
  T.card[seat] = (byte)card;
  T.mark[seat] = 0;
  if (T.played == 0 || beats(T.card[T.winner], card)) T.winner = (byte)seat;
  T.played++;
  r_advance_suits(T.card, seat, t, T.played - 1);
  int m, left = n;
  bool ends = T.played == 4;
  if (ends) {
    // Counted before the estimate and the search, which both work from declarer_tricks.
    if (side_of(T.winner) == side_of(tv->declarer)) algo_r().declarer_tricks++;
    left = n - 1;
    learn_line_trick(t, tv->played);
    m = 0;
  } else {
    m = T.played;
  }
  // The trick where the search goes on. At trick 5 with eight left, a third card keeps it at 5
  // with m = 3, while a fourth card leaves seven tricks, so it moves to 6 with m = 0.
  int t1 = 13 - left;
  reset_tm_select(left);
  search_result res;
  memset(&res, 0, sizeof(res));
  res.winner = 255;
  selnode* node = nullptr;
  // After the last trick t1 is 13, one past the per-trick arrays, so nothing may be stored or
  // searched then.
  if (left > 0) {
    algo_r().side_tricks[t1] = tp_make(0, 0);
    algo_r().est_base[t1] = tp_make(0, 0);
    algo_r().est_sure[t1] = 0;
    algo_r().trick_budget[t1] = algo_r().budget;
    if (m == 0) estimate_next_trick(t1, T.winner, left, get_log_amount(LOG_PLAY_GENER) >= 4);
    if (e.tree_wish && store_mode != 3 && store_mode != 4 && is_select_tree_move(t1, m, algo_r().tricks[t1].leader))
      node = new_selnode();
    trick_pair out = recurs(m, left, algo_r().budget, node);
    res.sum_ns = out.ns;
    res.sum_ew = out.ew;
  }
  if (!ends) {
    // The current trick was finished inside recurs, so its winner and local tricks are read from
    // the best line at the candidate's follow-up position.
    const search_result& b = algo_r().best_line[m];
    res.local_ns = b.local_ns;
    res.local_ew = b.local_ew;
    res.winner = b.winner;
    res.score = b.score;
  } else {
    // The candidate completed the trick, so recurs started after it and the trick has to be added
    // to the sums by hand. Local tricks are read at the next trick, or at this one when it was the
    // last.
    fill_local_tricks_r(seat, card, t1 <= 12 ? t1 : t, T.winner, &res);
    if (side_of(T.winner)) res.sum_ew++;
    else res.sum_ns++;
    add_local_trick(&res, card_suit(card), card_suit(T.card[T.leader]), get_search_trump(), T.winner,
                    T.card[T.winner]);
    res.winner = T.winner;
  }
  res.tree_node = selnode_index(node);
  T = saved;
  algo_r().declarer_tricks = saved_dcl;
  return res;
}

// The equal-card correction, which reads the suits through the psuit stacks.
void correct_equal_cards_r(int deal_index) {
  const trick_view* tv = get_trick_view();
  for (int suit = 3; suit >= 0; suit--) {
    // create_psuit gets a copy, so the line's own suit state stays as it is.
    suit_state copy = *r_state_at(suit, tv->trick, tv->played);
    push_psuit(create_psuit(&copy));
  }
  if (!is_search_abandoned()) correct_equal_card_results(deal_index, 1);
  // Runs after an abandoned search too, so the psuits pushed above do not stay on the stacks.
  for (int suit = 0; suit < 4; suit++)
    if (psuit_stack_level(suit) >= 0) release_psuit(pop_psuit(suit));
}

}  // namespace

// Analyses each candidate card of the player to move in one deal. Answers 0 when done, 1 when the
// deal is rejected for not fitting the earlier play, and 2 when the search was abandoned.
int analyse_trick_r(const search_deal* deal) {
  trick_view* tv = get_trick_view();
  possible_cards* pc = get_possible_cards();
  analysis_settings* as = get_analysis_settings();
  deal_result_row* row = get_deal_result_row(as->deal_index);
  int t = tv->trick, n = 13 - t;
  open_trick_analysis(deal, n > 4, n, 4);
  clear_r_analysis();
  algo_r().first_trick = t;
  algo_r().declarer_tricks = tv->declarer_tricks;
  // The depth limit rises by one with fewer than seven tricks left, and by one more when all hands
  // are seen: 3 at least, 5 at most.
  if (tv->sees_all_hands) part().depth_limit = n < 7 ? 5 : 4;
  else part().depth_limit = n < 7 ? 4 : 3;
  int gen = get_log_amount(LOG_PLAY_GENER);
  row->analysed = 2;
  // Emptied at the first deal only, so later deals can still find positions stored for earlier
  // ones.
  if (as->deal_index == 0) clear_qhand_tab();
  if (!start_line_trick(deal, as->deal_index)) return 2;
  int rows_of[13];
  for (int i = 0; i < 13; i++) {
    int c = pc->entry[i].card;
    // The places are read before any candidate is searched; 15 marks an empty slot.
    rows_of[i] = c == 255 ? 15 : line_state(card_suit(c), tv->played)->pos_of_rank[card_rank(c)];
  }
  if (gen >= 4) log_candidate_cards(pc, rows_of);
  // A deal that does not fit the declaring side's earlier play is rejected.
  int skip = tv->skip_dcl_tops || as->deal_index == 0;
  if (old_dcl_tops_r(algo_r().tricks[t].leader, tv->last_dcl_lead, tv->last_dcl_leader, tv->suits_led_since, skip, n,
                     algo_r().declarer_tricks, &algo_r().est_rec[t], &algo_r().est_rec2[t])) {
    // A rejected deal still reports the work spent on it.
    row->work_count = search_state().work_count;
    if (gen >= 2) log_deal_tricks(as->deal_index, 1);
    return 1;
  }
  int prev_suit = -1, prev_row = 15;
  for (int i = 0; i < 13 && !is_search_abandoned(); i++) {
    possible_card_entry& e = pc->entry[i];
    if (e.card == 255) continue;
    int card = e.card, suit = card_suit(card), r = rows_of[i];
    if (gen >= 4) log_message(LOG_PLAY_GENER, "# analysing card %s #\n", card_text(card));
    select_scheme_tab();
    if (r > r_suit_lowest_high(r_suit_index(suit, t, tv->played))) e.low_count++;
    bool copy = copies_previous_card(i, suit, r, prev_suit, prev_row, e, line_state);
    // Updated for copied cards too, so in a run of equal cards each one is compared with the card
    // just before it.
    prev_suit = suit;
    prev_row = r;
    if (copy) copy_previous_slot(row, e, i);
    else store_candidate_result(row, e, i, search_candidate_r(card, e));
  }
  if (n > (tv->sees_all_hands ? 7 : 6)) correct_equal_cards_r(as->deal_index);
  row->work_count = search_state().work_count;
  if (gen >= 2) log_deal_tricks(as->deal_index, 0);
  // Comes before the test for an abandoned search, so the results stored so far are recalculated
  // in that case as well.
  recalc_deal_results(as->deal_index, 1);
  if (is_search_abandoned()) return 2;
  return 0;
}

// Searches the last n tricks from the suits now on the psuit stacks. n must be 1 to 13, since t =
// 13 - n indexes the per-trick arrays. Store mode and depth limit are changed for the run and
// restored; the rest of the analysis state is overwritten.
trick_pair search_rest_r(int leader, int n, trick_pair so_far, selnode* node) {
  analysis_settings* as = get_analysis_settings();
  int saved_mode = as->store_mode;
  as->store_mode = 0;
  // A default for runs where no budget was set. It stays in force afterwards, and clear_r_analysis
  // below does not touch it.
  if (algo_r().budget == 0) algo_r().budget = 1000000;
  int t = 13 - n;
  const suit_state* states[4];
  for (int s = 0; s < 4; s++) states[s] = get_psuit_suit_state(peek_psuit(s));
  r_suits_from_states(states, t);
  clear_r_analysis();
  algo_r().first_trick = get_trick_view()->trick;
  algo_r().declarer_tricks = get_trick_view()->declarer_tricks;
  int saved_limit = part().depth_limit;
  // The limit equals the tricks left, in place of the 3 to 5 used by analyse_trick_r.
  part().depth_limit = n;
  algo_r().side_tricks[t] = so_far;
  algo_r().est_base[t] = tp_make(0, 0);
  algo_r().est_sure[t] = 0;
  algo_r().trick_budget[t] = algo_r().budget;
  start_r_trick(t, leader);
  if (n >= 3) {
    trick_pair F, P;
    algo_r().est_sure[t] = (byte)via_tt_r(leader, n, algo_r().declarer_tricks, &algo_r().est_rec[t], tp_make(0, 0),
                                          &F, &P, &algo_r().est_rec2[t], get_log_amount(LOG_PLAY_GENER) >= 4);
    algo_r().est_base[t] = F;
    algo_r().est_tricks[t] = P;
  }
  trick_pair r = recurs(0, n, algo_r().budget, node);
  part().depth_limit = saved_limit;
  as->store_mode = saved_mode;
  return r;
}
