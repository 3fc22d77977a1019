/*
 * Edits the user's web-exchange account and exchanges it with the server. Entries typed by the
 * user pass through ReadEntries, which cleans and checks them with check_own_data before
 * CmRegister or CmOk uses them. Fetching and registering run as web tasks whose completion
 * handlers get a result code, 100 for success. A fetch fills only the edits; the configuration
 * takes over the entries in CmOk.
 */
#include "net/own_data_dialog.h"

#include <cstdio>
#include <cstring>

#include "core/fileutil.h"
#include "core/texts.h"
#include "files/config_record.h"
#include "files/config_writer.h"
#include "net/web_task.h"
#include "platform/controls.h"
#include "winkit/dialog_items.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

namespace {

const int TEXT_MISSING_DATA = 398;
const int TEXT_FETCH_FAILED = 410;
const int TEXT_TRANSFER_OK = 412;
const int TEXT_EXPORT_FAILED = 421;
const int TEXT_NOTHING_STORED = 441;

// One check on the cleaned entries: the message number, the box kind and the test. The two flags
// tell whether blanks in the password or short name were replaced, which the cleaned text no
// longer shows.
struct Rule {
  int text, kind;
  bool (*fails)(const OwnDataEntries&, bool password_dashed, bool short_dashed);
};

// The first rule that fails is the one reported, so the order decides which message appears.
// Together they demand 20 to 50 characters for the full name, 4 to 12 for the short name, and for
// the password none or 6 to 12.
const Rule kRules[] = {
    {436, 1, [](const OwnDataEntries& e, bool, bool) { return e.fullname.size() < 20; }},
    {437, 1, [](const OwnDataEntries& e, bool, bool) { return e.fullname.size() > 50; }},
    {433, 1, [](const OwnDataEntries& e, bool, bool) { return !e.password.empty() && e.password.size() <= 5; }},
    {434, 1, [](const OwnDataEntries& e, bool, bool) { return e.password.size() >= 13; }},
    {435, 0, [](const OwnDataEntries& e, bool dashed, bool) { return !e.password.empty() && dashed; }},
    {438, 1, [](const OwnDataEntries& e, bool, bool) { return e.shortname.size() <= 3; }},
    {439, 1, [](const OwnDataEntries& e, bool, bool) { return e.shortname.size() >= 13; }},
    {440, 0, [](const OwnDataEntries&, bool, bool dashed) { return dashed; }},
};

// With dashes false, "my_full  name" becomes "my-full name" and *replaced is left untouched. Tabs
// are turned into blanks before the collapse so that they count as blanks.
std::string cleaned(const std::string& text, bool dashes, bool* replaced) {
  char buffer[256];
  snprintf(buffer, sizeof buffer, "%s", text.c_str());
  trim_blanks(buffer);
  if (dashes) {
    *replaced = blanks_to_dashes(buffer);
  } else {
    replace_char(buffer, '\t', ' ');
    collapse_blanks(buffer);
    replace_char(buffer, '_', '-');
  }
  return buffer;
}

}  // namespace

// The entries are changed in place even when they are refused; *kind is set only on a refusal.
int check_own_data(OwnDataEntries* e, int* kind) {
  bool ignored = false, password_dashed = false, short_dashed = false;
  e->fullname = cleaned(e->fullname, false, &ignored);
  e->password = cleaned(e->password, true, &password_dashed);
  e->shortname = cleaned(e->shortname, true, &short_dashed);
  for (const Rule& rule : kRules) {
    if (rule.fails(*e, password_dashed, short_dashed)) {
      *kind = rule.kind;
      return rule.text;
    }
  }
  return 0;
}

ExchangeAccount exchange_account_from_identity() {
  ExchangeAccount account;
  account.user = get_config().exchange.fullname;
  account.password = get_config().exchange.password[0] ? get_config().exchange.password : "-";
  return account;
}

TOwnDataDlg::TOwnDataDlg(owl::TWindow* parent) : TDialog(parent, IDD_OWN_DATA, get_language_module()) {
  Fullname = new owl::TEdit(this, IDC_OD_FULLNAME);
  Password = new owl::TEdit(this, IDC_OD_PASSWORD);
  Shortname = new owl::TEdit(this, IDC_OD_SHORTNAME);
  task_.reset(new WebTask(this));
  ResponseTable();
}

// Defined here because the header only declares WebTask, and unique_ptr needs the complete type to
// delete it.
TOwnDataDlg::~TOwnDataDlg() = default;

void TOwnDataDlg::ResponseTable() {
  OnCommand(IDC_OD_FETCH, [this] { CmFetch(); });
  OnCommand(IDC_OD_REGISTER, [this] { CmRegister(); });
  OnCommand(IDC_OD_HELP, [this] { show_dialog_help(this, "own-data"); });
}

