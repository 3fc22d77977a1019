// The owner-drawn list of the prepared-actions editor: one row per action
// with its call or card range, verdict and comment lines.
#pragma once
#include "dialogs/prepared_actions.h"
#include "platform/controls.h"

class TActionList : public owl::TListBox {
 public:
  TActionList(owl::TWindow* parent, int id, int kind);
  ~TActionList() override;
  void MeasureItem(owl::TMeasureItem& mi) override;
  void ODADrawEntire(owl::TDrawItem& di) override;
  void ODAFocus(owl::TDrawItem& di) override;
  int CompareItem(owl::TCompareItem& ci) override;

  // Shows the actions from the head on (at most ACTION_ROWS); answers the rows.
  int Fill(instruction_case* head);
  // The entry of a row, or null.
  const action_entry* Entry(int row) const;

  int Kind;
  action_entry Entries[ACTION_ROWS];
};
