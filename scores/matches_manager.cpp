/*
 * Runs a dialog with two lists side by side: the local score sheets of one folder and the matches
 * the exchange server holds. A server command collects its data first, then launches a task with
 * two lambdas: one does the request on data held by shared_ptr, the other gets the answer code,
 * reports it and refills the lists. Code 100 stands for success in all of them. Selected lines are
 * turned back into names by cutting them at the TAB, and matches_ holds the entries behind the
 * server list. The chosen local name leaves through name_, and the functions at the end run the
 * dialog and open the chosen sheet.
 */
#include "scores/matches_manager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/fileutil.h"
#include "game/score_sheet.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/score.h"
#include "files/config_record.h"
#include "net/own_data_dialog.h"
#include "net/web_task.h"
#include "platform/controls.h"
#include "scores/match_copy_dialog.h"
#include "scores/match_send_dialog.h"
#include "scores/restore_score.h"
#include "scores/save_score.h"
#include "scores/score_child.h"
#include "winkit/dialog_items.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

namespace {

const int TEXT_DELETE_FILE = 80;
const int TEXT_FETCH_FAILED = 410;
const int TEXT_DELETE_FAILED = 415;
const int TEXT_DELETED = 416;
const int TEXT_LIST_FAILED = 417;
const int TEXT_SEND_FAILED = 421;
const int TEXT_NO_SERVER_LINE = 453;
const int TEXT_NO_LOCAL_LINE = 454;
const int TEXT_NO_MATCHES = 457;
const int TEXT_LIST_REFUSED = 458;
const int TEXT_NOT_THERE = 459;
const int TEXT_ALREADY_PLAYED = 460;
const int TEXT_NOT_PLAYED_YET = 461;
const int TEXT_FETCHED = 462;
const int TEXT_FETCHED_WITH_MESSAGE = 463;
const int TEXT_NOT_PLAYED_BY_YOU = 464;
const int TEXT_PLAYED_BY_PARTNER = 465;
const int TEXT_SEND_AGAIN = 466;
const int TEXT_SENT = 467;
const int TEXT_IN_STATE_A = 470;
const int TEXT_DELETE_MATCH = 471;
// The order counts: CmFetch asks its question for every state from STATE_ACCEPTED upwards, so
// accepted and returned matches both fall under it.
const int STATE_NEW = 0, STATE_INVITED = 1, STATE_ACCEPTED = 2, STATE_RETURNED = 3;

// Gets the match name back out of a list line: "Club\t   12 boards" gives "Club". Without a TAB
// find returns npos and substr keeps the whole line, which is then cut to max characters.
std::string before_tab(const std::string& line, size_t max) {
  std::string name = line.substr(0, line.find('\t'));
  return name.size() > max ? name.substr(0, max) : name;
}

void show_info_box(owl::TWindow* w, int text, const char* argument = "") {
  show_message_box(w, 0, MB_OK, text, nullptr, nullptr, argument);
}

}  // namespace

// Fills a zeroed summary from the server entry so that format_scorefile_info can word it. Missing
// letters have defaults: an empty scoring counts as IMP and an empty state as 'N'. The name must
// stay in front of the TAB, because SelectedEntry finds the entry again by that part.
std::string server_match_line(const ServerMatchEntry& entry, int mode) {
  ScoreFileInfo summary{};
  summary.kind = !entry.scoring.empty() && entry.scoring[0] == 'P' ? SCORING_MP : SCORING_IMP;
  summary.status = parse_match_state_letter(entry.state.empty() ? 'N' : entry.state[0]);
  summary.boards_first = entry.played1;
  summary.boards_second = entry.played2;
  summary.sum_first = (int)entry.total1;
  summary.sum_second = (int)entry.total2;
  // The partner's name goes into pi_text for imported matches and into po_text for exported ones;
  // the other field stays empty from the initialisation.
  snprintf(mode == 2 ? summary.pi_text : summary.po_text, sizeof summary.pi_text, "%s", entry.partner.c_str());
  char text[256];
  format_scorefile_info(text, sizeof text, &summary);
  return entry.name + "\t   " + text;
}

