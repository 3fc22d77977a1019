/*
 * Lets the user walk through folders, pick a deal file and set the deal number and read mode.
 * FillFileList reads the folder and pattern edits and rebuilds the list; ReadSelection interprets
 * the selected line, either entering a folder or writing the file's path to the caller's buffer.
 * The OK button, the double click and the deal chooser all go through ReadSelection and refill the
 * list when the folder changed. Folder, pattern and list position are remembered by kind, so the
 * next chooser of that kind opens in the same place.
 */
#include "dialogs/deal_file_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/fileutil.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/texts.h"
#include "dialogs/deal_folders.h"
#include "dialogs/deal_select_dialog.h"
#include "dialogs/dialog_kit.h"
#include "files/config_reader.h"
#include "files/deal_reader.h"
#include "files/game_log.h"
#include "platform/controls.h"
#include "platform/system.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

namespace {

const int TEXT_SELECT_FILE = 171;
const int FIXED_FOLDER = 133;
const int FIXED_ACTION_CAPTION = 211;
const int READ_MODES = 5;
const int LIST_TAB_STOP = 40;

std::vector<std::string> sorted_names(const std::string& pattern, bool folders) {
  std::vector<std::string> names;
  // The search functions keep their place in state, which starts at 1; a null result ends the
  // loop.
  int state = 1;
  while (const char* name = folders ? find_dir_next(pattern.c_str(), &state) : find_file_next(pattern.c_str(), &state))
    names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::string parent_folder(const std::string& folder) {
  // Trailing separators are skipped first: "a/b/" and "a/b" both give "a", while a single name
  // such as "a" gives the empty text.
  size_t end = folder.find_last_not_of("/\\");
  if (end == std::string::npos) return "";
  size_t cut = folder.find_last_of("/\\", end);
  return cut == std::string::npos ? "" : folder.substr(0, cut);
}

int open_deal_list_line(const std::string& line, owl::TEdit* folder_edit, char* path) {
  std::string folder = folder_edit->GetText();
  char name[DEAL_PATH_SIZE];
  copy_list_column_to_tab(line.c_str(), name);
  // A leading blank marks a folder line, as deal_file_list_lines writes it; the name proper starts
  // at the second character.
  if (name[0] == ' ') {
    std::string target = strcmp(name + 1, "..") == 0 ? parent_folder(folder) : join_folder(folder, name + 1);
    // An empty target is accepted without a test because it stands for the installation folder.
    if (target.empty() || is_directory(target.c_str())) {
      folder_edit->SetText(target.c_str());
      return 2;
    }
  }
  snprintf(path, DEAL_PATH_SIZE, "%s", join_folder(folder, name).c_str());
  return 1;
}

int read_mode_of_name(const std::string& name) {
  // Mode 0 needs no comparison, since 0 is also the answer for an unknown text.
  for (int m = 1; m < READ_MODES; m++)
    if (name == get_file_read_mode_name(m)) return m;
  return 0;
}

std::vector<std::string> deal_file_list_lines(const std::string& folder, const std::string& pattern,
                                              const std::string& chosen, int* files, int* match) {
  std::vector<std::string> lines;
  char line[DEAL_PATH_SIZE + 200];
  char caption[64];
  snprintf(caption, sizeof caption, "(%s)", get_fixed_text(FIXED_FOLDER));
  std::vector<std::string> folders = sorted_names(join_folder(folder, "*"), true);
  // Inserted after sorting so that the way up stays the first line; the empty folder is the top
  // and has none.
  if (!folder.empty()) folders.insert(folders.begin(), "..");
  for (const std::string& name : folders) lines.push_back(join_list_columns(line, (" " + name).c_str(), caption));
  *files = 0;
  *match = -1;
  // Each part of the pattern gives its own sorted group of files, in the order of the parts.
  for (const std::string& part : split_deal_pattern(pattern.c_str())) {
    char search[DEAL_FILE_NAME_SIZE];
    make_deal_file_name(search, "", part.c_str(), nullptr);
    for (const std::string& name : sorted_names(join_folder(folder, search), false)) {
      std::string full = join_folder(folder, name);
      char description[256];
      get_file_description(full.c_str(), description);
      // The paths must agree as text, and the line number includes the folder lines above.
      if (full == chosen) *match = (int)lines.size();
      lines.push_back(join_list_columns(line, name.c_str(), description));
      (*files)++;
    }
  }
  return lines;
}

TBDEFileDlg::TBDEFileDlg(owl::TWindow* parent, int kind, char* path, int* number, int* read_mode)
    : TDialog(parent, IDD_DEAL_FILE, get_language_module()),
      path_(path),
      number_(number),
      read_mode_(read_mode),
      kind_(kind) {
  List = new owl::TListBox(this, IDC_DF_LIST);
  Folder = new owl::TEdit(this, IDC_DF_FOLDER);
  Pattern = new owl::TEdit(this, IDC_DF_PATTERN);
  ReadMode = new owl::TComboBox(this, IDC_DF_READ_MODE);
  Number = new owl::TEdit(this, IDC_DF_NUMBER);
  const int buttons[] = {IDOK, IDC_DF_CHOOSE_DEAL};
  add_buttons(this, buttons);
  char pattern[DEAL_PATTERN_SIZE], folder[DEAL_FOLDER_SIZE];
  get_deal_folder(kind, pattern, folder);
  pattern_text_ = pattern;
  folder_text_ = folder;
  ResponseTable();
}

// The folder and pattern last listed are where the next chooser of the kind opens.
TBDEFileDlg::~TBDEFileDlg() {
  // Takes the window down while the members its handlers use still exist.
  if (IsWindow()) TDialog::Destroy(0);
  set_deal_folder(kind_, pattern_text_.c_str(), folder_text_.c_str());
}

void TBDEFileDlg::ResponseTable() {
  OnCommand(IDC_DF_HELP, [this] { show_dialog_help(this, "bdlfile-f"); });
  OnCommand(IDC_DF_BROWSE, [this] { CmBrowse(); });
  OnCommand(IDC_DF_REFRESH, [this] { FillFileList(); });
  OnCommand(IDC_DF_CHOOSE_DEAL, [this] { CmChooseDeal(); });
  OnNotify(IDC_DF_LIST, LBN_DBLCLK, [this] { CmListDoubleClick(); });
}

void TBDEFileDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  Folder->SetText(folder_text_.c_str());
  Pattern->SetText(pattern_text_.c_str());
  char text[16];
  snprintf(text, sizeof text, "%d", *number_);
  Number->SetText(text);
  for (int mode = 0; mode < READ_MODES; mode++) ReadMode->AddString(get_file_read_mode_name(mode));
  // A read mode outside 0 to 4 falls back to the first entry instead of leaving the box without a
  // selection.
  ReadMode->SetSelIndex(*read_mode_ >= 0 && *read_mode_ < READ_MODES ? *read_mode_ : 0);
  FillFileList();
}

void TBDEFileDlg::FillFileList() {
  List->SetTabStops({LIST_TAB_STOP});
  List->ClearList();
  // The texts are cut to fit the fixed buffers into which the constructor reads them back through
  // get_deal_folder.
  folder_text_ = Folder->GetText().substr(0, DEAL_FOLDER_SIZE - 1);
  pattern_text_ = Pattern->GetText().substr(0, DEAL_PATTERN_SIZE - 1);
  int files = 0, match = -1;
  for (const std::string& line : deal_file_list_lines(folder_text_, pattern_text_, path_, &files, &match))
    List->AddString(line.c_str());
  // The file in use comes before the position remembered for the kind; the range test is needed
  // because that position may lie beyond the end of a shorter list.
  int select = match >= 0 ? match : get_deal_list_position(kind_);
  if (select >= 1 && select < List->GetCount()) List->SetSelIndex(select);
  // Folder lines do not count as files, so in a folder holding only subfolders the double click is
  // the way onward.
  enable_item(this, IDOK, files > 0);
  enable_item(this, IDC_DF_CHOOSE_DEAL, files > 0);
}

int TBDEFileDlg::ReadSelection() {
  int index = List->GetSelIndex();
  std::string line = index >= 0 ? List->GetString(index).substr(0, 159) : "";
  if (line.size() <= 1) {
    show_message_box(this, 1, MB_OK, TEXT_SELECT_FILE, nullptr, get_fixed_text(FIXED_ACTION_CAPTION));
    return 0;
  }
  // Remembered for folder lines as well, so the refilled list may select the same position again.
  set_deal_list_position(kind_, index);
  // Entering a folder changes only the folder edit; path, number and read mode are written just
  // for a file line.
  if (open_deal_list_line(line, Folder, path_) == 2) return 2;
  *number_ = (int)leading_number(Number->GetText().substr(0, 9).c_str());
  *read_mode_ = read_mode_of_name(ReadMode->GetText().substr(0, 11));
  return 1;
}

void TBDEFileDlg::CmOk() {
  // Only a chosen file ends the dialog. A folder line or a missing selection refreshes the list
  // and keeps the dialog open.
  if (ReadSelection() == 1)
    TDialog::CmOk();
  else
    FillFileList();
}

void TBDEFileDlg::CmListDoubleClick() {
  int r = ReadSelection();
  if (r == 2) FillFileList();
  // A double click on a file opens the choice of a deal rather than accepting the file;
  // CmChooseDeal reads the selection again itself.
  if (r == 1) CmChooseDeal();
}

void TBDEFileDlg::CmChooseDeal() {
  // The read mode is a program-wide setting that is switched to 2 for the deal list and put back
  // at the end. The early returns come before the switch and need no restoring.
  int kept = get_file_read_mode();
  int r = ReadSelection();
  if (r == 2) FillFileList();
  if (r != 1) return;
  set_file_read_mode(2);
  int index = 0;
  TDealSelDlg select(this, path_, &index);
  if (select.Execute() == IDOK) {
    char text[16];
    // The chooser counts from 0 and the edit from 1, so index 0 shows as "1". The caller's number
    // changes only when ReadSelection next reads the edit.
    snprintf(text, sizeof text, "%d", index + 1);
    Number->SetText(text);
  }
  set_file_read_mode(kept);
}

void TBDEFileDlg::CmBrowse() {
  BrowsedDealFile chosen;
  const std::string folder = Folder->GetText().substr(0, DEAL_FOLDER_SIZE - 1);
  if (!browse_deal_file(this, folder, get_language_letter_lower(get_language()), &chosen)) return;
  Pattern->SetText(chosen.pattern.c_str());
  Folder->SetText(chosen.folder.c_str());
  // The list must be rebuilt from the new folder and pattern before the chosen name can be found
  // in it.
  FillFileList();
  select_deal_file_line(List, chosen.name);
}

bool browse_deal_file(owl::TWindow* parent, const std::string& folder, char letter, BrowsedDealFile* out) {
  // The filter alternates descriptions and patterns, separated by '|'. With the letter 'e' the
  // first pair matches *.bde and *.pbn.
  char filter[256];
  snprintf(filter, sizeof filter, "%s (*.bd%c;*.pbn)|*.bd%c;*.pbn|%s (*.bdl)|*.bdl|%s (*.*)|*", get_fixed_text(140),
           letter, letter, get_fixed_text(141), get_fixed_text(142));
  char start[PATH_MAX_LEN];
  resolve_path(start, folder.empty() ? "." : folder.c_str());
  std::string chosen;
  if (!open_file_dialog(parent, get_fixed_text(143), filter, start, &chosen)) return false;
  log_message(LOG_DEBUG, "- deal file chosen :%s:\n", chosen.c_str());
  size_t slash = chosen.find_last_of("/\\");
  out->name = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
  std::string dir = slash == std::string::npos ? "" : chosen.substr(0, slash);
  size_t dot = out->name.find_last_of('.');
  // "game.pbn" gives "*.pbn"; a name without a dot, or with its only dot in front, gives "*".
  out->pattern = ("*" + (dot == std::string::npos || dot == 0 ? std::string() : out->name.substr(dot)))
                     .substr(0, DEAL_PATTERN_SIZE - 1);
  // A folder below the installation folder is kept relative to it.
  std::string install = get_install_dir();
  // The comparison includes the slash, so a sibling folder with the same beginning is not taken
  // for a subfolder: with "/opt/app" installed, "/opt/app/deals" becomes "deals" but "/opt/app2"
  // stays whole.
  if (dir == install)
    dir.clear();
  else if (dir.compare(0, install.size() + 1, install + "/") == 0)
    dir = dir.substr(install.size() + 1);
  out->folder = dir;
  return true;
}

void select_deal_file_line(owl::TListBox* list, const std::string& name) {
  // Stops at the first match; when no line has the name, the present selection stays.
  for (int i = 0; i < list->GetCount(); i++) {
    char first[DEAL_PATH_SIZE];
    copy_list_column(list->GetString(i).c_str(), first);
    if (compare_nocase(first, name.c_str()) == 0) {
      list->SetSelIndex(i);
      break;
    }
  }
}

bool open_deal_file_dialog(owl::TWindow* parent, int kind, char* path, int* number, int* read_mode) {
  TBDEFileDlg dialog(parent, kind, path, number, read_mode);
  return dialog.Execute() == IDOK;
}
