// The deal filter editor's named filter files: TSaveFilterDlg asks for a
// name and a description, TRestoreFilterDlg lists the stored filters (the
// current filter's file hidden), deletes one and hands back the chosen name.
#pragma once
#include "files/deal_filter.h"
#include "platform/controls.h"
#include "platform/dialog.h"

enum FilterStoreIds : int {
  IDD_SAVE_FILTER = 13,
  IDD_RESTORE_FILTER = 14,
  IDC_FILTER_NAME = 101,
  IDC_FILTER_DESCRIPTION = 111,
  IDC_FILTER_LIST = 101,
  CM_FILTER_DELETE = 136,
};

const int FILTER_NAME_SIZE = 32;
const int FILTER_DESCRIPTION_SIZE = 120;
const int FIXED_NO_DESCRIPTION = 131;

// A name that becomes a file of the filter folder: one plain name (no
// folder part, no "..", no wildcard).
bool is_plain_filter_name(const char* name);
// Writes the filter under the name (a plain name; the user is told when it
// is not, or when the file cannot be written); true when written.
bool store_filter_file(owl::TWindow* parent, const char* name, const char* description, const DealFilter& filter);
// Reads the filter file of the name into filter; false when it cannot be opened.
bool restore_filter_file(const char* name, DealFilter* filter);

class TSaveFilterDlg : public owl::TDialog {
 public:
  TSaveFilterDlg(owl::TWindow* parent, char* name, char* description);
  void SetupWindow() override;
  // Response table: 1 OK.
  void CmOk() override;

 private:
  char* name_;
  char* description_;
  owl::TEdit* name_edit_;
  owl::TEdit* description_edit_;
};

class TRestoreFilterDlg : public owl::TDialog {
 public:
  TRestoreFilterDlg(owl::TWindow* parent, char* name);
  void SetupWindow() override;
  void FillList();
  // Response table: 1 OK, 136 delete.
  void CmOk() override;
  void CmDeleteFilter();
  owl::TListBox* List() const { return list_; }

 private:
  char* name_;
  owl::TListBox* list_;
};