// Result 0 tells CmSend to show no box at all. Codes not listed here share the general failure
// text, the one text that CmSend shows together with the task's message.
int send_answer_text(int code) {
  switch (code) {
    case 0: return 0;
    case 100: return TEXT_SENT;
    case 131: return 468;
    case 135: return 469;
    default: return TEXT_SEND_FAILED;
  }
}

// Any mode other than 1 is treated as 2, in the choice of the template as well as in mode_.
TMatchesManageDlg::TMatchesManageDlg(owl::TWindow* parent, int mode, std::string* name)
    : TDialog(parent, mode == 1 ? IDD_MATCHES_EXPORTED : IDD_MATCHES_IMPORTED, get_language_module()),
      mode_(mode == 1 ? 1 : 2),
      name_(name) {
  ServerList = new owl::TListBox(this, IDC_MM_SERVER_LIST);
  LocalList = new owl::TListBox(this, IDC_MM_LOCAL_LIST);
  task_.reset(new WebTask(this));
  ResponseTable();
}

// Defined here and not in the header, where WebTask is only declared: the unique_ptr needs the
// complete type to delete it.
TMatchesManageDlg::~TMatchesManageDlg() = default;

// OK has no entry because CmOk overrides the dialog's own handler.
void TMatchesManageDlg::ResponseTable() {
  OnCommand(IDC_MM_LIST_SERVER, [this] { CmListServer(); });
  OnCommand(IDC_MM_FETCH, [this] { CmFetch(); });
  OnCommand(IDC_MM_DELETE_SERVER, [this] { CmDeleteServer(); });
  OnCommand(IDC_MM_DELETE_LOCAL, [this] { CmDeleteLocal(); });
  OnCommand(IDC_MM_SEND, [this] { CmSend(); });
  OnCommand(IDC_MM_COPY, [this] { CmCopy(); });
  OnCommand(IDC_MM_HELP, [this] { show_dialog_help(this, mode_ == 2 ? "matches-imp" : "matches-exp-f"); });
}

bool TMatchesManageDlg::Busy() const { return task_->Busy(); }

// Asks for the path of a made-up sheet "x" and cuts it at the last slash, so a path like a/b/x
// yields a/b without a trailing slash.
std::string TMatchesManageDlg::Folder() const {
  char path[PATH_MAX_LEN];
  make_score_sheet_path(path, mode_, "x");
  std::string p = path;
  return p.substr(0, p.find_last_of('/'));
}

void TMatchesManageDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  // matches_ is empty until the server has been listed, so there is nothing to fetch yet;
  // CmListServer switches the buttons on when entries arrive.
  enable_item(this, IDC_MM_FETCH, false);
  if (mode_ == 1) enable_item(this, IDC_MM_DELETE_SERVER, false);
  CmListLocal();
}

// Refills the local list from the folder and selects the current match, or the last line if that
// match is not there. Callers that want a certain sheet selected must therefore call
// set_current_match_name first.
void TMatchesManageDlg::CmListLocal() {
  LocalList->ClearList();
  std::string search = Folder() + "/*";
  log_message(LOG_DEBUG, "-- CmListLocal - search <%s>\n", search.c_str());
  std::vector<std::string> files;
  int state = 1;
  while (const char* name = find_file_next(search.c_str(), &state)) files.push_back(name);
  bool any = !files.empty();
  int select = -1;
  for (const std::string& file : files) {
    // Only the last extension is dropped, so "club.a.b" is compared as "club.a".
    std::string shown = file.substr(0, file.rfind('.'));
    int index = LocalList->AddString(score_table_list_item(mode_, file.c_str()).c_str());
    if (shown == get_current_match_name()) select = index;
  }
  if (any) LocalList->SetSelIndex(select >= 0 ? select : LocalList->GetCount() - 1);
  // These three need a sheet to work on, so an empty folder disables them.
  for (int id : {(int)IDOK, (int)IDC_MM_DELETE_LOCAL, (int)IDC_MM_SEND}) enable_item(this, id, any);
}