bool TOwnDataDlg::Busy() const { return task_->Busy(); }

void TOwnDataDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  const ExchangeIdentity& id = get_config().exchange;
  if (id.fullname[0]) Fullname->SetText(id.fullname);
  if (id.password[0]) Password->SetText(id.password);
  if (id.shortname[0]) Shortname->SetText(id.shortname);
}

bool TOwnDataDlg::ReadEntries(OwnDataEntries* e) {
  // The cuts lie above the limits of the rules (79 against 50, 19 against 12), so that an entry
  // that is too long can still be reported as such.
  e->fullname = Fullname->GetText().substr(0, 79);
  e->password = Password->GetText().substr(0, 19);
  e->shortname = Shortname->GetText().substr(0, 19);
  int kind = 0;
  int text = check_own_data(e, &kind);
  if (!text) return true;
  show_message_box(this, kind, MB_OK, text);
  // Showing the cleaned text lets a second try pass: "ab cd ef" is refused for its blanks, comes
  // back as "ab-cd-ef" and is then valid.
  Fullname->SetText(e->fullname.c_str());
  Password->SetText(e->password.c_str());
  Shortname->SetText(e->shortname.c_str());
  return false;
}

void TOwnDataDlg::CmFetch() {
  // Shared by both lambdas: the task fills the account and the completion handler reads it after
  // this function has returned.
  auto account = std::make_shared<ExchangeAccount>();
  task_->Launch([account](std::string* message) { return run_import_user(account.get(), message); },
               [this, account](int code, const std::string& message) {
                 if (code == 100) {
                   char text[256];
                   // The text ends before its first '-' or newline, or stays whole when it has
                   // neither. The size is reduced by 2 to leave room for the full stop appended
                   // below.
                   copy_text_by_id(TEXT_TRANSFER_OK, text, sizeof text - 2);
                   text[strcspn(text, "-\n")] = 0;
                   strcat(text, ".");
                   Fullname->SetText(account->user.c_str());
                   // The password arrives in the masked edit only.
                   Password->SetText(account->password == "-" ? "" : account->password.c_str());
                   // The text goes in as an argument of "%s", so a percent sign in it is not read
                   // as a format.
                   show_message_box(this, 0, MB_OK, 0, "%s", nullptr, text);
                 } else if (code == 101) {
                   show_message_box(this, 0, MB_OK, TEXT_NOTHING_STORED);
                 } else {
                   show_message_box(this, 0, MB_OK, TEXT_FETCH_FAILED, nullptr, nullptr, message.c_str());
                 }
               });
}

void TOwnDataDlg::CmRegister() {
  OwnDataEntries e;
  if (!ReadEntries(&e)) return;
  // The account carries the password stored in the identity, while the one from the edit travels
  // separately as the new password. Both are captured by value for the task.
  ExchangeAccount account = exchange_account_from_identity();
  account.user = e.fullname;
  std::string new_password = e.password.empty() ? "-" : e.password;
  task_->Launch([account, new_password](std::string* message) { return run_export_user(account, new_password, message); },
               [this](int code, const std::string& message) {
                 if (code == 100) {
                   show_message_box(this, 0, MB_OK, 0, "%s", nullptr, "Export ok\n");
                   save_exchange_identity();
                 } else {
                   show_message_box(this, 0, MB_OK, TEXT_EXPORT_FAILED, nullptr, nullptr, message.c_str());
                 }
               });
}

void TOwnDataDlg::CmOk() {
  // While a task runs, its completion handler still needs this dialog and its edits, so OK is
  // ignored.
  if (Busy()) return;
  OwnDataEntries e;
  if (!ReadEntries(&e)) return;
  ExchangeIdentity& id = edit_config().exchange;
  if (e.fullname != id.fullname || e.password != id.password || e.shortname != id.shortname) {
    store_config_text(id.fullname, sizeof id.fullname, e.fullname.c_str());
    set_exchange_password(e.password.c_str());
    store_config_text(id.shortname, sizeof id.shortname, e.shortname.c_str());
  }
  save_exchange_identity();
  TDialog::CmOk();
}

void open_own_data_dialog(owl::TWindow* parent) {
  TOwnDataDlg dialog(parent);
  dialog.Execute();
}

void report_missing_own_data(owl::TWindow* parent) { show_message_box(parent, 0, MB_OK, TEXT_MISSING_DATA); }

bool ensure_own_data(owl::TWindow* parent) {
  if (get_config().exchange.fullname[0]) return true;
  report_missing_own_data(parent);
  open_own_data_dialog(parent);
  // The user may have left the dialog without entering a name, so the configuration is read again.
  return get_config().exchange.fullname[0] != 0;
}
