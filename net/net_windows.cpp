/*
 * Holds the pointers to the server, connect and chat windows and the wait box, with at most one of
 * each. Opening a window that exists brings it forward, and closing one deletes the object and
 * clears its pointer. The chat window lives inside a frame, and the two pointers are cleared
 * together. A wait shows as a box or as the wait cursor, and close_net_wait_dialog ends either.
 */
#include "net/net_windows.h"

#include <cctype>
#include <string>
#include <vector>

#include "core/preferences.h"
#include "core/texts.h"
#include "files/config_record.h"
#include "net/chat_window.h"
#include "net/connect_window.h"
#include "net/local_server.h"
#include "net/net_events.h"
#include "net/net_wait_box.h"
#include "net/server_window.h"
#include "net/online_states.h"
#include "net/table_manager.h"
#include "platform/controls.h"
#include "platform/frame.h"
#include "platform/system.h"

NetShellHooks net_shell_hooks = {};

namespace {

const int TEXT_NO_SEAT_NAME = 336, TEXT_CHAT_TITLE = 338;

owl::TWindow* windows_parent = nullptr;
TServerCfg* server_window = nullptr;
TConnectCfg* connect_window = nullptr;
TChatWindow* chat_window = nullptr;
owl::TFrameWindow* chat_frame = nullptr;
TNetWaitDlg* wait_box = nullptr;
bool closing_windows = false;
bool wait_cursor_on = false;

// The flag keeps the begin and end calls paired: asking twice for the same state does nothing, so
// waits in a row do not nest.
void set_wait_cursor(bool on) {
  if (on == wait_cursor_on) return;
  wait_cursor_on = on;
  if (on) begin_wait_cursor();
  else end_wait_cursor();
}

bool verbose() { return is_pref_flag(0, PF_VERBOSE_NETWORK_MESSAGES); }

// Brings an open dialog forward; false when there is none.
bool bring_forward(owl::TDialog* dialog) {
  if (!dialog || !dialog->IsWindow()) return false;
  dialog->Show(SW_RESTORE);
  dialog->Show(SW_SHOW);
  dialog->SetFocus();
  return true;
}

template <class Dialog>
void open_dialog(Dialog*& dialog, owl::TWindow* parent) {
  if (bring_forward(dialog)) return;
  // The object can outlive its window, for instance after the user closed it. That leftover is
  // deleted before a new dialog is made; deleting null does nothing.
  delete dialog;
  dialog = new Dialog(parent ? parent : windows_parent);
  if (!dialog->Create()) {
    delete dialog;
    dialog = nullptr;
  }
}

template <class Dialog>
bool close_dialog(Dialog*& dialog, bool force) {
  if (!dialog) return true;
  // Asked before closing_windows is set, so the window may still question the user. A refusal
  // leaves everything as it was.
  if (!force && dialog->IsWindow() && !dialog->CanClose()) return false;
  closing_windows = true;
  // A forced close still calls CanClose for the work it does, but ignores the answer;
  // closing_windows is already set, so the window knows not to ask.
  if (force && dialog->IsWindow()) dialog->CanClose();
  dialog->Destroy(IDCANCEL);
  closing_windows = false;
  delete dialog;
  dialog = nullptr;
  return true;
}

void open_wait_box(owl::TWindow* parent, int seat, int kind) {
  // Ends an earlier wait first, so the box and the wait cursor are not shown together.
  close_net_wait_dialog();
  if (!verbose()) {
    set_wait_cursor(true);
    return;
  }
  wait_box = new TNetWaitDlg(parent ? parent : windows_parent, seat, kind);
  if (!wait_box->Create()) {
    delete wait_box;
    wait_box = nullptr;
  }
}

}  // namespace

void set_net_windows_parent(owl::TWindow* parent) { windows_parent = parent; }
owl::TWindow* get_net_windows_parent() { return windows_parent; }

void open_server_window(owl::TWindow* parent) { open_dialog(server_window, parent); }
void open_connect_window(owl::TWindow* parent) { open_dialog(connect_window, parent); }

void open_chat_window(owl::TWindow* parent) {
  if (chat_frame && chat_frame->IsWindow()) {
    chat_frame->Show(SW_RESTORE);
    chat_frame->Show(SW_SHOW);
    return;
  }
  owl::TWindow* owner = parent ? parent : windows_parent;
  chat_window = new TChatWindow(nullptr);
  chat_frame = new owl::TFrameWindow(owner, get_text_by_id(TEXT_CHAT_TITLE), chat_window, true);
  chat_frame->SetIconId(5);
  chat_frame->Attr.Style &= ~WS_MAXIMIZEBOX;
  if (!chat_frame->Create()) {
    // Only the frame is deleted, because the chat window is its client and goes with it.
    delete chat_frame;
    chat_frame = nullptr;
    chat_window = nullptr;
    return;
  }
  chat_frame->Show(SW_SHOW);
}

