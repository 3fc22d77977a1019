// TBidsysImportDlg: a bidding system that another user sent to the web
// exchange, fetched by that user's number and the system's name into the
// bidding-system folder. A local system of that name is replaced only when
// the user agrees; the download runs on a worker thread and closes the
// dialog with OK when it has been saved.
#pragma once
#include <memory>
#include <string>

#include "platform/controls.h"
#include "platform/dialog.h"

class WebTask;

enum BidsysImportIds : int { IDD_BIDSYS_IMPORT = 125, IDC_BI_NAME = 101, IDC_BI_NUMBER = 109, IDC_BI_HELP = 9 };

class TBidsysImportDlg : public owl::TDialog {
 public:
  // name: receives the name of the system asked for.
  TBidsysImportDlg(owl::TWindow* parent, std::string* name);
  ~TBidsysImportDlg() override;
  void SetupWindow() override;

  // Response table: IDOK CmOk (the download), 9 help.
  void CmOk() override;
  bool Busy() const;

  owl::TEdit* Name;
  owl::TEdit* Number;

 private:
  void ResponseTable();
  std::string* name_;
  std::unique_ptr<WebTask> task_;
};
