/*
 * Manages deal files in a local folder and on an exchange server. Mode 1 lists and sends the
 * user's own files; any other mode becomes 2 and works with the files of a chosen author.
 * FillFileList rebuilds the local list, and ReadSelection turns its selected line into the
 * caller's path, number, read mode and comparison. Server commands collect copies of their inputs,
 * launch a request through task_ and treat the result code in a second callback, where 100 means
 * success. Folder and pattern come from the per-kind store and return there in the destructor.
 */
#include "dialogs/deals_manage_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/fileutil.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/score.h"
#include "core/texts.h"
#include "dialogs/author_search_dialog.h"
#include "dialogs/deal_file_dialog.h"
#include "dialogs/deal_folders.h"
#include "dialogs/deal_select_dialog.h"
#include "dialogs/dialog_kit.h"
#include "dialogs/file_password_dialog.h"
#include "files/config_reader.h"
#include "files/config_record.h"
#include "files/deal_reader.h"
#include "files/game_log.h"
#include "net/own_data_dialog.h"
#include "net/web_task.h"
#include "platform/controls.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

namespace {

// The TEXT_ numbers are message ids for show_message_box, the FIXED_ numbers go to get_fixed_text;
// the two series cannot be exchanged.
const int TEXT_NO_SERVER_LINE = 399;
const int TEXT_NO_LOCAL_LINE = 400;
const int TEXT_NO_AUTHOR = 401;
const int TEXT_DELETE_LOCAL = 76;
const int TEXT_FETCH_FAILED = 410;
const int TEXT_TRANSFER_OK = 412;
const int TEXT_DELETE_SERVER = 414;
const int TEXT_DELETE_FAILED = 415;
const int TEXT_DELETED = 416;
const int TEXT_LIST_FAILED = 417;
const int TEXT_LIST_EMPTY = 418;
const int TEXT_LIST_REFUSED = 419;
const int TEXT_UPLOAD_FAILED = 421;
const int TEXT_UPLOADED = 422;
const int FIXED_SERVER = 137;
const int FIXED_DEAL_FILE = 139;
const int FIXED_EXPORT_TIME = 173;
const int FIXED_EXPIRY_TIME = 174;
const int READ_MODES = 5;
const int COMPARISONS = 3;
const int TAB_STOP = 45;

// List lines carry the name before the first tab: "a.pbn\tTeam" gives "a.pbn". Without a tab the
// whole line is the name.
std::string before_tab(const std::string& line, size_t max) {
  std::string name = line.substr(0, line.find('\t'));
  return name.size() > max ? name.substr(0, max) : name;
}

std::string local_time_text(long t) {
  time_t value = (time_t)t;
  struct tm local;
  localtime_r(&value, &local);
  return format_date(&local, 'E');
}

}  // namespace

// The marker stands two characters after the tab, as in "x.pbn\t !    Text" for protection 'P'.
// CmImportDeals reads it at that place to decide whether to ask for a password, so both must
// change together.
std::string server_file_line(const ServerFileEntry& entry) {
  char kind = entry.protection.empty() ? 0 : entry.protection[0];
  char marker = kind == 'M' ? '+' : kind == 'P' ? '!' : kind == 'O' ? '#' : '-';
  return entry.name + "\t " + marker + "    " + entry.description;
}

// The count is in days or weeks: "D" with "3" adds 259200 seconds, "W" with "2" adds 1209600.
// Another unit gives the export time itself, and so does a count that does not start with a
// number.
long file_expiry_time(long exported, const std::string& unit, const std::string& count) {
  long n = atol(count.c_str());
  if (unit == "D") return exported + n * 86400L;
  if (unit == "W") return exported + n * 604800L;
  return exported;
}

