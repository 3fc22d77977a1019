// The old logs dialog: the game logs earlier runs left in the log folder,
// beside the user's own deal files; a log is opened in the editor, deleted,
// or moved into the own-deals folder under a new name, and the current log
// can be closed so that it joins the list.
#pragma once
#include <string>

#include "platform/dialog.h"

namespace owl {
class TEdit;
class TListBox;
}  // namespace owl

enum OldLogsIds {
  IDD_OLD_LOGS = 96,
  IDC_OL_LOGS = 101,
  IDC_OL_DEALS = 105,
  IDC_OL_LOG_PATTERN = 113,
  IDC_OL_DEAL_PATTERN = 114,
  IDC_OL_LOG_FOLDER = 116,
  IDC_OL_DEAL_FOLDER = 117,
  IDC_OL_FILL_LOGS = 121,
  IDC_OL_FILL_DEALS = 122,
  IDC_OL_MOVE = 130,
  IDC_OL_NAME = 131,
  IDC_OL_TARGET = 132,
  IDC_OL_NEW_LOGS = 140,
  IDC_OL_OPEN = 141,
  IDC_OL_DELETE = 142,
  IDC_OL_HELP = 9,
};

// The folder the game logs are written to.
std::string game_log_folder();

class TOldLogsDlg : public owl::TDialog {
 public:
  explicit TOldLogsDlg(owl::TWindow* parent);
  void SetupWindow() override;
  // Response table: 121, 122 refill, 130 move, 141 open, 142 delete, 140
  // new logs, selection changes in 101 and 105, 9 help.
  void RefillLogs();
  void RefillDeals();
  void CmMove();
  void CmOpen();
  void CmDelete();
  void CmNewLogs();
  void SelectionChanged(bool logs);

  owl::TListBox* Logs;
  owl::TListBox* Deals;
  owl::TEdit* LogFolder;
  owl::TEdit* LogPattern;
  owl::TEdit* DealFolder;
  owl::TEdit* DealPattern;
  owl::TEdit* Name;
  owl::TEdit* Target;

 private:
  void ResetTarget();
  std::string SelectedLogPath();
};

void open_old_logs_dialog(owl::TWindow* parent);
