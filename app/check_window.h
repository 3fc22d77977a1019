// TCheckWindow: the settings report of the current deal (title, scoring,
// players not played by the computer, bidding systems, conventions,
// strength, memory, bid simulation, cheating) as plain text; one at a time,
// in an MDI child of the main window or inside the closed room's window.
#pragma once
#include <string>

#include "platform/controls.h"
#include "platform/window.h"

class TPCLine;

enum CheckWindowId : int { IDC_CHECK_REPORT = 885, CM_CHECK_REFRESH = 886, CM_CHECK_HELP = 887 };
const int CHECK_REPORT_SIZE = 1600;
const int CHECK_PLAYERS_SIZE = 128;

class TCheckWindow : public owl::TWindow {
 public:
  explicit TCheckWindow(owl::TWindow* parent);
  ~TCheckWindow() override;
  void SetupWindow() override;
  void Paint(owl::TDC& dc, bool erase, owl::TRect& rect) override;

  // Response table: CM_CHECK_REFRESH, CM_CHECK_HELP, WM_SIZE.
  void CmRefresh();
  void CmHelp();
  void EvSize(UINT sizeType, const owl::TSize& size) override;

  std::string GetReport() const { return report_ ? report_->GetText() : ""; }
  owl::TEdit* report_ = nullptr;

 private:
  void ResponseTable();
  TPCLine* control_line_ = nullptr;
};

// The report as CR LF lines, at most size - 1 characters (every part is
// cut to what is left).
void format_check_report(char* out, int size);
// Rewrites the report of the window.
void build_check_report(TCheckWindow* window);
// Opens (or refreshes and raises) the check window; parent none: an MDI child.
void open_check_window(owl::TWindow* parent);
TCheckWindow* get_check_window();
// Rebuilds the open window's report (the status bar's refresh).
void refresh_check_window();
