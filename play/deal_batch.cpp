// The deals of a batch analysed on the worker pool and taken into the card
// decision's tables in their order.
#include "play/deal_batch.h"

#include <atomic>
#include <cstring>
#include <thread>

#include "core/worker_pool.h"
#include "play/driver_steps.h"
#include "play/play_services.h"
#include "play/strength.h"

namespace {

// What every job of the batch reads: the decision's search inputs and
// session, and whether the decision was cut short.
struct batch_job_data {
  deal_batch::entry* deals;
  trick_view view;
  analysis_settings settings;
  possible_cards cards;
  int32_t scores[14];
  const search_session* decision;
  std::thread::id caller;
  std::atomic<bool> stop{false};
};

// The session a thread analyses the batches' deals in, apart from the
// decision's session (which on the calling thread is its own).
search_session& batch_session() {
  thread_local search_session session;
  return session;
}

void analyse_batch_deal(int index, void* data) {
  batch_job_data& b = *static_cast<batch_job_data*>(data);
  deal_batch::entry& e = b.deals[index];
  // Only the calling thread sees the window's request and the card's clock.
  if (std::this_thread::get_id() == b.caller && is_card_decision_cut_short()) b.stop = true;
  if (b.stop) return;
  search_session_scope bound(batch_session());
  own_search_inputs_scope inputs;
  *get_trick_view() = b.view;
  analysis_settings* as = get_analysis_settings();
  *as = b.settings;
  as->deal_index = e.index;
  *get_possible_cards() = b.cards;
  set_tricks_scores(b.scores);
  start_series_deal(*b.decision);
  deal_result_row* row = get_deal_result_row(e.index);
  memset(row, 0, sizeof *row);
  row->weight = (uint16_t)e.weight;
  e.code = analyse_trick_p_q(reinterpret_cast<const search_deal*>(&e.deal));
  e.row = *row;
  e.cards = *get_possible_cards();
  e.estimate = *get_estimate_sum();
  e.tree = copy_select_tree();
  e.analysed = true;
  // Nothing of the thread's element pool stays held between jobs: the pool
  // may be released before the thread's next job.
  close_position_tables(0);
}

}  // namespace

void deal_batch::clear() {
  for (entry& e : deals_) drop_select_tree_copy(e.tree);
  deals_.clear();
}

void deal_batch::add(const hand_set& deal, int index, int weight) {
  deals_.emplace_back();
  entry& e = deals_.back();
  e.deal = deal;
  e.index = index;
  e.weight = weight;
}

void deal_batch::analyse() {
  batch_job_data b;
  b.deals = deals_.data();
  b.view = *get_trick_view();
  b.settings = *get_analysis_settings();
  fill_search_request(&b.cards, &b.settings, 0);
  for (possible_card_entry& c : b.cards.entry) {
    memset(c.winner_count, 0, sizeof c.winner_count);
    c.low_count = 0;
  }
  for (int k = 0; k < 14; k++) b.scores[k] = get_tricks_score(k);
  b.decision = &current_search_session();
  b.caller = std::this_thread::get_id();
  run_worker_jobs(size(), analyse_batch_deal, &b);
}

int deal_batch::analysed_count() const {
  int n = 0;
  while (n < size() && deals_[(size_t)n].analysed) n++;
  return n;
}

const hand_set& deal_batch::deal(int j) const { return deals_[(size_t)j].deal; }

int deal_batch::take(int j, int index) {
  entry& e = deals_[(size_t)j];
  analysis_context* ac = get_analysis_context();
  candidate_table* t = get_candidate_table();
  deal_result_row* row = get_deal_result_row(index);
  *row = e.row;
  adopt_select_tree(e.tree, row);
  e.tree = nullptr;
  for (int i = 0; i < MAX_CANDIDATES; i++) {
    const possible_card_entry& c = e.cards.entry[i];
    for (int s = 0; s < 4; s++) t->row[i].win[s] = (int16_t)(t->row[i].win[s] + c.winner_count[s]);
    t->row[i].low = (int16_t)(t->row[i].low + c.low_count);
  }
  add_trick_estimates(get_estimate_sum(), &e.estimate);
  deal_result* dr = get_deal_result(index);
  dr->weight = (int16_t)e.weight;
  for (int i = 0; i < MAX_CANDIDATES; i++) dr->cand[i] = row->slot[i].result;
  play_context* pc = get_play_context();
  pc->ops = (int32_t)row->work_count;
  ac->pq_ops += pc->ops;
  if (!e.code) ac->pq_deals++;
  return e.code;
}
