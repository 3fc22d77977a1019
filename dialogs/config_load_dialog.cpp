/*
 * Manages the user's saved configurations: one list shows the files that can be loaded or deleted,
 * the other the names in the start list file. Each box has a parallel vector of real file names,
 * and the commands use the selected line's index to find the name, so box and vector must change
 * together and in the same order. Changes to the start list are written to its file at once,
 * without waiting for the dialog to end.
 */
#include "dialogs/config_load_dialog.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/fileutil.h"
#include "dialogs/dialog_kit.h"
#include "files/config_reader.h"
#include "files/config_writer.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

namespace {
const int TEXT_DELETE_CONFIG = 78;
const int LIST_TAB_STOP = 46;

std::string upper(std::string s) {
  // The cast keeps letters above 127 from reaching toupper as negative values, for which its
  // result is undefined.
  for (char& c : s) c = (char)toupper((unsigned char)c);
  return s;
}

// "NAME<TAB>description" of a user configuration.
std::string config_entry(const std::string& name) {
  char path[PATH_MAX_LEN], description[256], line[512];
  make_user_config_path(path, name.c_str());
  get_file_description(path, description);
  join_list_columns(line, upper(name).c_str(), description);
  return line;
}

// Takes the first column back out of a list line. It is the upper-case form, fit for display but
// not for building a path.
std::string entry_name(const std::string& entry) {
  char name[256];
  copy_list_column(entry.c_str(), name);
  return name;
}
}  // namespace

std::vector<std::string> read_start_list() {
  std::vector<std::string> names;
  char path[PATH_MAX_LEN];
  make_start_config_path(path);
  FILE* file;
  // A missing or unreadable start list counts as an empty one.
  if (!file_exists(path) || !open_file(&file, path, "r", false)) return names;
  char line[128];
  while (fgets(line, sizeof line, file)) {
    // Lines that begin with '.' are skipped too, besides blank lines and '#' comments.
    if (line[0] == '\n' || line[0] == '\r' || line[0] == '#' || line[0] == '.') continue;
    // Cuts at the first CR or LF, so files with either line ending work, as does a last line
    // without one.
    line[strcspn(line, "\r\n")] = 0;
    names.push_back(line);
  }
  fclose(file);
  return names;
}

// The whole file is replaced by the names given; lines that read_start_list skipped are not
// carried over.
bool write_start_list(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += name + "\n";
  char path[PATH_MAX_LEN];
  make_start_config_path(path);
  return write_config_text(path, text);
}

void TStartListBox::EvKeyDown(UINT key, UINT repeat, UINT flags) {
  TListBox::EvKeyDown(key, repeat, flags);
  // The base class handles the key first, so the callback may delete the line without disturbing
  // it.
  if (key == VK_DELETE && on_delete_) on_delete_();
}

TLoadConfigDlg::TLoadConfigDlg(owl::TWindow* parent) : TDialog(parent, IDD_LOAD_CONFIG, get_language_module()) {
  UserList = new owl::TListBox(this, IDC_LC_USER_LIST);
  StartList = new TStartListBox(this, IDC_LC_START_LIST, [this] { RemoveFromStart(); });
  OnCommand(IDC_LC_LOAD, [this] { CmLoad(); });
  OnCommand(IDC_LC_DELETE, [this] { CmDelete(); });
  OnCommand(IDC_LC_ADD, [this] { CmAddToStart(); });
  OnCommand(IDC_LC_HELP, [this] { show_dialog_help(this, "config-restore"); });
}

void TLoadConfigDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  UserList->SetTabStops({LIST_TAB_STOP});
  StartList->SetTabStops({LIST_TAB_STOP});
  FillUserList();
  FillStartList();
}

