/*
 * Asks for the password of a named file and writes it to the caller's string only after
 * check_file_password has accepted it.
 */
#include "dialogs/file_password_dialog.h"

#include "dialogs/file_protection_dialog.h"
#include "platform/controls.h"
#include "winkit/dialog_items.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

TQueryFilePasswordDlg::TQueryFilePasswordDlg(owl::TWindow* parent, const std::string& name, std::string* password)
    : TDialog(parent, IDD_FILE_PASSWORD, get_language_module()), name_(name), password_(password) {
  Password = new owl::TEdit(this, IDC_FPW_PASSWORD);
  OnCommand(IDC_FPW_HELP, [this] { show_dialog_help(this, "query-password"); });
}

void TQueryFilePasswordDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  set_item_text(this, IDC_FPW_NAME, name_.c_str());
}

void TQueryFilePasswordDlg::CmOk() {
  std::string password = Password->GetText();
  bool dashed = false;
  int kind = 0;
  // Up to 15 characters are read; no upper limit beyond that.
  int text = check_file_password(&password, 4, 15, &dashed, &kind);
  // The corrected text goes into the field before the message appears. "ab cd" becomes "ab-cd" and
  // is refused with 435 once, so the user sees the change; the next OK finds no blanks and accepts
  // it.
  if (dashed) Password->SetText(password.c_str());
  if (text) {
    show_message_box(this, kind, MB_OK, text);
    return;
  }
  *password_ = password;
  TDialog::CmOk();
}
