/*
 * Fetches a bidding system of another user by number and name. OK checks the typed values, asks
 * before a local file is replaced and launches the download; the dialog ends with IDOK only from
 * the completion function, on code 100. The caller's string is filled before the question and the
 * download, so it is meaningful only together with an IDOK result.
 */
#include "biddingui/bidsys_import_dialog.h"

#include <cstdio>
#include <cstring>

#include "biddingui/bidding_system_files.h"
#include "core/fileutil.h"
#include "core/log.h"
#include "net/bidsys_exchange.h"
#include "net/web_exchange.h"
#include "net/web_task.h"
#include "winkit/dialog_items.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

using namespace owl;

namespace {
const int TEXT_REPLACE_LOCAL = 72;
const int TEXT_SHORT_NAME = 407;
const int TEXT_FETCH_FAILED = 410;
const int TEXT_NOT_FOUND = 411;
const int TEXT_TRANSFER_OK = 412;
const int TEXT_PLAIN_NAMES = 220;
const int NAME_MAX = 23;
}  // namespace

TBidsysImportDlg::TBidsysImportDlg(TWindow* parent, std::string* name)
    : TDialog(parent, IDD_BIDSYS_IMPORT, get_language_module()), name_(name) {
  Name = new TEdit(this, IDC_BI_NAME);
  Number = new TEdit(this, IDC_BI_NUMBER);
  task_.reset(new WebTask(this));
  ResponseTable();
}

// Placed here because deleting the task needs the complete WebTask.
TBidsysImportDlg::~TBidsysImportDlg() = default;

void TBidsysImportDlg::ResponseTable() {
  OnCommand(IDC_BI_HELP, [this] { show_dialog_help(this, "bidsys-import"); });
}

void TBidsysImportDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
}

bool TBidsysImportDlg::Busy() const { return task_->Busy(); }

void TBidsysImportDlg::CmOk() {
  log_message(LOG_DEBUG, "- TBidSysImport::CmOK\n");
  if (Busy()) return;
  BidsysRequest request;
  // The answer is 0 for a usable request, otherwise the id of the text to show.
  int text = bidsys_import_request(Number->GetText(), Name->GetText(), &request);
  // A name long enough becomes a file of the system folder: plain names only.
  char name[NAME_MAX + 1];
  // This copy, cut to 23 characters and trimmed, serves only the test below; the download uses the
  // name in the request.
  snprintf(name, sizeof name, "%s", Name->GetText().c_str());
  trim_blanks(name);
  // A refusal as too short would mislead for a name of three or more characters. If such a name
  // contains a forbidden character, as in "a/bc", the text about plain names is shown instead.
  if (text == TEXT_SHORT_NAME && strlen(name) > 2 && !is_plain_system_name(name)) text = TEXT_PLAIN_NAMES;
  if (text) {
    show_message_box(this, 1, MB_OK, text);
    return;
  }
  *name_ = request.name;
  // An answer other than yes leaves the dialog open with nothing fetched, so another name can be
  // typed.
  if (file_exists(request.path.c_str()) &&
      show_message_box(this, 2, MB_YESNO, TEXT_REPLACE_LOCAL, nullptr, nullptr, request.name.c_str()) != IDYES)
    return;
  // Both functions capture the request by value, since the local one is gone once this method has
  // returned.
  task_->Launch([request](std::string* message) { return run_get_bidsys(request, message); },
               [this, request](int code, const std::string& message) {
                 if (code == 100) {
                   show_message_box(this, 0, MB_OK, TEXT_TRANSFER_OK);
                   EndDialog(IDOK);
                 } else if (code == 101) {
                   show_message_box(this, 0, MB_OK, TEXT_NOT_FOUND, nullptr, nullptr, request.name.c_str(),
                                    request.number.c_str());
                 } else {
                   show_message_box(this, 0, MB_OK, TEXT_FETCH_FAILED, nullptr, nullptr, message.c_str());
                 }
               });
}
