// TNewCopyDlg: the name and description of a copy of a bidding system.
#pragma once
#include "platform/controls.h"
#include "platform/dialog.h"

enum NewCopyIds : int { IDD_NEW_COPY = 5, IDC_COPY_NAME = 101, IDC_COPY_DESCRIPTION = 111 };

class TNewCopyDlg : public owl::TDialog {
 public:
  // The buffers hold 256 bytes each.
  TNewCopyDlg(owl::TWindow* parent, char* new_name, char* description);
  void SetupWindow() override;
  // Response table: IDOK (CmOk: a plain name only, else text 220), 9 help.
  void CmOk() override;

  owl::TEdit* Name;
  owl::TEdit* Description;

 private:
  char* new_name_;
  char* description_;
};