// Empties the list and matches_ before anything else, so pointers from SelectedEntry are invalid
// after this call. It also removes the local selection, which is why the callers that refresh both
// lists run CmListLocal after it.
void TMatchesManageDlg::CmListServer() {
  ServerList->ClearList();
  LocalList->SetSelIndex(-1);
  matches_.clear();
  if (!ensure_own_data(this)) return;
  ExchangeAccount account = exchange_account_from_identity();
  bool own = mode_ == 1;
  // The request writes into this shared vector and not into matches_; both lambdas own it, so it
  // lives until the answer has been handled.
  auto list = std::make_shared<std::vector<ServerMatchEntry>>();
  task_->Launch([account, own, list](std::string* m) { return run_list_matches(account, own, list.get(), m); },
               [this, list](int code, const std::string& message) {
                 // Success with an empty list is reported like code 101, as no matches. Code 102
                 // has its own text, and other codes show the task's message.
                 if (code == 100 && !list->empty()) {
                   matches_ = *list;
                   for (const ServerMatchEntry& e : matches_) ServerList->AddString(server_match_line(e, mode_).c_str());
                 } else if (code == 100 || code == 101) {
                   show_info_box(this, TEXT_NO_MATCHES);
                 } else if (code == 102) {
                   show_info_box(this, TEXT_LIST_REFUSED);
                 } else {
                   show_info_box(this, TEXT_LIST_FAILED, message.c_str());
                 }
                 enable_item(this, IDC_MM_FETCH, !matches_.empty());
                 if (mode_ == 1) enable_item(this, IDC_MM_DELETE_SERVER, !matches_.empty());
               });
}

// Finds the entry by the name in the selected line, the first one if names repeat. The pointer
// leads into matches_ and holds only until the next CmListServer, so whatever a task needs has to
// be copied first.
const ServerMatchEntry* TMatchesManageDlg::SelectedEntry() {
  int index = ServerList->GetSelIndex();
  if (index < 0) {
    show_message_box(this, 1, MB_OK, TEXT_NO_SERVER_LINE);
    return nullptr;
  }
  std::string name = before_tab(ServerList->GetString(index).substr(0, 255), 79);
  if (matches_.empty()) {
    show_message_box(this, 0, MB_OK, 0, "%s", nullptr, "No server list");
    return nullptr;
  }
  for (const ServerMatchEntry& e : matches_)
    if (e.name == name) return &e;
  show_message_box(this, 0, MB_OK, 0, "%s", nullptr, "No server match identified");
  return nullptr;
}

// Fetches the selected server match into a sheet of this folder. The checks run from cheap to
// costly: a selected line, the user's own data, a usable file name, then the questions, and only
// then the request.
void TMatchesManageDlg::CmFetch() {
  if (ServerList->GetSelIndex() < 0) {
    show_message_box(this, 1, MB_OK, TEXT_NO_SERVER_LINE);
    return;
  }
  if (!ensure_own_data(this)) return;
  const ServerMatchEntry* entry = SelectedEntry();
  if (!entry) return;
  // Shared by both lambdas: the request gets it to fill, and the answer reads its name and
  // message.
  auto fetch = std::make_shared<MatchFetch>();
  fetch->name = entry->name;
  // The name comes from the server and becomes a file name here, so a name that match_sheet_path
  // turns down stops the fetch before any request.
  if (!match_sheet_path(Folder(), entry->name, &fetch->path)) {
    show_message_box(this, 0, MB_OK, 0, "%s", nullptr, ("refused match name: " + entry->name).c_str());
    return;
  }
  // An exported match with no boards in the second result has not been played by the partner yet,
  // so fetching it needs a yes.
  if (mode_ == 1 && entry->played2 == 0 &&
      show_message_box(this, 2, MB_YESNO, TEXT_NOT_PLAYED_YET) != IDYES)
    return;
  if (mode_ == 2 && parse_match_state_letter(entry->state.empty() ? 'N' : entry->state[0]) >= STATE_ACCEPTED &&
      show_message_box(this, 2, MB_YESNO, TEXT_ALREADY_PLAYED) != IDYES)
    return;
  std::string user = get_config().exchange.fullname;
  // The roles swap with the mode: for an exported match the user is the invitor and the partner
  // the opponent, for an imported one the partner is the invitor and the user the opponent.
  std::string invitor = mode_ == 2 ? entry->partner : user;
  std::string opponent = mode_ == 2 ? user : entry->partner;
  std::string partner = entry->partner;
  bool own = mode_ == 1;
  task_->Launch([invitor, opponent, own, fetch](std::string* m) { return run_get_match(invitor, opponent, own, fetch.get(), m); },
               [this, fetch, partner](int code, const std::string& message) {
                 if (code == 100) {
                   // Set before CmListLocal below, which then selects the fetched sheet.
                   set_current_match_name(fetch->name);
                   if (!fetch->message.empty())
                     show_info_box(this, TEXT_FETCHED_WITH_MESSAGE, fetch->message.c_str());
                   else
                     show_info_box(this, TEXT_FETCHED);
                   if (!partner.empty()) add_exchange_partner(partner.c_str());
                   CmListServer();
                   CmListLocal();
                 } else if (code == 109) {
                   show_info_box(this, TEXT_NOT_THERE);
                 } else {
                   show_info_box(this, TEXT_FETCH_FAILED, message.c_str());
                 }
               });
}

