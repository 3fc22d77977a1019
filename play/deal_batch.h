// A batch of a card decision's generated deals analysed on the worker pool.
// Each deal is analysed by the p_q search in a worker thread's own search
// session, which starts from a copy of the decision's limits, scheme table
// and tree room made when the batch starts; so a deal's results do not
// depend on the other deals of its batch nor on the thread that analysed it.
// The results are then taken into the decision's tables one deal after the
// other, in the order the deals were generated.
//
// The batches of a decision's deal loop go to one stream of the pool, so
// that the threads one batch frees start on the next batch (generated ahead,
// where taking the first can change nothing the generation reads) while the
// first batch's slowest deals end.
#pragma once
#include <memory>
#include <vector>

#include "play/play_context.h"

struct batch_job_data;

class deal_batch {
 public:
  // The deals the loop puts in one batch, whatever the number of threads (the
  // same batches give the same card on one thread as on many).
  static const int kDeals = 8;

  // The stream of the pool the batches of one deal loop go to.
  static void open_stream();
  static void close_stream();

  deal_batch();
  ~deal_batch();

  // Drops the deals and their results; a batch started and not waited for
  // is stopped first (its deals not yet begun are left out).
  void drop_deals();
  int deal_count() const { return (int)deals_.size(); }
  // A generated deal of the weight, analysed as deal index (its place if no
  // deal before it is rejected).
  void add_deal(const hand_set& deal, int index, int weight);
  // Hands the deals to the stream, with the decision's search inputs as they
  // stand now; before_first_deal: while the decision's first deal (the deal of
  // its search request) is still to be analysed, from that deal's set-up
  // (same_inputs tells once it is analysed whether the start held).
  void start(bool before_first_deal = false);
  bool started() const { return first_job_ >= 0; }
  // Whether the decision's search inputs are still those the batch started
  // with (the room of the decision tree aside, which finish mends).
  bool same_inputs() const;
  // Analyses the deals afresh with the decision's inputs as they stand now:
  // the analyses under way end first, those not begun are left out.
  void restart();
  // Whether an analysis of the batch may reject its deal.
  bool may_reject() const;
  // Waits for the deals. Once the decision is cut short, deals not yet
  // started are left out, and so are those stopped at the card's deadline;
  // the analysed ones come first. A deal started before the deals taken
  // since filled the decision's tree is analysed again where its own tree
  // would not have fitted in the room left.
  void finish();
  int analysed_count() const;
  const hand_set& deal(int j) const;
  // Takes deal j's results into the decision's tables as deal `index`
  // (result row and tree, candidates' counts, estimate sum, operations);
  // answers the analysis's code (0 accepted, 1 rejected, 2 abandoned).
  int take(int j, int index);

  struct entry;

 private:
  // Stops the analyses under way and waits for the batch's jobs.
  void stop_jobs();
  std::vector<entry> deals_;
  std::unique_ptr<batch_job_data> jobs_;
  int first_job_ = -1;  // the stream's number of the first deal; -1 not started
};

struct deal_batch::entry {
  hand_set deal;
  int index = 0;
  int weight = 100;
  batch_job_data* batch = nullptr;
  bool analysed = false;
  int code = 0;
  int room_left = 0;  // the room its session's tree had left after the analysis
  deal_result_row row;
  possible_cards cards;
  trick_estimate_table estimate;
  select_tree_copy* tree = nullptr;
};
