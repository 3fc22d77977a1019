// The uninstaller's windows: a window over the whole screen with a colour
// gradient and the program's title (UninstallWnd), and over it the log
// dialog that asks, removes step by step and lists what it did.
#pragma once
#include <string>

#include "inst/uninst_list.h"
#include "platform/dialog.h"
#include "platform/status_controls.h"

enum : int { UNINST_DIALOG = 100, IDC_LOG = 101, IDC_CLOSE = 1 };
// The steps of the log dialog, posted one after the other.
enum : int { CMD_ASK = 1025, CMD_REMOVE_LINKS = 1026, CMD_REMOVE_FILES = 1027, CMD_SUMMARY = 1123 };

class TUninstallWindow : public owl::TWindow {
 public:
  explicit TUninstallWindow(const char* title);
  void Paint(owl::TDC& dc, bool erase, owl::TRect& rect) override;
};

class TUninstallDialog : public owl::TDialog {
 public:
  // first_phase: started from the link (asks text 42), else with a list's
  // path (asks text 43).
  TUninstallDialog(owl::TWindow* parent, owl::TModule* module, const uninst_list* list, bool first_phase);
  ~TUninstallDialog() override;
  void SetupWindow() override;
  void EvClose() override {}
  owl::TLogEdit* Log() const { return log_; }
  owl::TButton* CloseButton() const { return close_; }
  // A line at the end of the log.
  void AddLine(const char* line);

 private:
  const uninst_list* list_;
  bool first_phase_;
  owl::TLogEdit* log_;
  owl::TButton* close_;
  std::string text_;
};

// The log holds at most this many characters; what does not fit is dropped.
const size_t UNINST_LOG_SIZE = 31999;
