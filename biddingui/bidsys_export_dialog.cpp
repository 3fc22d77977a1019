/*
 * Sends the editor's chosen system to the web exchange and fetches the user's number there. Both
 * commands take the same path: they stop while a request is running or when ensure_own_data fails,
 * build an account from the identity, and launch a task with two functions, one that does the
 * request and one that shows its outcome. The two share the account, which is how a number learnt
 * by the request reaches the Number field.
 */
#include "biddingui/bidsys_export_dialog.h"

#include <memory>
#include <string>

#include "biddingui/convention_model.h"
#include "core/log.h"
#include "net/bidsys_exchange.h"
#include "net/own_data_dialog.h"
#include "net/web_exchange.h"
#include "net/web_task.h"
#include "winkit/dialog_items.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

using namespace owl;

namespace {
const int TEXT_FETCH_FAILED = 410;
const int TEXT_NUMBER_SHOWN = 413;
const int TEXT_NOT_REGISTERED = 420;
const int TEXT_UPLOAD_FAILED = 421;
const int TEXT_UPLOADED = 423;
}  // namespace

TBidsysExportDlg::TBidsysExportDlg(TWindow* parent)
    : TDialog(parent, IDD_BIDSYS_EXPORT, get_language_module()) {
  log_message(LOG_DEBUG, "- cTor TBidSysExport name:%s:\n", get_editor_system_name());
  Name = new TEdit(this, IDC_BX_NAME);
  Number = new TEdit(this, IDC_BX_NUMBER);
  task_.reset(new WebTask(this));
  ResponseTable();
}

// Defined here, where WebTask is a complete type, because the unique_ptr has to delete it; the
// header only declares the class.
TBidsysExportDlg::~TBidsysExportDlg() = default;

void TBidsysExportDlg::ResponseTable() {
  OnCommand(IDC_BX_GET_NUMBER, [this] { CmGetUserNum(); });
  OnCommand(IDC_BX_HELP, [this] { show_dialog_help(this, "bidsys-export"); });
}

void TBidsysExportDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  Name->SetText(get_editor_system_name());
  // Both fields are for display: the name comes from the editor's choice and the number from an
  // answer of the exchange.
  Name->SetReadOnly(true);
  Number->SetReadOnly(true);
}

bool TBidsysExportDlg::Busy() const { return task_->Busy(); }

void TBidsysExportDlg::CmGetUserNum() {
  log_message(LOG_DEBUG, "- TBidSysExport::CmGetUserNum\n");
  if (Busy() || !ensure_own_data(this)) return;
  // Both functions hold the account through the shared pointer, so it outlives this method, which
  // returns while the request is still running.
  auto account = std::make_shared<ExchangeAccount>(exchange_account_from_identity());
  task_->Launch([account](std::string* message) { return run_get_usernumber(account.get(), message); },
               [this, account](int code, const std::string& message) {
                 // Code 100 brings the number and 101 has a text of its own; other codes show the
                 // general text with the task's message in it.
                 if (code == 100) {
                   Number->SetText(account->number.c_str());
                   show_message_box(this, 0, MB_OK, TEXT_NUMBER_SHOWN);
                 } else if (code == 101) {
                   show_message_box(this, 0, MB_OK, TEXT_NOT_REGISTERED);
                 } else {
                   show_message_box(this, 0, MB_OK, TEXT_FETCH_FAILED, nullptr, nullptr, message.c_str());
                 }
               });
}

void TBidsysExportDlg::CmOk() {
  log_message(LOG_DEBUG, "- TBidSysExport::CmOK\n");
  if (Busy() || !ensure_own_data(this)) return;
  auto account = std::make_shared<ExchangeAccount>(exchange_account_from_identity());
  // Built before the launch, so the upload is that of the system chosen at the moment of the
  // click.
  BidsysUpload upload = bidsys_export_request(get_editor_system_name());
  task_->Launch([account, upload](std::string* message) { return run_send_bidsys(account.get(), upload, message); },
               [this, account](int code, const std::string& message) {
                 if (code == 100) {
                   // The number is shown after an upload too, as the request works on the same
                   // kind of account as CmGetUserNum.
                   Number->SetText(account->number.c_str());
                   show_message_box(this, 0, MB_OK, TEXT_UPLOADED);
                 } else {
                   show_message_box(this, 0, MB_OK, TEXT_UPLOAD_FAILED, nullptr, nullptr, message.c_str());
                 }
               });
}