void TLoadConfigDlg::FillUserList() {
  UserList->ClearList();
  char pattern[PATH_MAX_LEN];
  make_user_config_path(pattern, "*");
  std::vector<std::string> names;
  int state = 1;
  while (const char* file = find_file_next(pattern, &state)) {
    std::string name = file;
    size_t dot = name.find_last_of('.');
    // Only the last extension is cut, so "a.b.x" becomes "a.b"; the path functions are given the
    // bare name.
    if (dot != std::string::npos) name.resize(dot);
    names.push_back(name);
  }
  // Sorted before both the vector and the box are filled, which gives line i and user_names_[i]
  // the same file.
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return compare_nocase(a.c_str(), b.c_str()) < 0; });
  user_names_ = names;
  for (const std::string& name : names) UserList->AddString(config_entry(name).c_str());
  if (UserList->GetSelIndex() < 0 && UserList->GetCount() > 0) UserList->SetSelIndex(0);
}

// The names are listed in upper case but kept as the file names stand, so
// that each is found again on a file system that tells the case apart.
void TLoadConfigDlg::FillStartList() {
  StartList->ClearList();
  start_names_.clear();
  for (const std::string& name : read_start_list()) {
    char path[PATH_MAX_LEN];
    make_user_config_path(path, name.c_str());
    FILE* file;
    // A name whose file cannot be opened gets neither a line nor an entry in start_names_, so the
    // indexes still agree; the next WriteStartList leaves it out.
    if (!open_file(&file, path, "r", true)) continue;
    fclose(file);
    StartList->AddString(config_entry(name).c_str());
    start_names_.push_back(name);
  }
  if (StartList->GetCount() > 0) StartList->SetSelIndex(0);
}

void TLoadConfigDlg::CmLoad() {
  int index = UserList->GetSelIndex();
  // GetSelIndex is negative when nothing is selected, and the command then does nothing.
  if (index < 0 || index >= (int)user_names_.size()) return;
  char path[PATH_MAX_LEN];
  make_user_config_path(path, user_names_[index].c_str());
  FILE* file;
  if (!open_file(&file, path, "r", true)) return;
  read_config_file(file, path);
  fclose(file);
}

void TLoadConfigDlg::CmDelete() {
  int index = UserList->GetSelIndex();
  if (index < 0 || index >= (int)user_names_.size()) return;
  // The question shows the upper-case name from the list, while the path below is built from the
  // name as the file has it.
  std::string shown = entry_name(UserList->GetString(index));
  if (show_message_box(this, 2, MB_YESNO, TEXT_DELETE_CONFIG, nullptr, nullptr, shown.c_str()) != IDYES) return;
  char path[PATH_MAX_LEN];
  make_user_config_path(path, user_names_[index].c_str());
  delete_file(path);
  FillUserList();
}

void TLoadConfigDlg::CmAddToStart() {
  int index = UserList->GetSelIndex();
  if (index < 0 || index >= (int)user_names_.size()) return;
  int at = StartList->GetSelIndex();
  // The new entry goes in front of the selected one, or at the end when nothing is selected: with
  // 3 entries and no selection, at becomes 3.
  if (at < 0 || at > (int)start_names_.size()) at = (int)start_names_.size();
  StartList->InsertString(UserList->GetString(index).c_str(), at);
  start_names_.insert(start_names_.begin() + at, user_names_[index]);
  WriteStartList();
}

void TLoadConfigDlg::RemoveFromStart() {
  int index = StartList->GetSelIndex();
  if (index < 0 || index >= (int)start_names_.size()) return;
  StartList->DeleteString(index);
  start_names_.erase(start_names_.begin() + index);
  int count = StartList->GetCount();
  if (count > 0) StartList->SetSelIndex(index < count ? index : count - 1);
  WriteStartList();
}

void TLoadConfigDlg::WriteStartList() {
  if (!write_start_list(start_names_)) {
    char path[PATH_MAX_LEN];
    make_start_config_path(path);
    show_message_box(this, 4, MB_OK, 77, nullptr, nullptr, path);
  }
}

void open_load_config_dialog(owl::TWindow* parent) {
  TLoadConfigDlg dialog(parent);
  dialog.Execute();
}
