// TBidsysExportDlg: the selected bidding system sent to the web exchange
// under the user's exchange account, and the user number there learnt. The
// requests run on a worker thread; the dialog stays open after an upload.
#pragma once
#include <memory>

#include "platform/controls.h"
#include "platform/dialog.h"

class WebTask;

enum BidsysExportIds : int {
  IDD_BIDSYS_EXPORT = 124, IDC_BX_NAME = 101, IDC_BX_NUMBER = 109, IDC_BX_GET_NUMBER = 110, IDC_BX_HELP = 9
};

class TBidsysExportDlg : public owl::TDialog {
 public:
  // Sends the system chosen for the editor (choose_editor_system).
  explicit TBidsysExportDlg(owl::TWindow* parent);
  ~TBidsysExportDlg() override;
  void SetupWindow() override;

  // Response table: 110 CmGetUserNum, IDOK CmOk (the upload), 9 help.
  void CmGetUserNum();
  void CmOk() override;
  bool Busy() const;

  owl::TEdit* Name;
  owl::TEdit* Number;

 private:
  void ResponseTable();
  std::unique_ptr<WebTask> task_;
};
