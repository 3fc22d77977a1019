// A batch of a card decision's generated deals analysed on the worker pool.
// Each deal is analysed by the p_q search in a worker thread's own search
// session, which starts from the decision's limits and scheme table as they
// stand when the batch starts; so a deal's results do not depend on the
// other deals of its batch nor on the thread that analysed it. The results
// are then taken into the decision's tables one deal after the other, in the
// order the deals were generated.
#pragma once
#include <vector>

#include "play/play_context.h"

class deal_batch {
 public:
  // The deals the loop puts in one batch, whatever the number of threads (the
  // same batches give the same card on one thread as on many).
  static const int kDeals = 8;

  void drop_deals();
  int deal_count() const { return (int)deals_.size(); }
  // A generated deal of the weight, analysed as deal index (its place if no
  // deal before it in the batch is rejected).
  void add_deal(const hand_set& deal, int index, int weight);
  // Analyses the deals on the pool. Once the decision is cut short, deals
  // not yet started are left out, and so are those stopped at the card's
  // deadline; the analysed ones come first.
  void analyse();
  int analysed_count() const;
  const hand_set& deal(int j) const;
  // Takes deal j's results into the decision's tables as deal `index`
  // (result row and tree, candidates' counts, estimate sum, operations);
  // answers the analysis's code (0 accepted, 1 rejected, 2 abandoned).
  int take(int j, int index);

  ~deal_batch() { drop_deals(); }

  struct entry;

 private:
  std::vector<entry> deals_;
};

struct deal_batch::entry {
  hand_set deal;
  int index = 0;
  int weight = 100;
  bool analysed = false;
  int code = 0;
  deal_result_row row;
  possible_cards cards;
  trick_estimate_table estimate;
  select_tree_copy* tree = nullptr;
};