TDealsManageDlg::TDealsManageDlg(owl::TWindow* parent, int mode, char* path, int* number, int* read_mode,
                                 int* comparison)
    : TDialog(parent, mode == 1 ? IDD_DEALS_EXPORT : IDD_DEALS_IMPORT, get_language_module()),
      mode_(mode == 1 ? 1 : 2),
      path_(path),
      number_(number),
      read_mode_(read_mode),
      comparison_(comparison) {
  ServerList = new owl::TListBox(this, IDC_DM_SERVER_LIST);
  LocalList = new owl::TListBox(this, IDC_DM_LOCAL_LIST);
  Folder = new owl::TEdit(this, IDC_DM_FOLDER);
  Pattern = new owl::TEdit(this, IDC_DM_PATTERN);
  Number = new owl::TEdit(this, IDC_DM_NUMBER);
  ReadMode = new owl::TComboBox(this, IDC_DM_READ_MODE);
  Comparison = new owl::TComboBox(this, IDC_DM_COMPARISON);
  // The author box exists only in mode 2; code that uses it must test the pointer or the mode
  // first.
  Author = mode_ == 2 ? new owl::TComboBox(this, IDC_DM_AUTHOR) : nullptr;
  const int buttons[] = {IDOK, IDC_DM_CHOOSE_DEAL, IDC_DM_DOWNLOAD, IDC_DM_UPLOAD, IDC_DM_DETAILS,
                         IDC_DM_OPEN, IDC_DM_DELETE_LOCAL, IDC_DM_DELETE_SERVER};
  add_buttons(this, buttons);
  char pattern[DEAL_PATTERN_SIZE], folder[DEAL_FOLDER_SIZE];
  // The mode serves as the folder kind too: 1 is DEAL_FOLDER_OWN and 2 is DEAL_FOLDER_IMPORTED.
  get_deal_folder(mode_, pattern, folder);
  pattern_text_ = pattern;
  folder_text_ = folder;
  task_.reset(new WebTask(this));
  ResponseTable();
}

TDealsManageDlg::~TDealsManageDlg() {
  if (IsWindow()) TDialog::Destroy(0);
  // Runs however the dialog ended. It stores the texts taken over by the last FillFileList, so an
  // edit in the fields that was never followed by a refresh is not remembered.
  set_deal_folder(mode_, pattern_text_.c_str(), folder_text_.c_str());
}

void TDealsManageDlg::ResponseTable() {
  OnCommand(IDC_DM_HELP, [this] { show_dialog_help(this, mode_ == 2 ? "deals-m-i-f" : "deals-m-e-f"); });
  OnCommand(IDC_DM_SEARCH_AUTHOR, [this] { CmSearchAuthor(); });
  OnCommand(IDC_DM_BROWSE, [this] { CmBrowse(); });
  OnCommand(IDC_DM_DETAILS, [this] { CmFileInfo(); });
  OnCommand(IDC_DM_LIST_SERVER, [this] { CmListServer(); });
  OnCommand(IDC_DM_REFRESH, [this] { FillFileList(); });
  OnCommand(IDC_DM_DOWNLOAD, [this] { CmImportDeals(); });
  OnCommand(IDC_DM_UPLOAD, [this] { CmExportFile(); });
  OnCommand(IDC_DM_DELETE_SERVER, [this] { CmDeleteAtServer(); });
  OnCommand(IDC_DM_DELETE_LOCAL, [this] { CmDeleteFile(); });
  OnCommand(IDC_DM_OPEN, [this] {
    // A result of 1 guarantees that path_ has been filled from the selected line; on 0 or 2 there
    // is no file to open.
    if (ReadSelection() == 1) open_text_file_in_editor(path_);
  });
  OnCommand(IDC_DM_CHOOSE_DEAL, [this] { CmChooseDeal(); });
  OnNotify(IDC_DM_SERVER_LIST, LBN_SELCHANGE, [this] {
    log_message(LOG_DEBUG, "--> CmSelChangeServerList\n");
    std::string line = SelectedServerLine(255);
    if (line.size() > 1) {
      size_t tab = line.find('\t');
      log_message(LOG_DEBUG, "line: %s\n", line.c_str());
      log_message(LOG_DEBUG, "-- protect <%c>\n", tab != std::string::npos && tab + 2 < line.size() ? line[tab + 2] : ' ');
    }
  });
  OnNotify(IDC_DM_LOCAL_LIST, LBN_SELCHANGE, [] { log_message(LOG_DEBUG, "--> CmSelChangeLocalList\n"); });
  OnNotify(IDC_DM_LOCAL_LIST, LBN_DBLCLK, [this] { CmListDoubleClick(); });
}

bool TDealsManageDlg::Busy() const { return task_->Busy(); }

void TDealsManageDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  // There is nothing to fetch before a server list has arrived; CmListServer switches this button
  // on, and in mode 1 the other two as well.
  enable_item(this, IDC_DM_DOWNLOAD, false);
  if (mode_ == 1) {
    enable_item(this, IDC_DM_DETAILS, false);
    enable_item(this, IDC_DM_DELETE_SERVER, false);
  }
  Folder->SetText(folder_text_.c_str());
  Pattern->SetText(pattern_text_.c_str());
  Number->SetText(std::to_string(*number_).c_str());
  for (int m = 0; m < READ_MODES; m++) ReadMode->AddString(get_file_read_mode_name(m));
  // A read mode outside 0 to 4 falls back on the first entry.
  ReadMode->SetSelIndex(*read_mode_ >= 0 && *read_mode_ < READ_MODES ? *read_mode_ : 0);
  for (int c = 0; c < COMPARISONS; c++) Comparison->AddString(get_comparison_name(c));
  // The comparison starts at entry 1 whatever the caller's variable holds; that variable is only
  // written, in ReadSelection.
  Comparison->SetSelIndex(1);
  if (Author) {
    const ExchangeIdentity& id = get_config().exchange;
    for (int i = 0; i < id.author_count; i++) Author->AddString(id.authors[i]);
    // The first known author is preselected, so a listing can be requested without typing a name.
    if (id.author_count > 0) Author->SetSelIndex(0);
  }
  FillFileList();
}

void TDealsManageDlg::FillFileList() {
  // The two lists do not keep a selection side by side after a refill: this clears the server's,
  // and CmListServer clears the local one.
  ServerList->SetSelIndex(-1);
  LocalList->SetTabStops({TAB_STOP});
  LocalList->ClearList();
  // The fields are cut to what the fixed-size buffers of the folder store can hold, 127 and 31
  // characters, so the same texts come back next time.
  folder_text_ = Folder->GetText().substr(0, DEAL_FOLDER_SIZE - 1);
  pattern_text_ = Pattern->GetText().substr(0, DEAL_PATTERN_SIZE - 1);
  make_dirs(folder_text_.c_str());
  int files = 0, match = -1;
  for (const std::string& line : deal_file_list_lines(folder_text_, pattern_text_, path_, &files, &match))
    LocalList->AddString(line.c_str());
  int select = match >= 0 ? match : mode_ == 1 ? get_deal_list_position(mode_) : -1;
  if (select >= 1 && select < LocalList->GetCount()) LocalList->SetSelIndex(select);
  // These commands need a local file, so they follow the file count of the listing, not the number
  // of lines.
  for (int id : {(int)IDOK, (int)IDC_DM_CHOOSE_DEAL, (int)IDC_DM_DELETE_LOCAL}) enable_item(this, id, files > 0);
  if (mode_ == 1)
    for (int id : {(int)IDC_DM_UPLOAD, (int)IDC_DM_OPEN}) enable_item(this, id, files > 0);
}

// A file chosen anywhere with the desktop's file dialog: its folder and
// extension become the local side's folder and pattern, the file is selected.
void TDealsManageDlg::CmBrowse() {
  if (Busy()) return;
  BrowsedDealFile chosen;
  const std::string folder = Folder->GetText().substr(0, DEAL_FOLDER_SIZE - 1);
  if (!browse_deal_file(this, folder, get_language_letter(get_language()), &chosen)) return;
  // FillFileList reads both fields, so they are set before it. The file is selected afterwards,
  // because the refill rebuilds the list.
  Pattern->SetText(chosen.pattern.c_str());
  Folder->SetText(chosen.folder.c_str());
  FillFileList();
  select_deal_file_line(LocalList, chosen.name);
}

// Returns 0 after a message when no line is selected, 1 when the caller's path, number, read mode
// and comparison have been set, and 2 when open_deal_list_line reports 2. On 2 the number, read
// mode and comparison stay as they were, and CmOk, CmChooseDeal and the double click refill the
// list.
int TDealsManageDlg::ReadSelection() {
  int index = LocalList->GetSelIndex();
  std::string line = index >= 0 ? LocalList->GetString(index).substr(0, 159) : "";
  if (line.size() <= 1) {
    show_message_box(this, 1, MB_OK, TEXT_NO_LOCAL_LINE);
    return 0;
  }
  // Kept for mode 1 only, since the imported kind remembers no position. FillFileList uses it when
  // no line matches the path.
  set_deal_list_position(mode_, index);
  if (open_deal_list_line(line, Folder, path_) == 2) return 2;
  *number_ = (int)leading_number(Number->GetText().substr(0, 9).c_str());
  *read_mode_ = read_mode_of_name(ReadMode->GetText().substr(0, 15));
  // The choice is recognised by its text: the first two names give 0 and 1, and whatever else the
  // box holds gives 2.
  std::string comparison = Comparison->GetText().substr(0, 23);
  *comparison_ = comparison == get_comparison_name(0) ? 0 : comparison == get_comparison_name(1) ? 1 : 2;
  return 1;
}

