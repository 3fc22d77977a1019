// The deals of a batch analysed on the worker pool and taken into the card
// decision's tables in their order.
#include "play/deal_batch.h"

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "core/worker_pool.h"
#include "play/driver_steps.h"
#include "play/play_services.h"
#include "play/strength.h"
#include "play/think_ceiling.h"

// What every job of a batch reads: the decision's search inputs, the start
// of the deals' sessions copied from the decision's, and whether the decision
// was cut short.
struct batch_job_data {
  search_request request;
  search_session start;
  int start_room = 0;  // the tree room of that start
  std::thread::id caller;
  think_clock_state clock;
  std::atomic<bool> stop{false};
  // The batch is dropped or started again: the analyses under way stop.
  std::atomic<bool> cancel{false};
};

namespace {

// The session a thread analyses the batches' deals in, apart from the
// decision's session (which on the calling thread is its own).
search_session& batch_session() {
  thread_local search_session session;
  return session;
}

// Copies the decision's series start (the calling thread's session) into the
// batch's.
void copy_start(batch_job_data& b) {
  search_session& decision = current_search_session();
  search_session_scope bound(b.start);
  copy_series_start(decision);
  b.start_room = select_tree_room();
}

// Before the decision's first deal (the deal of its request) is analysed:
// the batch starts from that deal's set-up, and its deals take the equal
// marks the set-up gives the candidates.
void copy_set_up_start(batch_job_data& b) {
  search_session& decision = current_search_session();
  search_session& set_up = batch_session();
  possible_cards cards;
  {
    search_session_scope bound(set_up);
    cards = prepare_series_deal(b.request, decision);
  }
  search_session_scope bound(b.start);
  copy_series_start(set_up);
  b.start_room = select_tree_room();
  for (int i = 0; i < MAX_CANDIDATES; i++) b.request.cards.entry[i].equal_mark = cards.entry[i].equal_mark;
}

// The decision's search inputs as a batch's deals take them.
void fill_batch_request(search_request* request) {
  *request = *get_search_request();
  fill_search_request(request, 0);
  for (possible_card_entry& c : request->cards.entry) {
    memset(c.winner_count, 0, sizeof c.winner_count);
    c.low_count = 0;
  }
}

void analyse_batch_deal(int, void* item) {
  deal_batch::entry& e = *static_cast<deal_batch::entry*>(item);
  batch_job_data& b = *e.batch;
  // Only the calling thread sees the window's request; a worker reads the
  // card's clock from its copy, so that no job starts once the budget is spent.
  if (std::this_thread::get_id() == b.caller) {
    if (is_card_decision_cut_short()) b.stop = true;
  } else {
    set_think_clock(b.clock);
    if (is_think_time_spent()) b.stop = true;
  }
  if (b.stop) return;
  search_session& session = batch_session();
  search_session_scope bound(session);
  start_series_deal(b.start);
  // Rows of the deal's own, zeroed by the vector: those of the deals before it
  // stay empty, so that its analysis does not depend on the other deals of
  // the batch.
  std::vector<deal_result_row> rows((size_t)e.index + 1);
  deal_result_row& row = rows[(size_t)e.index];
  row.weight = (uint16_t)e.weight;
  search_request r = b.request;
  r.deal = *reinterpret_cast<const search_deal*>(&e.deal);
  r.engine = ENGINE_P_Q;
  r.settings.deal_index = e.index;
  r.settings.stop = &b.cancel;
  r.rows = rows.data();
  r.row_count = (int32_t)rows.size();
  search_answer answer = analyse_request(r, session);
  // Stopped at the card's deadline or cancelled: left out as if never started.
  if (answer.status == 3) {
    close_position_tables(0);
    return;
  }
  e.code = answer.status;
  e.row = row;
  e.cards = answer.cards;
  e.estimate = *get_estimate_sum();
  e.tree = copy_select_tree();
  e.room_left = select_tree_room();
  e.analysed = true;
  // Nothing of the thread's element pool stays held between jobs: the pool
  // may be released before the thread's next job.
  close_position_tables(0);
}

}  // namespace

void deal_batch::open_stream() { open_worker_stream(analyse_batch_deal); }
void deal_batch::close_stream() { close_worker_stream(); }

deal_batch::deal_batch() : jobs_(new batch_job_data) {
  // The stream holds the entries' addresses: they must not move.
  deals_.reserve(kDeals);
}

deal_batch::~deal_batch() { drop_deals(); }

void deal_batch::stop_jobs() {
  jobs_->stop = true;
  jobs_->cancel = true;
  wait_worker_jobs(first_job_ + deal_count());
}

void deal_batch::drop_deals() {
  if (started()) {
    stop_jobs();
    first_job_ = -1;
  }
  for (entry& e : deals_) drop_select_tree_copy(e.tree);
  deals_.clear();
}

void deal_batch::add_deal(const hand_set& deal, int index, int weight) {
  deals_.emplace_back();
  entry& e = deals_.back();
  e.deal = deal;
  e.index = index;
  e.weight = weight;
  e.batch = jobs_.get();
}

void deal_batch::start(bool before_first_deal) {
  batch_job_data& b = *jobs_;
  fill_batch_request(&b.request);
  if (before_first_deal) copy_set_up_start(b);
  else copy_start(b);
  b.caller = std::this_thread::get_id();
  b.clock = get_think_clock();
  b.stop = false;
  b.cancel = false;
  first_job_ = -1;
  for (entry& e : deals_) {
    int job = add_worker_job(&e);
    if (first_job_ < 0) first_job_ = job;
  }
  if (first_job_ < 0) first_job_ = 0;
}

bool deal_batch::same_inputs() const {
  const batch_job_data& b = *jobs_;
  search_request now;
  fill_batch_request(&now);
  if (memcmp(&now, &b.request, sizeof now) != 0) return false;
  search_session start;
  search_session& decision = current_search_session();
  search_session_scope bound(start);
  copy_series_start(decision);
  return same_series_start(start, b.start, b.request.view.trick);
}

void deal_batch::restart() {
  if (!started()) return;
  stop_jobs();
  for (entry& e : deals_) {
    drop_select_tree_copy(e.tree);
    e.tree = nullptr;
    e.analysed = false;
    e.code = 0;
  }
  start();
}

bool deal_batch::may_reject() const { return may_reject_deal(jobs_->request); }

void deal_batch::finish() {
  batch_job_data& b = *jobs_;
  wait_worker_jobs(first_job_ + deal_count());
  first_job_ = -1;
  int room = select_tree_room(), started_with = b.start_room;
  if (room == started_with) return;
  // Started before the deals taken since: the tree room was larger than
  // the deals now get. A deal whose tree fitted in what is left stands.
  for (entry& e : deals_) {
    if (!e.analysed || (e.room_left >= 0 && started_with - e.room_left <= room)) continue;
    if (b.start_room == started_with) copy_start(b);
    drop_select_tree_copy(e.tree);
    e.tree = nullptr;
    e.analysed = false;
    analyse_batch_deal(0, &e);
  }
}

int deal_batch::analysed_count() const {
  int n = 0;
  while (n < deal_count() && deals_[(size_t)n].analysed) n++;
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
