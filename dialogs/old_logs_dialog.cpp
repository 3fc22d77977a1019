/*
 * Lists the game logs and the user's deal files side by side and acts on the file named in the
 * name field. Selecting a line in either list copies its name there, and open, delete and move
 * build their path from that field. Whatever changes the files is followed by refilling both lists
 * from disk and resetting the target name.
 */
#include "dialogs/old_logs_dialog.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/fileutil.h"
#include "dialogs/dialog_kit.h"
#include "dialogs/save_deal_dialog.h"
#include "files/config_reader.h"
#include "files/game_log.h"
#include "platform/controls.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

namespace {
const int TEXT_FILE_EXISTS = 71;
const int TEXT_DELETE_FILE = 76;
const int LIST_TAB_STOP = 52;
// Ends in the dot because ResetTarget appends only the extension: with "pbn" the target becomes
// "abcxyz.pbn".
const char* const TARGET_NAME = "abcxyz.";

// The files of the folder that match the pattern, the current game log left out.
void fill_file_list(owl::TListBox* list, const std::string& folder, const std::string& pattern) {
  list->SetTabStops({LIST_TAB_STOP});
  list->ClearList();
  // All names are collected before the first is added, so that they can be sorted; RefillLogs
  // relies on this order when it picks the last line.
  std::vector<std::string> names;
  int state = 1;
  std::string search = join_folder(folder, pattern);
  while (const char* name = find_file_next(search.c_str(), &state)) names.push_back(name);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    std::string path = join_folder(folder, name);
    if (is_current_game_log(path.c_str())) continue;
    char description[256], line[512];
    get_file_description(path.c_str(), description);
    join_list_columns(line, name.c_str(), description);
    list->AddString(line);
  }
}
}  // namespace

// ZTLOGDIR, or the program's own "/DATA/LOG" below the installation folder.
std::string game_log_folder() {
  char path[PATH_MAX_LEN];
  make_game_log_path(path);
  // The folder is cut out of the full log path: "/a/log/x.bdl" gives "/a/log", and a path without
  // a separator gives an empty string.
  std::string p = path;
  size_t slash = p.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : p.substr(0, slash);
}

TOldLogsDlg::TOldLogsDlg(owl::TWindow* parent) : TDialog(parent, IDD_OLD_LOGS, get_language_module()) {
  // The controls are created with the dialog as parent, which under OWL owns and deletes them, so
  // the pointers are not freed here.
  Logs = new owl::TListBox(this, IDC_OL_LOGS);
  Deals = new owl::TListBox(this, IDC_OL_DEALS);
  LogFolder = new owl::TEdit(this, IDC_OL_LOG_FOLDER);
  LogPattern = new owl::TEdit(this, IDC_OL_LOG_PATTERN);
  DealFolder = new owl::TEdit(this, IDC_OL_DEAL_FOLDER);
  DealPattern = new owl::TEdit(this, IDC_OL_DEAL_PATTERN);
  Name = new owl::TEdit(this, IDC_OL_NAME);
  Target = new owl::TEdit(this, IDC_OL_TARGET);
  OnCommand(IDC_OL_FILL_LOGS, [this] { RefillLogs(); });
  OnCommand(IDC_OL_FILL_DEALS, [this] {
    RefillDeals();
    ResetTarget();
  });
  OnCommand(IDC_OL_MOVE, [this] { CmMove(); });
  OnCommand(IDC_OL_OPEN, [this] { CmOpen(); });
  OnCommand(IDC_OL_DELETE, [this] { CmDelete(); });
  OnCommand(IDC_OL_NEW_LOGS, [this] { CmNewLogs(); });
  OnCommand(IDC_OL_HELP, [this] { show_dialog_help(this, "old-logs"); });
  OnNotify(IDC_OL_LOGS, LBN_SELCHANGE, [this] { SelectionChanged(true); });
  OnNotify(IDC_OL_DEALS, LBN_SELCHANGE, [this] { SelectionChanged(false); });
}

void TOldLogsDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  // Folders and patterns have to be in their fields before the refills, which read them from
  // there.
  LogFolder->SetText(game_log_folder().c_str());
  DealFolder->SetText(OWN_DEALS_FOLDER);
  LogPattern->SetText("*.bdl");
  DealPattern->SetText((std::string("*.") + get_default_deal_ext()).c_str());
  RefillLogs();
  RefillDeals();
  ResetTarget();
}

