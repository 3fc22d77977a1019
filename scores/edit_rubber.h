// TEditRubber: takes back, restores or clears the rows of the running
// rubber, and on OK corrects the earlier rubbers' totals when a finished
// rubber was taken back. The steps work on the live rubber table.
#pragma once
#include "platform/dialog.h"

namespace owl {
class TButton;
}

struct RubberEdit {
  int saved_row_count = 0;  // rows hidden by a clear, for restoring
  bool was_finished = false;
  int finished_difference = 0;  // N/S minus E/W points of the finished rubber
};

// The steps over the current rubber table; each answers whether it acted.
bool rubber_take_back(RubberEdit& e);
bool rubber_restore(RubberEdit& e);
bool rubber_clear(RubberEdit& e);
void rubber_finish_edit(RubberEdit& e);

enum EditRubberId : int { IDC_RUBBER_RESTORE = 431, IDC_RUBBER_TAKE_BACK = 432, IDC_RUBBER_CLEAR = 433 };

class TEditRubber : public owl::TDialog {
 public:
  explicit TEditRubber(owl::TWindow* parent);
  void SetupWindow() override;

 private:
  void ResponseTable();
  void UpdateButtons();
  RubberEdit edit;
  owl::TButton* buttons[3];  // restore, take back, clear
};

void run_edit_rubber(owl::TWindow* parent);
