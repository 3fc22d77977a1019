/*
 * Shows the window in which the user connects to a table, picks a seat and joins, and drives the
 * bc_ functions from it. The buttons change the link state, and UpdateControls then enables what
 * that state allows; network events arrive as window messages handled in ResponseTable. The
 * constructor resets the session, and closing or deleting the window ends it. One window at a time
 * is held in bc_window, which also supplies the timer that spaces the sent lines.
 */
#include "net/table_manager_window.h"

#include <cstdlib>
#include <string>

#include "core/game_state.h"
#include "core/help.h"
#include "core/letters.h"
#include "core/preferences.h"
#include "core/window_hooks.h"
#include "files/config_record.h"
#include "net/module_link.h"
#include "net/net_events.h"
#include "net/net_game_steps.h"
#include "net/net_services.h"
#include "net/net_wait_box.h"
#include "net/net_windows.h"
#include "net/table_manager.h"
#include "platform/controls.h"
#include "platform/system.h"
#include "winkit/message_box.h"
#include "winkit/text_window.h"
#include "winkit/window_utils.h"

namespace {

const int TEXT_NO_SEAT = 328, TEXT_NO_TEAM = 339, TEXT_NAME_REFUSED = 340;
const int PACE_TIMER = 1;
const int TEAM_MAX = 63, HOST_MAX = 63, PORT_MAX = 31, SEAT_TEXT_MAX = 32;
const char* const DEFAULT_TEAM = "Zentor";
const int TABLE_MANAGER_PORT = 2000, NET_MODULE_DEFAULT_PORT = 1100;

TBCBConnectDlg* bc_window = nullptr;

// Controls disabled in each state of the link (all others enabled).
struct DisabledRow {
  int state;
  // An id of 0 fills an unused place in the row.
  int ids[4];
};
const DisabledRow DISABLED[] = {
    {BC_NOT_CONNECTED, {IDC_BC_TEAM, IDC_BC_SEAT, IDC_BC_JOIN, IDC_BC_DISCONNECT}},
    {BC_CONNECTING, {IDC_BC_TEAM, IDC_BC_JOIN, IDC_BC_CONNECT, 0}},
    {BC_CONNECTED, {IDC_BC_HOST, IDC_BC_CONNECT, 0, 0}},
    {BC_JOINED, {IDC_BC_HOST, IDC_BC_CONNECT, IDC_BC_TEAM, IDC_BC_JOIN}},
    {4, {IDC_BC_TEAM, IDC_BC_JOIN, 0, 0}},
    {5, {IDC_BC_TEAM, IDC_BC_JOIN, 0, 0}},
    {6, {IDC_BC_TEAM, IDC_BC_JOIN, 0, 0}},
};

void pace_by_window_timer(int ms) {
  if (bc_window && bc_window->IsWindow()) bc_window->SetTimer(PACE_TIMER, ms > 0 ? ms : 1);
}

owl::TComboBox* combo(owl::TWindow* w, int id) { return dynamic_cast<owl::TComboBox*>(w->ChildWithId(id)); }

}  // namespace

TBCBConnectDlg::TBCBConnectDlg(owl::TWindow* parent)
    : TNetLinkDlg(parent, IDD_TABLE_MANAGER, get_language_module(), "connect-config-bcb") {
  bc_reset();
  new owl::TComboBox(this, IDC_BC_SEAT);
  new owl::TComboBox(this, IDC_BC_HOST);
  new owl::TListBox(this, IDC_BC_MESSAGES);
  for (int id : {IDC_BC_CONNECT, IDC_BC_DISCONNECT, IDC_BC_JOIN}) new owl::TButton(this, id);
  for (int id : {IDC_BC_AS_COMPUTER, IDC_BC_MANUAL_NEXT}) new owl::TCheckBox(this, id);
  new owl::TEdit(this, IDC_BC_TEAM, TEAM_MAX + 1);
  new owl::TEdit(this, IDC_BC_PORT, PORT_MAX + 1);
  saved_counts_on_ = is_progress_counts_on();
  set_progress_counts_on(true);
  ResponseTable();
}