void TMatchesManageDlg::CmDeleteServer() {
  ExchangeAccount account = exchange_account_from_identity();
  const ServerMatchEntry* entry = SelectedEntry();
  if (!entry) return;
  // Only the accepted state blocks deletion; new, invited and returned matches go on to the
  // question.
  if (parse_match_state_letter(entry->state.empty() ? 'N' : entry->state[0]) == STATE_ACCEPTED) {
    show_info_box(this, TEXT_IN_STATE_A);
    return;
  }
  // A copy, since the request and its answer come after this method, when matches_ may have been
  // refilled.
  std::string name = entry->name;
  if (show_message_box(this, 2, MB_YESNO, TEXT_DELETE_MATCH, nullptr, nullptr, name.c_str()) != IDYES) return;
  task_->Launch([account, name](std::string* m) { return run_delete_match(account, name, m); },
               [this](int code, const std::string& message) {
                 if (code == 100)
                   show_info_box(this, TEXT_DELETED);
                 else
                   show_info_box(this, TEXT_DELETE_FAILED, message.c_str());
                 // Listed again after a failure too, so the list shows what the server holds now.
                 CmListServer();
               });
}

// Deletes the selected sheet after a question. The list line carries only the name, so
// find_score_sheet looks up the path.
void TMatchesManageDlg::CmDeleteLocal() {
  int index = LocalList->GetSelIndex();
  if (index < 0) {
    show_message_box(this, 1, MB_OK, TEXT_NO_LOCAL_LINE);
    return;
  }
  std::string name = before_tab(LocalList->GetString(index).substr(0, 159), 79);
  *name_ = name;
  if (show_message_box(this, 2, MB_YESNO, TEXT_DELETE_FILE, nullptr, nullptr, name.c_str()) != IDYES) return;
  delete_file(find_score_sheet(mode_, name.c_str()).c_str());
  CmListLocal();
}

