// The updater's dialog: information, "Look for available updates", the
// explanation of an available update with "Download and install updates",
// the log of the update and its progress bar. The updater thread reaches it
// through notifications 500-505 posted as WM_COMMAND.
#pragma once
#include <string>
#include "platform/dialog.h"
#include "platform/status_controls.h"

namespace owl { class TButton; }

// The dialog template and its control ids. (The template's number is the
// dialog window's id, so it differs from every control id.)
enum : int { UPDATE_DIALOG = 100, IDC_EXIT = 1, IDC_LOOK = 2, IDC_TEXT = 3, IDC_PROGRESS = 101, IDC_DOWNLOAD = 102 };

class TUpdateDialog : public owl::TDialog {
 public:
  explicit TUpdateDialog(owl::TModule* module);
  ~TUpdateDialog() override;
  void SetupWindow() override;
  void EvClose() override;
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

  owl::TButton* Look() const { return look_; }
  owl::TButton* Download() const { return download_; }
  owl::TLogEdit* Text() const { return text_; }
  owl::TGauge* Progress() const { return progress_; }
  bool QuickExit() const { return enableQuickExit; }

 private:
  void CmExit();
  void Notification(int command, LPARAM payload);
  void UpdateLogWindow();
  owl::TButton* look_;
  owl::TButton* download_;
  owl::TButton* exit_;
  owl::TLogEdit* text_;
  owl::TGauge* progress_;
  bool enableQuickExit = false;
};

// Places a window: centred across, a twentieth of the screen below the
// middle, and moved back where it would pass the right or bottom edge.
void PosWindow(owl::TWindow* window);
// Runs the dialog modally (ExecuteUpdateDlg); the log list is emptied after.
int ExecuteUpdateDlg(owl::TModule* module);
// A text of the table as the window shows it (line breaks without CR).
std::string display_text(const char* text);
