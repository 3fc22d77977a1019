// TDealFilterDlg: the deal filter editor, a grid of ten ranges for each seat
// and side with their join boxes, the filter's join and its search count;
// it edits the caller's record in place and stores and restores named
// filter files. TFilterText draws the label of one criterion row.
#pragma once
#include "files/deal_filter.h"
#include "platform/controls.h"
#include "platform/dialog.h"

enum DealFilterIds : int {
  IDD_DEAL_FILTER = 10,
  IDC_FILTER_ALL = 296,
  IDC_FILTER_ONE = 297,
  IDC_FILTER_SEARCH = 298,
  CM_FILTER_HELP = 9,
  CM_FILTER_STORE = 102,
  CM_FILTER_RESTORE = 103,
  CM_FILTER_CLEAR = 999,
};

// First ids of the minimum edits, labels and maximum edits of each group
// (row r adds r) and the ids of the groups' A and O boxes.
extern const int kFilterMinIds[FILTER_GROUPS];
extern const int kFilterLabelIds[FILTER_GROUPS];
extern const int kFilterMaxIds[FILTER_GROUPS];
extern const int kFilterAllIds[FILTER_GROUPS];
extern const int kFilterOneIds[FILTER_GROUPS];
// The record's range shown in each row (rows: points, total, the suits from
// spades down, the sorted lengths).
extern const int kFilterRowRange[FC_COUNT];

// A bound as typed: empty, one or two blanks give FILTER_UNSET; any other
// text the number its leading digits form (0 without digits).
long read_filter_bound(const char* text);

class TFilterText : public owl::TButton {
 public:
  TFilterText(owl::TWindow* parent, int id, int kind);
  void ODADrawEntire(owl::TDrawItem& di) override;
  void ODASelect(owl::TDrawItem& di) override;
  void PaintFace(owl::TDC& dc, const owl::TRect& r);
  int kind;  // the row 0..9
};

class TDealFilterDlg : public owl::TDialog {
 public:
  TDealFilterDlg(owl::TWindow* parent, DealFilter* filter);
  void SetupWindow() override;
  void ShowFilter();
  // Reads the controls into the record; false (the record unchanged, the
  // user told) when a bound is outside 0..254 or a minimum exceeds its maximum.
  bool ReadFilter();

  // Response table: 1 OK, 9 help, 102 store, 103 restore, 999 clear.
  void CmOk() override;
  void CmSaveFilter();
  void CmRestoreFilter();
  void CmClearFilter();

  DealFilter* Filter() const { return filter_; }

 private:
  void ResponseTable();
  DealFilter* filter_;
  owl::TEdit* min_[FILTER_GROUPS][FC_COUNT];
  owl::TEdit* max_[FILTER_GROUPS][FC_COUNT];
  owl::TEdit* search_;
};

void open_deal_filter_dialog(owl::TWindow* parent, DealFilter* filter);