// The scoring kind follows the choice only when OK takes it.
void TDealsManageDlg::CmOk() {
  // The callbacks of a running request use this dialog, so OK must not close it before they are
  // done.
  if (Busy()) return;
  if (ReadSelection() == 1) {
    set_scoring_kind(SCORING_IMP, 'P');
    TDialog::CmOk();
  } else {
    FillFileList();
  }
}

void TDealsManageDlg::CmListDoubleClick() {
  // For a file line CmChooseDeal reads the selection once more, which gives the same result.
  int r = ReadSelection();
  if (r == 2) FillFileList();
  if (r == 1) CmChooseDeal();
}

void TDealsManageDlg::CmChooseDeal() {
  // The file read mode is shared state. It is saved here, set to 2 while the deal list is shown
  // and put back at the end; the early returns come before the change, so none of them leaves it
  // altered.
  int kept = get_file_read_mode();
  int r = ReadSelection();
  if (r == 2) FillFileList();
  if (r != 1) return;
  set_file_read_mode(2);
  int index = 0;
  TDealSelDlg select(this, path_, &index);
  // The dialog counts from 0 and the number field from 1: choosing the third deal gives index 2
  // and the text "3".
  if (select.Execute() == IDOK) Number->SetText(std::to_string(index + 1).c_str());
  set_file_read_mode(kept);
}

std::string TDealsManageDlg::SelectedServerLine(size_t max_line) {
  int index = ServerList->GetSelIndex();
  return index >= 0 ? ServerList->GetString(index).substr(0, max_line) : "";
}

// An empty result means the user has already been told that no line is selected, so callers just
// return.
std::string TDealsManageDlg::SelectedServerName(size_t max_line) {
  std::string line = SelectedServerLine(max_line);
  if (line.size() < 2) {
    show_message_box(this, 1, MB_OK, TEXT_NO_SERVER_LINE);
    return "";
  }
  return before_tab(line, 79);
}

void TDealsManageDlg::CmListServer() {
  log_message(LOG_DEBUG, "--> CmListServer\n");
  ServerList->SetTabStops({TAB_STOP});
  ServerList->ClearList();
  LocalList->SetSelIndex(-1);
  // Emptied before the request starts, so after a failure no entries of an earlier listing remain
  // and the buttons below go off.
  server_files_.clear();
  // Filled by the request and read by the completion callback. Shared ownership keeps the vector
  // alive until both are gone, which a local variable could not do.
  auto files = std::make_shared<std::vector<ServerFileEntry>>();
  std::function<int(std::string*)> request;
  if (mode_ == 2) {
    std::string author = Author->GetText().substr(0, 79);
    if (author.empty()) {
      show_message_box(this, 1, MB_OK, TEXT_NO_AUTHOR);
      return;
    }
    add_exchange_author(author.c_str());
    // A missing user name is sent as "-", not as an empty text.
    std::string user = get_config().exchange.fullname[0] ? get_config().exchange.fullname : "-";
    request = [user, author, files](std::string* m) { return run_list_other_dealfiles(user, author, files.get(), m); };
  } else {
    // Listing one's own files needs the user's account data; if they are not supplied, nothing is
    // launched.
    if (!ensure_own_data(this)) return;
    ExchangeAccount account = exchange_account_from_identity();
    request = [account, files](std::string* m) { return run_list_own_dealfiles(account, files.get(), m); };
  }
  // Code 100 with entries fills the list. 100 without entries and 101 both report an empty list,
  // 102 a refusal, and other codes a failure with the server task's message.
  task_->Launch(request, [this, files](int code, const std::string& message) {
    if (code == 100 && !files->empty()) {
      server_files_ = *files;
      for (const ServerFileEntry& e : server_files_) ServerList->AddString(server_file_line(e).c_str());
    } else if (code == 100 || code == 101) {
      show_message_box(this, 0, MB_OK, TEXT_LIST_EMPTY);
    } else if (code == 102) {
      show_message_box(this, 0, MB_OK, TEXT_LIST_REFUSED);
    } else {
      show_message_box(this, 0, MB_OK, TEXT_LIST_FAILED, nullptr, nullptr, message.c_str());
    }
    bool listed = !server_files_.empty();
    enable_item(this, IDC_DM_DOWNLOAD, listed);
    if (mode_ == 1) {
      enable_item(this, IDC_DM_DETAILS, listed);
      enable_item(this, IDC_DM_DELETE_SERVER, listed);
    }
  });
}

