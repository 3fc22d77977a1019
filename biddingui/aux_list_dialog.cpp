/*
 * Implements the common life of the modeless list windows: SetupWindow places and measures them,
 * EvSize lays them out again, and Destroy saves their position. A close by the user goes through
 * Dismiss, which parks the object in closed_window, shared by all these windows, so that at most
 * one waits for deletion. Two helpers at the end open the help on a recorded call.
 */
#include "biddingui/aux_list_dialog.h"

#include <cstdio>

#include "bidding/bid_information.h"
#include "core/auction.h"
#include "bidding/call_help.h"
#include "core/help.h"
#include "core/letters.h"
#include "platform/controls.h"
#include "winkit/message_box.h"
#include "winkit/text_window.h"
#include "winkit/window_utils.h"

using namespace owl;

namespace {
const int TEXT_NO_HELP = 90;
// The window the user closed last: deleted at the next show, close or user's close.
TAuxListDlg* closed_window = nullptr;
}  // namespace

TAuxListDlg::TAuxListDlg(TWindow* parent, int template_id, int help_id, const char* help_topic, int window_kind)
    : TDialog(parent, template_id, get_language_module()), WindowKind(window_kind) {
  HelpButton = new TButton(this, help_id);
  OnCommand(IDOK, [this] { Dismiss(); });
  OnCommand(help_id, [this, help_topic] {
    set_help_dialog(this);
    show_help_topic(help_topic, "");
  });
}

void TAuxListDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  Place();
  // Measured before the stored position is restored, so that a size change finds the layout ready.
  if (ListWindow) Layout = measure_list_layout(this, HelpButton, ListWindow);
  restore_window_pos(this, WindowKind);
}

void TAuxListDlg::Place() { place_auxiliary_window(this, 2); }

void TAuxListDlg::Destroy(int retVal) {
  if (IsWindow()) save_window_pos(this, WindowKind);
  TDialog::Destroy(retVal);
}

void TAuxListDlg::DeleteClosed() {
  delete closed_window;
  closed_window = nullptr;
}

void TAuxListDlg::Dismiss() {
  Forget();
  // Deletes an earlier parked window, but not this one, whose handler is still running.
  if (closed_window != this) DeleteClosed();
  closed_window = this;
  Destroy(0);
}

void TAuxListDlg::EvClose() { Dismiss(); }

void TAuxListDlg::EvSize(UINT sizeType, const TSize& size) {
  TDialog::EvSize(sizeType, size);
  // Size messages can arrive before the list exists as a window.
  if (IsWindow() && ListWindow && ListWindow->IsWindow())
    apply_list_layout(Layout, HelpButton, ListWindow, size.cx, size.cy);
}

bool has_call_help(const bid_info_entry* r) {
  HelpRecord record;
  // The index is checked against the auction before get_call uses it; a record from another
  // auction fails the comparison.
  return r->call != NONE && r->index <= get_last_call_index() && get_call(r->index) == r->call &&
         fill_call_help_record(r->index, &record);
}

void show_bid_record_help(TWindow* parent, int seat, const bid_info_entry* r) {
  HelpRecord record;
  if (has_call_help(r) && fill_call_help_record(r->index, &record)) {
    show_call_help(seat, r->call, r->index, &record);
    return;
  }
  show_message_box(parent, 0, MB_OK, TEXT_NO_HELP, nullptr, nullptr, get_call_text(r->call, 'p'), get_seat_name(seat));
}