void TOldLogsDlg::ResetTarget() { Target->SetText((TARGET_NAME + std::string(get_default_deal_ext())).c_str()); }

void TOldLogsDlg::RefillLogs() {
  fill_file_list(Logs, LogFolder->GetText(), LogPattern->GetText());
  // Preselects the last name in sorted order; with five files that is index 4. The deal list loses
  // its selection so that only one list has a marked line.
  if (Logs->GetCount() > 0) Logs->SetSelIndex(Logs->GetCount() - 1);
  Deals->SetSelIndex(-1);
  int index = Logs->GetSelIndex();
  std::string line = index >= 0 ? Logs->GetString(index) : "";
  // With an empty list the name field keeps its former text.
  if (line.size() >= 2) {
    char name[256];
    copy_list_column_to_tab(line.c_str(), name);
    Name->SetText(name);
  }
}

void TOldLogsDlg::RefillDeals() { fill_file_list(Deals, DealFolder->GetText(), DealPattern->GetText()); }

// Keeps the selection in one list at a time and takes the file name from the first column of the
// line. Cutting the line to 159 characters keeps the copy within the 256 bytes of the name buffer.
void TOldLogsDlg::SelectionChanged(bool logs) {
  owl::TListBox* list = logs ? Logs : Deals;
  (logs ? Deals : Logs)->SetSelIndex(-1);
  int index = list->GetSelIndex();
  std::string line = index >= 0 ? list->GetString(index).substr(0, 159) : "";
  if (line.size() < 2) return;
  char name[256];
  copy_list_column_to_tab(line.c_str(), name);
  Name->SetText(name);
}

// The file named in edit 131, always taken from the log folder; a name
// that is not one plain file name gives none.
std::string TOldLogsDlg::SelectedLogPath() {
  // An empty result means the name was refused; the callers test for it and then do nothing.
  std::string name = Name->GetText().substr(0, 63);
  if (!accept_outside_path(nullptr, 0, "", name.c_str(), OUTSIDE_NAME)) return "";
  return join_folder(LogFolder->GetText(), name);
}

void TOldLogsDlg::CmMove() {
  std::string target_name = Target->GetText();
  // The target is one plain name in the own-deals folder.
  std::string source = SelectedLogPath();
  if (source.empty() || !accept_outside_path(nullptr, 0, "", target_name.c_str(), OUTSIDE_NAME)) return;
  std::string target = join_folder(DealFolder->GetText(), target_name);
  // Checked before the move because a POSIX rename silently replaces an existing target. The user
  // gets a message and both files stay as they are.
  if (file_exists(target.c_str())) {
    show_message_box(this, 3, MB_OK, TEXT_FILE_EXISTS, nullptr, nullptr, target.c_str());
    return;
  }
  // The own-deals folder may not exist yet, and a rename does not create it.
  make_dirs(DealFolder->GetText().c_str());
  char from[PATH_MAX_LEN], to[PATH_MAX_LEN];
  resolve_path(from, source.c_str());
  resolve_path(to, target.c_str());
  rename(from, to);
  RefillLogs();
  RefillDeals();
  ResetTarget();
}

void TOldLogsDlg::CmOpen() {
  std::string path = SelectedLogPath();
  if (!path.empty()) open_text_file_in_editor(path.c_str());
}

void TOldLogsDlg::CmDelete() {
  std::string path = SelectedLogPath();
  if (path.empty()) return;
  // Cut to 63 characters as in SelectedLogPath, so the question shows the same name that the path
  // was built from. Any answer other than yes leaves the file alone.
  std::string name = Name->GetText().substr(0, 63);
  if (show_message_box(this, 2, MB_YESNO, TEXT_DELETE_FILE, nullptr, nullptr, name.c_str()) != IDYES) return;
  delete_file(path.c_str());
  RefillLogs();
  RefillDeals();
  ResetTarget();
}

void TOldLogsDlg::CmNewLogs() {
  restart_logs_and_state(nullptr);
  // Refilled after the restart, since fill_file_list skips whichever log is current at that
  // moment.
  RefillLogs();
  RefillDeals();
  ResetTarget();
}

void open_old_logs_dialog(owl::TWindow* parent) {
  TOldLogsDlg dialog(parent);
  dialog.Execute();
}
