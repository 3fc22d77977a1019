/*
 * Keeps deal filters as named files and gives the dialogs to save, pick and delete them. The two
 * dialogs only exchange texts with buffers of the caller, while store_filter_file and
 * restore_filter_file do the reading and writing. Names turn into paths through make_filter_path,
 * which can refuse one, so its answer is checked before a file is touched.
 */
#include "scores/filter_store_dialogs.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/fileutil.h"
#include "core/texts.h"
#include "files/config_reader.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

using namespace owl;

namespace {
const int TEXT_NOT_PLAIN_NAME = 113;
const int TEXT_DELETE_FILTER = 79;
const int LIST_TAB_STOP = 46;
const int PATH_SIZE = 300;

// The name before the TAB of the selected item; false without a selection.
bool selected_name(TListBox* list, char* name) {
  int index = list->GetSelIndex();
  if (index < 0) return false;
  copy_list_column_to_tab(list->GetString(index).c_str(), name, FILTER_NAME_SIZE);
  return true;
}
}  // namespace

// The path is built only to learn whether make_filter_path accepts the name. FillList passes its
// "*" pattern straight to make_filter_path, since a wildcard fails here.
bool is_plain_filter_name(const char* name) {
  char path[PATH_SIZE];
  return strstr(name, "..") == nullptr && strpbrk(name, "*?") == nullptr &&
         make_filter_path(path, sizeof path, name);
}

bool store_filter_file(TWindow* parent, const char* name, const char* description, const DealFilter& filter) {
  char path[PATH_SIZE];
  if (!is_plain_filter_name(name) || !make_filter_path(path, sizeof path, name)) {
    show_message_box(parent, 3, MB_OK, TEXT_NOT_PLAIN_NAME, nullptr, nullptr, name);
    return false;
  }
  // The folders are made from the outside in, because opening a file for writing does not create
  // them.
  make_dirs("/CONFIG");
  make_dirs("/CONFIG/FILTER");
  FILE* file;
  if (!open_file(&file, path, "w", true)) return false;
  bool written = write_deal_filter_file(file, &filter, description);
  // The file is closed even after a failed write, and the close counts too: buffered data may
  // reach the disk only then.
  return fclose(file) == 0 && written;
}

bool restore_filter_file(const char* name, DealFilter* filter) {
  char path[PATH_SIZE];
  if (!make_filter_path(path, sizeof path, name)) return false;
  FILE* file;
  if (!open_file(&file, path, "r", true)) return false;
  read_deal_filter_file(file, path, filter);
  fclose(file);
  return true;
}

// ---------------------------------------------------------------- TSaveFilterDlg

TSaveFilterDlg::TSaveFilterDlg(TWindow* parent, char* name, char* description)
    : TDialog(parent, IDD_SAVE_FILTER, get_language_module()), name_(name), description_(description) {
  name_edit_ = new TEdit(this, IDC_FILTER_NAME);
  description_edit_ = new TEdit(this, IDC_FILTER_DESCRIPTION);
}

void TSaveFilterDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  name_edit_->SetText(name_);
  description_edit_->SetText(description_);
}

// The caller's buffers must hold FILTER_NAME_SIZE and FILTER_DESCRIPTION_SIZE characters and
// outlive the dialog; a name is cut to 31 characters. Whether it is a plain name is checked later,
// in store_filter_file.
void TSaveFilterDlg::CmOk() {
  snprintf(name_, FILTER_NAME_SIZE, "%s", name_edit_->GetText().c_str());
  snprintf(description_, FILTER_DESCRIPTION_SIZE, "%s", description_edit_->GetText().c_str());
  TDialog::CmOk();
}

// ---------------------------------------------------------------- TRestoreFilterDlg

TRestoreFilterDlg::TRestoreFilterDlg(TWindow* parent, char* name)
    : TDialog(parent, IDD_RESTORE_FILTER, get_language_module()), name_(name) {
  list_ = new TListBox(this, IDC_FILTER_LIST);
  OnCommand(CM_FILTER_DELETE, [this] { CmDeleteFilter(); });
}

void TRestoreFilterDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  FillList();
}

void TRestoreFilterDlg::FillList() {
  list_->SetTabStops({LIST_TAB_STOP});
  list_->ClearList();
  char pattern[PATH_SIZE];
  make_filter_path(pattern, sizeof pattern, "*");
  int state = 1;
  while (const char* file = find_file_next(pattern, &state)) {
    std::string name = file;
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) name.resize(dot);
    // Upper case makes the comparison with the current filter's name independent of how the file
    // is spelled. The cast is needed because toupper is undefined for negative characters.
    for (char& c : name) c = (char)toupper((unsigned char)c);
    if (name == get_current_filter_name()) continue;
    char path[PATH_SIZE], description[256] = "", item[FILTER_NAME_SIZE + 260];
    if (make_filter_path(path, sizeof path, name.c_str())) get_file_description(path, description);
    join_list_columns(item, name.c_str(), description);
    list_->AddString(item);
  }
  if (list_->GetCount() > 0) list_->SetSelIndex(0);
}

void TRestoreFilterDlg::CmOk() {
  // With nothing selected, as in an empty list, OK counts as Cancel, so the caller does not take
  // an unset name for a choice.
  if (!selected_name(list_, name_)) {
    CmCancel();
    return;
  }
  TDialog::CmOk();
}

// The name goes through the caller's buffer here as well, so that buffer holds a choice only after
// OK.
void TRestoreFilterDlg::CmDeleteFilter() {
  if (!selected_name(list_, name_)) return;
  if (show_message_box(this, 2, MB_YESNO, TEXT_DELETE_FILTER, nullptr, nullptr, name_) != IDYES) return;
  char path[PATH_SIZE];
  if (make_filter_path(path, sizeof path, name_)) delete_file(path);
  FillList();
}
