/*
 * Turns the checked radio buttons into the values of a RearrangeChoice. The kButtons table serves
 * the constructor, which registers the ids, and apply_rearrange_button, which looks up what an id
 * stores. Only CmOk writes to the caller's choice, so cancelling leaves it unchanged, and the
 * pointer must stay valid as long as the dialog.
 */
#include "dialogs/rearrange_dialog.h"

#include "dialogs/dealer_dialog.h"
#include "dialogs/dialog_kit.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

namespace {

enum Field { KEEP_ONE, KEEP_TWO, ROTATE, EXCHANGE, SUITS };
// The field decides what a and b mean: 125 stores seat1 = 1 and seat2 = 3, 131 stores rotation =
// 2, and 141 stores suits 3 and 1.
struct ButtonRow {
  int id;
  Field field;
  int a;
  int b;
};
const ButtonRow kButtons[] = {
    {120, KEEP_ONE, 0, 0}, {121, KEEP_ONE, 1, 0}, {122, KEEP_ONE, 2, 0}, {123, KEEP_ONE, 3, 0},
    {124, KEEP_TWO, 0, 2}, {125, KEEP_TWO, 1, 3}, {130, ROTATE, 1, 0},   {131, ROTATE, 2, 0},
    {132, ROTATE, 3, 0},   {135, EXCHANGE, 0, 0}, {136, EXCHANGE, 1, 0}, {137, EXCHANGE, 2, 0},
    {138, EXCHANGE, 3, 0}, {140, SUITS, 3, 2},    {141, SUITS, 3, 1},    {142, SUITS, 3, 0},
    {143, SUITS, 2, 1},    {144, SUITS, 2, 0},    {145, SUITS, 1, 0}};

}  // namespace

bool apply_rearrange_button(int id, RearrangeChoice* c) {
  for (const ButtonRow& row : kButtons) {
    if (row.id != id) continue;
    switch (row.field) {
      // Leaves seat2 at the value the caller passed in, 255 in a fresh choice.
      case KEEP_ONE: c->seat1 = row.a; break;
      case KEEP_TWO: c->seat1 = row.a; c->seat2 = row.b; break;
      case ROTATE: c->rotation = row.a; break;
      case EXCHANGE: c->swap_seat = row.a; break;
      case SUITS: c->suit_a = row.a; c->suit_b = row.b; break;
    }
    return true;
  }
  return false;
}

TRearrangeDlg::TRearrangeDlg(owl::TWindow* parent, RearrangeChoice* choice)
    : TDialog(parent, IDD_REARRANGE, get_language_module()), choice_(choice) {
  for (const ButtonRow& row : kButtons) add_radio_buttons(this, &row.id, 1);
  const int buttons[] = {IDOK};
  add_buttons(this, buttons);
  OnCommand(IDC_RA_HELP, [this] { show_dialog_help(this, "rearrange-f"); });
}

void TRearrangeDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  enable_item(this, IDOK, may_change_deal_setup());
}

void TRearrangeDlg::CmOk() {
  // Goes through every row, so checked buttons for different fields combine in one choice.
  for (const ButtonRow& row : kButtons)
    if (is_checked(this, row.id)) apply_rearrange_button(row.id, choice_);
  TDialog::CmOk();
}

bool open_rearrange_dialog(owl::TWindow* parent, RearrangeChoice* choice) {
  TRearrangeDlg dialog(parent, choice);
  return dialog.Execute() == IDOK;
}