// Repeats the steps of CleanupWindow because the object can be deleted without its window ever
// having existed, as when Create fails in open_bc_connect_window.
TBCBConnectDlg::~TBCBConnectDlg() {
  if (bc_window == this) bc_window = nullptr;
  set_bc_pace_timer(nullptr);
  bc_end();
  set_net_log_list(nullptr);
  unregister_net_window(this);
  set_progress_counts_on(saved_counts_on_);
}

// The window is gone (closed by the user or by the program): the session ends.
void TBCBConnectDlg::CleanupWindow() {
  set_bc_pace_timer(nullptr);
  bc_end();
  set_net_log_list(nullptr);
  unregister_net_window(this);
  owl::TDialog::CleanupWindow();
}

void TBCBConnectDlg::ResponseTable() {
  // The empty handler keeps the Enter key from closing the dialog.
  OnCommand(IDOK, [] {});
  OnCommand(IDC_BC_CLOSE, [this] { CloseWindow(IDCANCEL); });
  OnMessage(WM_NET_CONNECTED, [this](WPARAM, LPARAM) -> LRESULT {
    bc_connected();
    UpdateControls();
    return 1;
  });
  OnMessage(WM_NET_DISCONNECTED, [this](WPARAM, LPARAM) -> LRESULT {
    bc_connection_closed();
    UpdateControls();
    return 1;
  });
  // CmJoin has already set BC_JOINED and minimized the window; going back to BC_CONNECTED and
  // restoring it lets the user change the name and join again.
  OnMessage(WM_NET_NAME_REFUSED, [this](WPARAM, LPARAM) -> LRESULT {
    show_message_box(this, 4, MB_OK, TEXT_NAME_REFUSED);
    set_bc_state(BC_CONNECTED);
    UpdateControls();
    close_net_wait_dialog();
    Show(SW_RESTORE);
    return 1;
  });
  OnMessage(WM_TIMER, [this](WPARAM wp, LPARAM) -> LRESULT {
    if (wp != PACE_TIMER) return 0;
    // Makes the timer fire once. It must be stopped before bc_pace_lines, which may start it again
    // for the next line; stopping it afterwards would leave that line waiting.
    KillTimer(PACE_TIMER);
    bc_pace_lines();
    return 1;
  });
}

void TBCBConnectDlg::SetupWindow() {
  owl::TDialog::SetupWindow();
  set_dialog_texts(this);
  UpdateControls();
  owl::TComboBox* seats = combo(this, IDC_BC_SEAT);
  for (int s = 0; s < 4; s++) {
    char letter[2] = {lang_seat_letter(s), 0};
    seats->AddString(letter);
  }
  owl::TComboBox* hosts = combo(this, IDC_BC_HOST);
  for (int i = 0; i < 4; i++)
    if (get_network_addr(i) && get_network_addr(i)[0]) hosts->AddString(get_network_addr(i));
  bool is_default = false;
  int port = get_used_tcp_port(&is_default);
  // The network module's default port 1100 is replaced by 2000 in the field; another port is shown
  // as it is.
  SetDlgItemText(IDC_BC_PORT, std::to_string(port == NET_MODULE_DEFAULT_PORT ? TABLE_MANAGER_PORT : port).c_str());
  SetDlgItemText(IDC_BC_TEAM, DEFAULT_TEAM);
  if (hosts->GetCount() > 0) hosts->SetSelIndex(0);
  SendDlgItemMessage(IDC_BC_AS_COMPUTER, owl::BM_SETCHECK, BF_CHECKED);
  set_net_log_list(dynamic_cast<owl::TListBox*>(ChildWithId(IDC_BC_MESSAGES)));
  register_net_window(this);
  set_bc_pace_timer(pace_by_window_timer);
}

void TBCBConnectDlg::CmConnect() {
  if (get_bc_state() != BC_NOT_CONNECTED) return;
  set_used_tcp_port(atoi(GetDlgItemText(IDC_BC_PORT).substr(0, PORT_MAX).c_str()));
  owl::TComboBox* hosts = combo(this, IDC_BC_HOST);
  std::string host = hosts->GetText().substr(0, HOST_MAX);
  combo_history_add(hosts, host.c_str());
  // The host sent is the first list entry, not the field's text, so this relies on
  // combo_history_add putting the new entry at the top.
  bc_connect(hosts->GetString(0).c_str());
  UpdateControls();
}

