// TBiddingSystemDlg: the bidding system of each pair chosen from the system
// files of a family; systems viewed, edited, copied, deleted, sent to and
// fetched from the web exchange. In the
// first-run form one system is chosen for both pairs.
#pragma once
#include <string>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "winkit/command_ids.h"

enum BiddingSystemIds : int {
  IDD_BIDDING_SYSTEM = 4,
  IDC_BS_SYSTEMS = 101, IDC_BS_NS = 102, IDC_BS_EW = 103,
  IDC_BS_ASSIGN_NS = 104, IDC_BS_ASSIGN_EW = 105, IDC_BS_ASSIGN_BOTH = 106,
  IDC_BS_VIEW = 133, IDC_BS_COPY = 134, IDC_BS_EDIT = 135, IDC_BS_DELETE = 136,
  IDC_BS_EXPORT = 137, IDC_BS_IMPORT = 138,
  IDC_BS_HELP = 9
};

class TBiddingSystemDlg : public owl::TDialog {
 public:
  TBiddingSystemDlg(owl::TWindow* parent, bool first_run);
  void SetupWindow() override;
  // Response table: 104, 105, 106 assign, 133 view, 135 edit, 134 copy,
  // 136 delete, 137 export, 138 import, 160-169 family filter, selection
  // changes of 101-103,
  // IDOK (CmOk), 9 help.
  void CmOk() override;
  void AssignNs();
  void AssignEw();
  void ViewSelected();
  void EditSelected();
  void CopySelected();
  void DeleteSelected();
  void ExportSelected();
  void ImportSystem();
  void SetFamily(char letter);
  void FillSystemList();

  owl::TListBox* Systems;
  owl::TListBox* NsSystem = nullptr;
  owl::TListBox* EwSystem = nullptr;
  char family;
  std::string ns_name, ew_name;
  bool selection_used = true;
  bool auction_idle;

 private:
  // The selected item's first column; text 170 and false without one.
  bool SelectedName(std::string* name);
  bool Assign(int pair, owl::TListBox* line);
  void HideItem(int id);
  int FindSystem(owl::TListBox* list, const std::string& name) const;
  bool first_run_;
};

// Runs the dialog over the window (first_run: the first-run form).
void open_bidding_system_dialog(owl::TWindow* parent, bool first_run = false);