void TDealsManageDlg::CmFileInfo() {
  log_message(LOG_DEBUG, "--> CmFileInfo\n");
  std::string name = SelectedServerName(159);
  if (name.empty()) return;
  // The details come from the entries of the last listing, not from the visible line, so an empty
  // listing ends here.
  if (server_files_.empty()) {
    show_message_box(this, 0, MB_OK, 0, "%s", nullptr, "No server list");
    return;
  }
  // Matches by name; if two entries share one, the first is shown.
  auto entry = std::find_if(server_files_.begin(), server_files_.end(),
                            [&](const ServerFileEntry& e) { return e.name == name; });
  if (entry == server_files_.end()) {
    show_message_box(this, 0, MB_OK, 0, "%s", nullptr, "No server file identified");
    return;
  }
  std::string text = std::string(get_fixed_text(FIXED_SERVER)) + " " + get_fixed_text(FIXED_DEAL_FILE) + " : " +
                     name + "\n" +
                     get_deal_file_usage_text(entry->protection.empty() ? '-' : entry->protection[0]) + "\n";
  // The time arrives as decimal text in seconds. The expiry below is calculated from it with the
  // unit and count of the same entry.
  long exported = atol(entry->time.c_str());
  text += std::string(get_fixed_text(FIXED_EXPORT_TIME)) + " : " + local_time_text(exported) + "\n";
  text += std::string(get_fixed_text(FIXED_EXPIRY_TIME)) + " : " +
          local_time_text(file_expiry_time(exported, entry->expiry_class, entry->expiry_value)) + "\n";
  show_message_box(this, 0, MB_OK, 0, "%s", nullptr, text.c_str());
}

void TDealsManageDlg::CmImportDeals() {
  log_message(LOG_DEBUG, "--> CmImportDeals\n");
  std::string line = SelectedServerLine(255);
  if (line.size() <= 1) {
    show_message_box(this, 1, MB_OK, TEXT_NO_SERVER_LINE);
    return;
  }
  // The target is the folder typed in the field at this moment, even if the list has not been
  // refreshed for it.
  ServerFileRequest file{before_tab(line, 79), Folder->GetText().substr(0, 159)};
  std::function<int(std::string*)> request;
  if (mode_ == 2) {
    std::string author = Author->GetText().substr(0, 79);
    if (author.empty()) {
      show_message_box(this, 1, MB_OK, TEXT_NO_AUTHOR);
      return;
    }
    std::string user = get_config().exchange.fullname[0] ? get_config().exchange.fullname : "-";
    size_t tab = line.find('\t');
    // Same position as written by server_file_line. A line too short to hold a marker counts as
    // unprotected.
    char marker = tab != std::string::npos && tab + 2 < line.size() ? line[tab + 2] : '-';
    std::string password = "-";
    // Only this protection needs a password; otherwise "-" is sent in its place. Cancelling the
    // question drops the download before anything is launched.
    if (marker == '!' || marker == 'P') {
      TQueryFilePasswordDlg ask(this, file.name, &password);
      if (ask.Execute() != IDOK) return;
    }
    request = [user, author, password, file](std::string* m) {
      return run_get_other_dealfile(user, author, password, file, m);
    };
  } else {
    ExchangeAccount account = exchange_account_from_identity();
    request = [account, file](std::string* m) { return run_get_own_dealfile(account, file, m); };
  }
  task_->Launch(request, [this, file](int code, const std::string& message) {
    if (code == 100) {
      // Set before FillFileList, which looks for path_ among the lines and can then select the
      // fetched file.
      snprintf(path_, DEAL_PATH_SIZE, "%s", join_folder(file.folder, file.name).c_str());
      show_message_box(this, 0, MB_OK, TEXT_TRANSFER_OK);
      FillFileList();
    } else {
      show_message_box(this, 0, MB_OK, TEXT_FETCH_FAILED, nullptr, nullptr, message.c_str());
    }
  });
}

