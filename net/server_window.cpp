/*
 * Runs the window from which a user hosts a net game: he picks his seat and port, starts or stops
 * the server and sees who sits where. The seat data lives in the server module; the constructor
 * initialises it, CleanupWindow clears it, and UpdateDisplay copies it into the controls after
 * each change made here. While the window exists its list box receives the net log. Closing it
 * stops a running server, after a question unless the program is closing its net windows.
 */
#include "net/server_window.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "game/game_driver.h"
#include "winkit/message_box.h"
#include "winkit/text_window.h"
#include "winkit/window_utils.h"
#include "core/game_state.h"
#include "core/help.h"
#include "core/texts.h"
#include "files/config_record.h"
#include "net/local_server.h"
#include "net/module_link.h"
#include "net/net_events.h"
#include "net/net_game_steps.h"
#include "net/net_windows.h"
#include "platform/controls.h"
#include "winkit/message_box.h"
#include "winkit/text_window.h"
#include "winkit/window_utils.h"

namespace {
const int TEXT_LOCAL = 335, TEXT_CONNECTED = 318, TEXT_NOT_CONNECTED = 319, TEXT_STOP_SERVER = 317;
}  // namespace

// A null or unknown state word gives "?".
const char* server_state_text(const char* word) {
  if (!word) return "?";
  if (strcmp(word, "local") == 0) return get_text_by_id(TEXT_LOCAL);
  if (strcmp(word, "connected") == 0) return get_text_by_id(TEXT_CONNECTED);
  if (strcmp(word, "not_connected") == 0) return get_text_by_id(TEXT_NOT_CONNECTED);
  return "?";
}

TServerCfg::TServerCfg(owl::TWindow* parent) : owl::TDialog(parent, IDD_SERVER, get_program_module()) {
  for (int s = 0; s < 4; s++) new owl::TRadioButton(this, IDC_SERVER_SEAT_FIRST + s);
  new owl::TListBox(this, IDC_NET_MESSAGES);
  new owl::TButton(this, IDC_SERVER_START);
  new owl::TButton(this, IDC_SERVER_STOP);
  server_init_seats();
  ResponseTable();
}

TServerCfg::~TServerCfg() = default;

// The window is gone (closed by the user or by the program).
void TServerCfg::CleanupWindow() {
  // The log lets go of the list box before the base class cleans up, so that no later message is
  // written to a control that is gone.
  set_net_log_list(nullptr);
  // CanClose has already done this when a server was running, so the call must bear being
  // repeated.
  unregister_net_window(this);
  server_clear_seats();
  owl::TDialog::CleanupWindow();
}

void TServerCfg::ResponseTable() {
  OnCommand(IDC_SERVER_START, [this] { CmStart(); });
  OnCommand(IDC_SERVER_STOP, [this] { CmStop(); });
  for (int s = 0; s < 4; s++) OnCommand(IDC_SERVER_SEAT_FIRST + s, [this] { CmSeat(); });
  OnCommand(IDC_NET_HELP, [this] {
    set_help_dialog(this);
    show_help_topic("server-config", nullptr);
  });
  OnCommand(IDC_NET_CLOSE, [this] { CloseWindow(IDCANCEL); });
  // Enter and Escape send these two commands; the empty handlers leave the window and a running
  // server alone. The close button calls CloseWindow directly.
  OnCommand(IDOK, [] {});
  OnCommand(IDCANCEL, [] {});
  OnMessage(WM_NET_CONNECTED, [](WPARAM, LPARAM) -> LRESULT { return 1; });
  OnMessage(WM_NET_DISCONNECTED, [](WPARAM, LPARAM) -> LRESULT {
    close_net_wait_dialog();
    return 1;
  });
}

void TServerCfg::SetupWindow() {
  owl::TDialog::SetupWindow();
  set_dialog_texts(this);
  set_net_log_list(dynamic_cast<owl::TListBox*>(ChildWithId(IDC_NET_MESSAGES)));
  register_net_window(this);
  int local = server_get_local_seat();
  for (int s = 0; s < 4; s++)
    SendDlgItemMessage(IDC_SERVER_SEAT_FIRST + s, owl::BM_SETCHECK, s == local ? BF_CHECKED : BF_UNCHECKED);
  SetDlgItemText(IDC_SERVER_PORT, std::to_string(get_used_tcp_port(nullptr)).c_str());
  UpdateDisplay();
}

void TServerCfg::CmStart() {
  // 4 means that no seat is checked; the server then starts without a local seat, and no player
  // name is set below.
  int seat = 4;
  for (int s = 0; s < 4 && seat == 4; s++)
    if (SendDlgItemMessage(IDC_SERVER_SEAT_FIRST + s, owl::BM_GETCHECK) == BF_CHECKED) seat = s;
  std::string port = GetDlgItemText(IDC_SERVER_PORT).substr(0, 31);
  set_used_tcp_port(atoi(port.c_str()));
  start_server(0, seat);
  if (seat < 4) set_player_name(seat, server_get_seat_name(seat), 'P');
  UpdateDisplay();
  if (get_gstat() != GSTAT_NO_DEAL) {
    // The deal in hand ends with its windows (a bidding box for a seat that
    // is now a guest's).
    if (net_game_hooks.close_deal_windows) net_game_hooks.close_deal_windows();
    set_gstat(GSTAT_NO_DEAL);
    reset_deal(true, false, true);
    if (net_game_hooks.redraw_play_window) net_game_hooks.redraw_play_window();
  }
}

void TServerCfg::CmStop() {
  if (is_server_running()) {
    // The wait dialog is closed before the server it belongs to is stopped.
    close_net_wait_dialog();
    stop_server();
  }
  UpdateDisplay();
}

void TServerCfg::CmSeat() {
  // 255 matches no seat, so without a checked button all four become computer players. The types
  // are set before server_init_seats and the display run, so that both work with the new choice.
  int checked = 255;
  for (int s = 0; s < 4; s++)
    if (SendDlgItemMessage(IDC_SERVER_SEAT_FIRST + s, owl::BM_GETCHECK) == BF_CHECKED) checked = s;
  for (int s = 0; s < 4; s++) set_player_type(s, s == checked ? KIND_HUMAN : KIND_COMPUTER, 'P');
  server_init_seats();
  UpdateDisplay();
}

// Seats can be changed only while the server is stopped, so the choice that CmStart read stays
// valid as long as it runs.
void TServerCfg::UpdateDisplay() {
  bool running = is_server_running();
  ChildWithId(IDC_SERVER_STOP)->EnableWindow(running);
  ChildWithId(IDC_SERVER_START)->EnableWindow(!running);
  for (int s = 0; s < 4; s++) {
    ChildWithId(IDC_SERVER_SEAT_FIRST + s)->EnableWindow(!running);
    SetDlgItemText(IDC_SERVER_NAME_FIRST + s, server_get_seat_name(s));
    SetDlgItemText(IDC_SERVER_STATE_FIRST + s, server_state_text(server_get_seat_status_text(s)));
  }
}

// With no server running there is nothing to undo, and the window closes at once. Otherwise a No
// keeps both window and server; a Yes stops the server and then puts the player names back.
bool TServerCfg::CanClose() {
  if (!is_server_running()) return true;
  if (!is_closing_net_windows() &&
      show_message_box(this, 2, MB_YESNO, TEXT_STOP_SERVER) != IDYES)
    return false;
  stop_server();
  unregister_net_window(this);
  restore_net_player_names();
  return true;
}