// Sends the selected sheet: as an invitation from the exported folder, as the returned result from
// the imported one. The summary read from the file decides whether it may go, and the sheet's
// status changes only after the server's success answer.
void TMatchesManageDlg::CmSend() {
  int index = LocalList->GetSelIndex();
  if (index < 0) {
    show_message_box(this, 1, MB_OK, TEXT_NO_LOCAL_LINE);
    return;
  }
  if (!ensure_own_data(this)) return;
  ExchangeAccount account = exchange_account_from_identity();
  auto match = std::make_shared<MatchTransfer>();
  match->name = before_tab(LocalList->GetString(index).substr(0, 255), 79);
  match->path = find_score_sheet(mode_, match->name.c_str());
  match->expiry_class = match->expiry_value = "-";
  ScoreFileInfo summary;
  if (!scorefile_info(match->path.c_str(), &summary)) return;
  if (summary.kind == SCORING_RUBBER) {
    show_message_box(this, 0, MB_OK, 0, "%s", nullptr, "Sorry, rubber tables cannot be exchanged");
    return;
  }
  // server_match_line reads this letter back: 'P' means MP, anything else IMP.
  match->scoring = summary.kind == SCORING_MP ? "P" : "T";
  match->played1 = summary.boards_first;
  match->played2 = summary.boards_second;
  match->total1 = summary.sum_first;
  match->total2 = summary.sum_second;
  if (mode_ == 2) {
    match->partner = summary.pi_text[0] ? summary.pi_text : "-";
    // An imported sheet is worth returning only once the user has played boards of it, which count
    // as the second result.
    if (summary.boards_second == 0) {
      show_info_box(this, TEXT_NOT_PLAYED_BY_YOU);
      return;
    }
  } else {
    // For an exported sheet the second result is the partner's; once it has boards, the match is
    // not sent out again.
    if (summary.boards_second > 0) {
      show_info_box(this, TEXT_PLAYED_BY_PARTNER);
      return;
    }
    // A first send leaves the sheet as STATE_INVITED, so sending the same sheet once more gets
    // this question.
    if (summary.status != STATE_NEW && show_message_box(this, 2, MB_YESNO, TEXT_SEND_AGAIN) != IDYES) return;
  }
  TQueryMatchSendDlg ask(this, mode_, match.get());
  if (ask.Execute() != IDOK) return;
  set_current_match_name(match->name);
  bool own = mode_ == 1;
  task_->Launch([account, own, match](std::string* m) { return run_send_match(account, own, *match, m); },
               [this, match](int code, const std::string& message) {
                 int text = send_answer_text(code);
                 if (text) show_info_box(this, text, text == TEXT_SEND_FAILED ? message.c_str() : "");
                 if (code != 100) return;
                 // Reached only with code 100; after a failed send the sheet keeps its old status.
                 // The update precedes the two listings so that they can show the new state.
                 update_scorefile(match->path.c_str(), mode_ == 1 ? STATE_INVITED : STATE_RETURNED);
                 CmListServer();
                 CmListLocal();
               });
}

// Copies the selected sheet under a new name in the same folder. Cancel, an empty name or the
// unchanged name end it without a message, so a sheet is not copied onto itself.
void TMatchesManageDlg::CmCopy() {
  int index = LocalList->GetSelIndex();
  if (index < 0) {
    show_message_box(this, 1, MB_OK, TEXT_NO_LOCAL_LINE);
    return;
  }
  std::string source = before_tab(LocalList->GetString(index).substr(0, 159), 79);
  std::string name = propose_copy_name(Folder());
  TCopyMatchDlg ask(this, source, &name);
  if (ask.Execute() != IDOK || name.empty() || name == source) return;
  std::string target;
  // The new name is one plain file name in the exported folder.
  if (!match_sheet_path(Folder(), name, &target)) return;
  // An existing target is replaced only after a yes.
  if (file_exists(target.c_str()) &&
      show_message_box(this, 2, MB_YESNO, 71, nullptr, nullptr, target.c_str()) != IDYES)
    return;
  copy_match_sheet(find_score_sheet(mode_, source.c_str()), target);
  CmListLocal();
}

void TMatchesManageDlg::CmOk() {
  // While a task runs OK does nothing, because the answer lambda still uses this dialog and its
  // lists.
  if (Busy()) return;
  int index = LocalList->GetSelIndex();
  if (index < 0) {
    show_message_box(this, 1, MB_OK, TEXT_NO_LOCAL_LINE);
    return;
  }
  *name_ = before_tab(LocalList->GetString(index).substr(0, 159), 159);
  set_current_match_name(*name_);
  TDialog::CmOk();
}

void open_matches_manage_dialog(owl::TWindow* parent) {
  std::string name;
  TMatchesManageDlg dialog(parent, 1, &name);
  if (dialog.Execute() != IDOK) return;
  show_match_sheet(find_score_sheet(1, name.c_str()), name);
}

// Does nothing if the file cannot be opened. The table is filled before the window that shows it
// is opened.
void show_match_sheet(const std::string& path, const std::string& name) {
  FILE* file;
  if (!open_file(&file, path.c_str(), "r", true)) return;
  retrieve_scoretab(file, path.c_str(), false, 2);
  fclose(file);
  open_second_score_window(name.c_str());
}

// On Cancel the answer is false and *path keeps its value.
bool open_imported_matches_dialog(owl::TWindow* parent, std::string* path) {
  std::string name;
  TMatchesManageDlg dialog(parent, 2, &name);
  if (dialog.Execute() != IDOK) return false;
  *path = find_score_sheet(2, name.c_str());
  return true;
}
