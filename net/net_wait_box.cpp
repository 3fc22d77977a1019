/*
 * Builds the text of the wait box when the object is made and shows it once the window exists.
 * Destroy saves the position that SetupWindow restores, so the next box opens where the last one
 * stood.
 */
#include "net/net_wait_box.h"

#include "core/letters.h"
#include "core/texts.h"
#include "net/net_windows.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

namespace {
const int WINDOW_KIND_NET_WAIT = 3;
const int TEXT_WAIT_CALL = 331, TEXT_WAIT_CARD = 332, TEXT_WAIT_TABLE_MANAGER = 341, TEXT_WAIT_DEAL = 342;
NetWaitCancelHandler cancel_handler = nullptr;

std::string format_seat_text(int text_id, const char* seat_name) {
  char text[256];
  MsgArg args[1] = {MsgArg(seat_name)};
  format_checked(text, sizeof text, get_text_by_id(text_id), args, 1);
  return text;
}
}  // namespace

void set_net_wait_cancel_handler(NetWaitCancelHandler handler) { cancel_handler = handler; }

TNetWaitDlg::TNetWaitDlg(owl::TWindow* parent, int seat, int kind)
    : owl::TDialog(parent, IDD_NET_WAIT, get_program_module()), kind_(kind) {
  // A wait for the next deal passes seat 255, which gives an empty name.
  const char* seat_name = seat >= 0 && seat < 4 ? get_seat_name(seat) : "";
  switch (kind) {
    case WAIT_CALL: text_ = format_seat_text(TEXT_WAIT_CALL, seat_name); break;
    case WAIT_CARD: text_ = format_seat_text(TEXT_WAIT_CARD, seat_name); break;
    case WAIT_TABLE_MANAGER: text_ = get_text_by_id(TEXT_WAIT_TABLE_MANAGER); break;
    case WAIT_DEAL: text_ = get_text_by_id(TEXT_WAIT_DEAL); break;
    default: break;
  }
}

void TNetWaitDlg::SetupWindow() {
  owl::TDialog::SetupWindow();
  set_dialog_texts(this);
  SetDlgItemText(IDC_NET_WAIT_TEXT, text_.c_str());
  restore_window_pos(this, WINDOW_KIND_NET_WAIT);
}

void TNetWaitDlg::Destroy(int result) {
  // The position has to be read before the base class destroys the window.
  if (IsWindow()) save_window_pos(this, WINDOW_KIND_NET_WAIT);
  // Only a cancel reaches the handler; close_net_wait_dialog passes 1 and so does not trigger it.
  if (result == IDCANCEL && kind_ == WAIT_TABLE_MANAGER && cancel_handler) cancel_handler();
  owl::TDialog::Destroy(result);
}
