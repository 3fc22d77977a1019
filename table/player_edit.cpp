/*
 * Runs a modal dialog that edits a string owned by the caller: the text is loaded on setup and
 * written back only on OK.
 */
#include "table/player_edit.h"
#include "winkit/message_box.h"

TPlayerEdit::TPlayerEdit(owl::TWindow* box, std::string* name)
    : TDialog(box, IDD_PLAYER_EDIT, get_language_module()), box_(box), name_(name) {}

void TPlayerEdit::SetupWindow() {
  TDialog::SetupWindow();
  owl::TRect at = box_->GetWindowRect();
  // Moves the dialog onto the box; SWP_NOSIZE makes the zero sizes ignored.
  SetWindowPos(at.left, at.top, 0, 0, owl::SWP_NOSIZE | owl::SWP_NOZORDER | owl::SWP_NOACTIVATE | owl::SWP_NOREDRAW);
  SetDlgItemText(IDC_PE_NAME, name_->c_str());
}

void TPlayerEdit::CmOk() {
  *name_ = GetDlgItemText(IDC_PE_NAME).substr(0, PLAYER_NAME_MAX);
  CloseWindow(IDOK);
}

bool edit_player_name(owl::TWindow* box, std::string* name) {
  TPlayerEdit dialog(box, name);
  return dialog.Execute() == IDOK;
}
