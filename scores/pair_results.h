// TPairResults: the results of the other pairs on one board with this
// table's results in their place, or the ranking of all pairs.
#pragma once
#include "platform/dialog.h"

struct MatchBoard;
namespace owl {
class TListBox;
}

class TPairResults : public owl::TDialog {
 public:
  TPairResults(owl::TWindow* parent, MatchBoard* board);
  ~TPairResults() override;
  void SetupWindow() override;
  owl::TListBox* List() const { return list; }

 private:
  owl::TListBox* list;
  MatchBoard* board;
};

// Runs the list of a board, or the ranking without one.
void run_pair_results(owl::TWindow* parent, MatchBoard* board);
