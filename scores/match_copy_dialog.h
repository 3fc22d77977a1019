// A fresh copy of an own match under a new name, in state N without partner.
#pragma once
#include <string>

#include "platform/dialog.h"

namespace owl {
class TEdit;
}

enum MatchCopyIds { IDD_MATCH_COPY = 115, IDC_MC_NAME = 101, IDC_MC_HELP = 9 };

// "M" and the date stamp, with a digit 1..9 while that name exists in the folder.
std::string propose_copy_name(const std::string& folder);
// Copies the sheet as a local one (state N, no "PO" lines); false when a
// file cannot be opened.
bool copy_match_sheet(const std::string& from, const std::string& to);

class TCopyMatchDlg : public owl::TDialog {
 public:
  TCopyMatchDlg(owl::TWindow* parent, const std::string& source, std::string* name);
  void SetupWindow() override;
  // Response table: 1 OK, 9 help.
  void CmOk() override;

  owl::TEdit* Name;

 private:
  std::string source_;
  std::string* name_;
};