void TDealsManageDlg::CmExportFile() {
  // Besides checking the selection this sets path_, the file that will be uploaded. Name and
  // description are taken from the list line afterwards.
  if (ReadSelection() != 1) return;
  if (!ensure_own_data(this)) return;
  ExchangeAccount account = exchange_account_from_identity();
  int index = LocalList->GetSelIndex();
  std::string line = LocalList->GetString(index).substr(0, 255);
  size_t tab = line.find('\t');
  DealfileUpload upload;
  upload.name = before_tab(line, 79);
  // The description is what follows the tab, at most 159 characters; a line without a tab is sent
  // with an empty one.
  upload.description = tab == std::string::npos ? "" : line.substr(tab + 1, 159);
  upload.path = path_;
  // The answers are kept in a member, so a second upload from the same dialog starts with the
  // previous ones.
  TQueryFileProtectionDlg ask(this, upload.name, &protection_);
  if (ask.Execute() != IDOK) return;
  upload.protection = protection_.protection;
  upload.password = protection_.password;
  upload.expiry_class = protection_.expiry_class;
  upload.expiry_value = protection_.expiry_value;
  task_->Launch([account, upload](std::string* m) { return run_send_dealfile(account, upload, m); },
               [this](int code, const std::string& message) {
                 if (code == 100) {
                   show_message_box(this, 0, MB_OK, TEXT_UPLOADED);
                   // Lists again so that the new file appears; this launches a further request
                   // from within the callback.
                   CmListServer();
                 } else {
                   show_message_box(this, 0, MB_OK, TEXT_UPLOAD_FAILED, nullptr, nullptr, message.c_str());
                 }
               });
}

void TDealsManageDlg::CmDeleteAtServer() {
  log_message(LOG_DEBUG, "--> CmDeleteAtServer\n");
  std::string name = SelectedServerName(159);
  if (name.empty()) return;
  if (show_message_box(this, 2, MB_YESNO, TEXT_DELETE_SERVER, nullptr, nullptr, name.c_str()) != IDYES) return;
  ExchangeAccount account = exchange_account_from_identity();
  task_->Launch([account, name](std::string* m) { return run_delete_dealfile(account, name, m); },
               [this](int code, const std::string& message) {
                 if (code == 100)
                   show_message_box(this, 0, MB_OK, TEXT_DELETED);
                 else
                   show_message_box(this, 0, MB_OK, TEXT_DELETE_FAILED, nullptr, nullptr, message.c_str());
                 // Done after a failure too, so the list shows what the server now holds in either
                 // case.
                 CmListServer();
               });
}

void TDealsManageDlg::CmDeleteFile() {
  int r = ReadSelection();
  log_message(LOG_DEBUG, "--> CmDeleteFile\n");
  if (r != 1) return;
  // The question names the file by its list line, while the deletion uses path_, which
  // ReadSelection has just set from the same line.
  std::string name = before_tab(LocalList->GetString(LocalList->GetSelIndex()), 79);
  if (show_message_box(this, 2, MB_YESNO, TEXT_DELETE_LOCAL, nullptr, nullptr, name.c_str()) != IDYES) return;
  delete_file(path_);
  FillFileList();
}

void TDealsManageDlg::CmSearchAuthor() {
  log_message(LOG_DEBUG, "--> CmSearchAuthor\n");
  // In mode 1 there is no author box to receive the result.
  if (!Author) return;
  std::string author;
  TAuthorSearchDlg search(this, &author);
  if (search.Execute() == IDOK) Author->SetText(author.c_str());
}

// True only after OK. The caller's variables may have changed even when it returns false, because
// other buttons also write to them through ReadSelection, and a finished download sets the path.
bool open_deals_manage_dialog(owl::TWindow* parent, int mode, char* path, int* number, int* read_mode,
                              int* comparison) {
  TDealsManageDlg dialog(parent, mode, path, number, read_mode, comparison);
  return dialog.Execute() == IDOK;
}
