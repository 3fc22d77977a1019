// The monitor configuration: per log channel the amount of detail and where
// its lines go, and the one seat and deal that the detailed logging follows.
#pragma once
#include "platform/dialog.h"

enum : int { IDD_MONITOR = 47, IDC_MONITOR_WARNING = 49, IDC_MONITOR_ALL = 90, IDC_MONITOR_DEAL = 99 };

// The deal of the deal field: -1 (all deals) unless it starts with a digit.
int parse_monitor_deal(const char* text);

class TMonitorDlg : public owl::TDialog {
 public:
  explicit TMonitorDlg(owl::TWindow* parent);
  ~TMonitorDlg() override;
  void SetupWindow() override;

  // Response table: IDOK CmOk, IDHELP help "monitor-cfg".
  void CmOk() override;

 private:
  void ResponseTable();
};

void open_monitor_dialog(owl::TWindow* parent);
