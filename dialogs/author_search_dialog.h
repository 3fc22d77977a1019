// Searches the exchange server for authors whose names match a mask and lets
// the user pick one.
#pragma once
#include <memory>
#include <string>

#include "platform/dialog.h"

class WebTask;
namespace owl {
class TEdit;
class TListBox;
}  // namespace owl

enum AuthorSearchIds { IDD_AUTHOR_SEARCH = 104, IDC_AS_MASK = 110, IDC_AS_SEARCH = 112, IDC_AS_LIST = 150, IDC_AS_HELP = 9 };

// The mask as searched (blanks trimmed): 0 when it may be sent, else the
// text that refuses it (427 empty, 428 too short without a leading '*').
int check_author_mask(std::string* mask);

class TAuthorSearchDlg : public owl::TDialog {
 public:
  TAuthorSearchDlg(owl::TWindow* parent, std::string* author);
  ~TAuthorSearchDlg() override;
  void SetupWindow() override;
  // Response table: 112 search, 1 OK, 9 help.
  void CmSearch();
  void CmOk() override;
  bool Busy() const;

  owl::TListBox* List;
  owl::TEdit* Mask;

 private:
  std::string* author_;
  std::unique_ptr<WebTask> task_;
};