void TBCBConnectDlg::CmDisconnect() {
  if (get_bc_state() == BC_NOT_CONNECTED) {
    UpdateControls();
    return;
  }
  if (get_net_wait_box()) close_net_wait_dialog();
  if (is_pref_flag(0, PF_VERBOSE_NETWORK_MESSAGES)) end_wait_cursor();
  bc_disconnect();
  UpdateControls();
}

void TBCBConnectDlg::CmJoin() {
  if (get_bc_state() != BC_CONNECTED) return;
  std::string team = GetDlgItemText(IDC_BC_TEAM).substr(0, TEAM_MAX);
  if (team.empty()) {
    show_message_box(this, 3, MB_OK, TEXT_NO_TEAM);
    if (owl::TWindow* w = ChildWithId(IDC_BC_TEAM)) w->SetFocus();
    return;
  }
  bool as_computer = SendDlgItemMessage(IDC_BC_AS_COMPUTER, owl::BM_GETCHECK) == BF_CHECKED;
  bool manual = SendDlgItemMessage(IDC_BC_MANUAL_NEXT, owl::BM_GETCHECK) == BF_CHECKED;
  std::string seat_text = combo(this, IDC_BC_SEAT)->GetText().substr(0, SEAT_TEXT_MAX);
  // An empty field or a leading blank gives 255, which the test below treats as no seat chosen.
  int seat = seat_text.empty() || seat_text[0] == ' ' ? 255 : lang_seat_letter_to_index((unsigned char)seat_text[0]);
  if (seat > 3) {
    show_message_box(this, 3, MB_OK, TEXT_NO_SEAT);
    if (owl::TWindow* w = ChildWithId(IDC_BC_SEAT)) w->SetFocus();
    return;
  }
  // Comes after both checks, because it sets BC_JOINED, and in that state Join is disabled.
  bc_send_connecting(team.c_str(), seat, as_computer, manual);
  UpdateControls();
  Show(SW_MINIMIZE);
  show_net_wait_for_deal();
}


// Enables all six controls and then applies the row of the current state, so the result does not
// depend on the state before: in BC_CONNECTED only the host and Connect end up disabled.
void TBCBConnectDlg::UpdateControls() {
  for (int id : {IDC_BC_TEAM, IDC_BC_SEAT, IDC_BC_JOIN, IDC_BC_HOST, IDC_BC_CONNECT, IDC_BC_DISCONNECT}) Enable(id, true);
  for (const DisabledRow& row : DISABLED)
    if (row.state == get_bc_state())
      for (int id : row.ids)
        if (id) Enable(id, false);
}

// Does the closing work as well as answering: it saves four hosts (unused places become empty),
// disconnects and unregisters the window.
bool TBCBConnectDlg::CanClose() {
  owl::TComboBox* hosts = combo(this, IDC_BC_HOST);
  for (int i = 0; i < 4; i++) set_network_addr(i, i < hosts->GetCount() ? hosts->GetString(i).c_str() : "");
  bc_disconnect();
  unregister_net_window(this);
  return owl::TDialog::CanClose();
}

void open_bc_connect_window(owl::TWindow* parent) {
  if (is_bc_connect_window_open()) {
    bc_window->Show(SW_RESTORE);
    bc_window->Show(SW_SHOW);
    return;
  }
  // An object whose window is already closed may still be here. It goes before the new one is
  // made, because its destructor calls bc_end, which would otherwise end the session the new
  // constructor has just set up.
  delete bc_window;
  bc_window = new TBCBConnectDlg(parent ? parent : get_net_windows_parent());
  if (!bc_window->Create()) {
    delete bc_window;
    bc_window = nullptr;
  }
}

bool close_bc_connect_window(bool force) {
  if (!bc_window) return true;
  if (!force && bc_window->IsWindow() && !bc_window->CanClose()) return false;
  // With force, CanClose is called for its work alone and its answer is ignored.
  if (force && bc_window->IsWindow()) bc_window->CanClose();
  TBCBConnectDlg* window = bc_window;
  window->Destroy(IDCANCEL);
  delete window;
  return true;
}

bool is_bc_connect_window_open() { return bc_window && bc_window->IsWindow(); }
TBCBConnectDlg* get_bc_connect_window() { return is_bc_connect_window_open() ? bc_window : nullptr; }
