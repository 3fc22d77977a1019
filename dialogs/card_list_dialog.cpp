/*
 * Asks which kind of evaluation text to use for one seat: the constructor wraps the radio buttons,
 * SetupWindow adapts them to the seat, and CmOk writes the choice through the caller's pointer,
 * which stays untouched when the dialog is cancelled.
 */
#include "dialogs/card_list_dialog.h"

#include "core/letters.h"
#include "dialogs/eval_dialog.h"
#include "winkit/dialog_items.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

using namespace owl;

TCardListDlg::TCardListDlg(TWindow* parent, int seat, int* kind)
    : TDialog(parent, IDD_CARD_LIST, get_language_module()), seat_(seat), kind_(kind) {
  wrap_radio_buttons(this, {IDC_KIND_MEANING, IDC_KIND_BLIND, IDC_KIND_OPEN});
  ResponseTable();
}

TCardListDlg::~TCardListDlg() = default;

void TCardListDlg::ResponseTable() {
  OnCommand(IDHELP, [this] { show_dialog_help(this, "card-list-select"); });
}

void TCardListDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  if (seat_ >= 0 && seat_ < 4) SetDlgItemText(IDC_KIND_SEAT, get_seat_name(seat_));
  apply_eval_kind_rule(this, seat_);
}

void TCardListDlg::CmOk() {
  // Read before the base CmOk ends the dialog, while the radio buttons can still be queried.
  int kind = checked_eval_kind(this);
  TDialog::CmOk();
  *kind_ = kind;
}

bool open_card_list_dialog(TWindow* parent, int seat, int* kind) {
  TCardListDlg dlg(parent, seat, kind);
  return dlg.Execute() == IDOK;
}