void close_chat_window() {
  if (!chat_frame) return;
  owl::TFrameWindow* frame = chat_frame;
  // Both pointers are cleared before the delete, since the chat window's destructor calls
  // note_chat_window_gone. It then finds no match, and is_chat_window_open already answers false.
  chat_frame = nullptr;
  chat_window = nullptr;
  delete frame;
}

void note_chat_window_gone(TChatWindow* window) {
  // The comparison keeps the end of an older chat window from clearing the pointers to a newer
  // one.
  if (chat_window == window) {
    chat_window = nullptr;
    chat_frame = nullptr;
  }
}

bool close_server_window(bool force) { return close_dialog(server_window, force); }
bool close_connect_window(bool force) { return close_dialog(connect_window, force); }
bool is_server_window_open() { return server_window && server_window->IsWindow(); }
bool is_connect_window_open() { return connect_window && connect_window->IsWindow(); }
bool is_chat_window_open() { return chat_window && chat_frame && chat_frame->IsWindow(); }
bool is_closing_net_windows() { return closing_windows; }

TChatWindow* get_chat_window() { return is_chat_window_open() ? chat_window : nullptr; }
TServerCfg* get_server_window() { return is_server_window_open() ? server_window : nullptr; }
TConnectCfg* get_connect_window() { return is_connect_window_open() ? connect_window : nullptr; }

void update_server_seat_row(int seat) {
  if (!is_server_window_open() || seat < 0 || seat > 3) return;
  // The control ids follow the seat order, so seat 2 uses the first id plus 2.
  server_window->SetDlgItemText(IDC_SERVER_NAME_FIRST + seat, server_get_seat_name(seat));
  server_window->SetDlgItemText(IDC_SERVER_STATE_FIRST + seat, server_state_text(server_get_seat_status_text(seat)));
}

void show_chat_line(int seat, const char* text) {
  if (!is_chat_window_open()) open_chat_window(nullptr);
  // If the window could not be opened, the line is dropped.
  if (!is_chat_window_open()) return;
  const char* name = seat >= 0 && seat < 4 ? get_player_name(seat, false) : get_text_by_id(TEXT_NO_SEAT_NAME);
  chat_window->AddLine(name, text);
}

void open_net_wait_for_call(owl::TWindow* parent, int seat) { open_wait_box(parent, seat, WAIT_CALL); }
void open_net_wait_for_card(owl::TWindow* parent, int seat) { open_wait_box(parent, seat, WAIT_CARD); }
void open_net_wait_for_deal(owl::TWindow* parent) { open_wait_box(parent, 255, WAIT_DEAL); }
// A remote seat is due: the Table Manager is told this program is ready for
// its call or card, the online partner's side is polled for it.
void show_net_wait_for_call(int seat) {
  if (is_bc_active()) bc_send_ready_for_bid();
  if (is_online_active()) wait_for_next_bid();
  open_net_wait_for_call(nullptr, seat);
}
void show_net_wait_for_card(int seat) {
  if (is_bc_active()) bc_send_ready_for_card();
  if (is_online_active()) wait_for_next_card(0);
  open_net_wait_for_card(nullptr, seat);
}
void show_net_wait_for_deal() { open_net_wait_for_deal(nullptr); }

void close_net_wait_dialog() {
  if (wait_box) {
    wait_box->Destroy(1);
    delete wait_box;
    wait_box = nullptr;
  }
  // Runs without a box too, because a wait may have been shown by the cursor alone.
  set_wait_cursor(false);
}

bool is_net_wait_cursor_on() { return wait_cursor_on; }

bool is_net_wait_box_open() { return wait_box && wait_box->IsWindow(); }
TNetWaitDlg* get_net_wait_box() { return wait_box; }

// Rebuilds the list with the new text first and its old entry left out: adding "Beta" to alpha,
// beta gives beta, alpha.
void combo_history_add(owl::TComboBox* combo, const char* text) {
  std::string item = text ? text : "";
  // The cast is needed because tolower is undefined for negative char values.
  for (char& c : item) c = (char)tolower((unsigned char)c);
  std::vector<std::string> items{item};
  for (int i = 0; i < combo->GetCount(); i++)
    if (combo->GetString(i) != item) items.push_back(combo->GetString(i));
  combo->ClearList();
  for (const std::string& s : items) combo->AddString(s.c_str());
  combo->SetSelIndex(0);
}
