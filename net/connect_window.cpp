/*
 * Runs the connect dialog around the state that get_client_state reports. The commands start or
 * end a connection or a seat request, network messages report the outcome, and UpdateControls then
 * sets the controls to fit the state. EvPlayerInfo keeps seat_free_ up to date, and UpdateControls
 * reads it to decide which seats can be chosen. While the user is seated the join button serves
 * for leaving, and saved_join_text_ holds its former label. The constructor opens the client, so
 * the object's lifetime and the client's belong together.
 */
#include "net/connect_window.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/game_state.h"
#include "core/help.h"
#include "core/letters.h"
#include "core/texts.h"
#include "core/window_hooks.h"
#include "files/config_record.h"
#include "net/line_protocol.h"
#include "net/module_link.h"
#include "net/net_client.h"
#include "net/net_events.h"
#include "net/net_game_steps.h"
#include "net/net_services.h"
#include "net/net_windows.h"
#include "platform/controls.h"
#include "winkit/message_box.h"
#include "winkit/text_window.h"
#include "winkit/window_utils.h"

namespace {
const int TEXT_CONNECT = 303, TEXT_DISCONNECT = 304, TEXT_NOT_CONNECTED = 319, TEXT_PORT = 320, TEXT_HOST = 321,
          TEXT_PLAYERS = 322, TEXT_OWN = 323, TEXT_SYNC = 324, TEXT_JOIN = 325, TEXT_MESSAGES = 326,
          TEXT_CLOSE_CONNECTED = 327, TEXT_NO_SEAT = 328, TEXT_NO_NAME = 329, TEXT_SEATED = 330,
          TEXT_SERVER_STOPPED = 337, TEXT_CAPTION = 310, TEXT_HELP = 36;
const int FIXED_SERVER = 137, FIXED_NAME = 101, FIXED_ABORT = 147;
// The controls for taking a seat, which UpdateControls switches as one group.
const int SEAT_GROUP[] = {IDC_CONNECT_SEAT, IDC_CONNECT_SEAT + 1, IDC_CONNECT_SEAT + 2, IDC_CONNECT_SEAT + 3,
                          IDC_CONNECT_PLAYER_NAME, IDC_CONNECT_JOIN, IDC_CONNECT_SYNC};

void restore_main() {
  if (net_shell_hooks.restore_game_child) net_shell_hooks.restore_game_child();
}
}  // namespace

TConnectCfg::TConnectCfg(owl::TWindow* parent)
    : TNetLinkDlg(parent, IDD_CONNECT, get_program_module(), "connect-config") {
  for (int s = 0; s < 4; s++) new owl::TRadioButton(this, IDC_CONNECT_SEAT + s);
  for (int id : {IDC_CONNECT, IDC_DISCONNECT, IDC_CONNECT_JOIN}) new owl::TButton(this, id);
  new owl::TCheckBox(this, IDC_CONNECT_SYNC);
  new owl::TEdit(this, IDC_CONNECT_PLAYER_NAME, 24);
  // The class matters here and for the list box below: later code finds both by id and casts them
  // to these types.
  new owl::TComboBox(this, IDC_CONNECT_HOST);
  new owl::TListBox(this, IDC_CONNECT_MESSAGES);
  client_open();
  ResponseTable();
}

// Matches client_open in the constructor; CleanupWindow closes the client as well when the window
// goes first.
TConnectCfg::~TConnectCfg() { client_close(); }

// The window is gone (closed by the user or by the program).
void TConnectCfg::CleanupWindow() {
  client_close();
  unregister_net_window(this);
  // The log must let go of the list box before the base class cleans up the window that owns it.
  set_net_log_list(nullptr);
  owl::TDialog::CleanupWindow();
}

void TConnectCfg::ResponseTable() {
  for (int s = 0; s < 4; s++) OnCommand(IDC_CONNECT_SEAT + s, [this] { CmSeat(); });
  OnCommand(IDC_CONNECT_ABORT, [this] { CloseWindow(IDCANCEL); });
  // Enter and Esc send IDOK and IDCANCEL in a dialog. The empty handlers take them, so that a
  // stray key does not end the connection; the abort button closes the window.
  OnCommand(IDOK, [] {});
  OnCommand(IDCANCEL, [] {});
  OnMessage(WM_NET_CONNECTED, [this](WPARAM, LPARAM) -> LRESULT {
    client_connected();
    UpdateControls();
    // Asks about all four seats, because their names, states and free marks come only through
    // EvPlayerInfo.
    for (int s = 0; s < 4; s++) send_net_command("request_player_info", {net_seat_word_lower(s).c_str()});
    if (net_shell_hooks.minimize_game_child) net_shell_hooks.minimize_game_child();
    return 1;
  });
  OnMessage(WM_NET_DISCONNECTED, [this](WPARAM, LPARAM) -> LRESULT {
    client_disconnected();
    UpdateControls();
    restore_main();
    return 1;
  });
  OnMessage(WM_NET_PLAYER_INFO, [this](WPARAM wp, LPARAM lp) { return EvPlayerInfo(wp, lp); });
  OnMessage(WM_NET_SERVER_STOPPED, [this](WPARAM, LPARAM) -> LRESULT {
    list_box_append(dynamic_cast<owl::TListBox*>(ChildWithId(IDC_CONNECT_MESSAGES)), get_text_by_id(TEXT_SERVER_STOPPED));
    // Returns at once if the client is already in CLIENT_NONE; otherwise it also puts the join
    // button's label back.
    CmDisconnect();
    restore_main();
    return 1;
  });
  OnMessage(WM_NET_PLAYER_ACCEPTED, [this](WPARAM, LPARAM) -> LRESULT {
    // The label is kept before it is overwritten; CmJoin or CmDisconnect puts it back when the
    // seat is given up.
    saved_join_text_ = GetDlgItemText(IDC_CONNECT_JOIN).substr(0, 23);
    SetDlgItemText(IDC_CONNECT_JOIN, get_text_by_id(TEXT_SEATED));
    UpdateControls();
    return 1;
  });
  OnMessage(WM_NET_PLAYER_REFUSED, [this](WPARAM, LPARAM) -> LRESULT {
    UpdateControls();
    return 1;
  });
}

void TConnectCfg::SetupWindow() {
  owl::TDialog::SetupWindow();
  set_dialog_texts(this);
  SetCaption(strip_first_ampersand(get_text_by_id(TEXT_CAPTION)));
  SetDlgItemText(IDC_CONNECT_GROUP, (std::string(get_fixed_text(FIXED_SERVER)) + ":").c_str());
  SetDlgItemText(IDC_CONNECT_PORT_LABEL, get_text_by_id(TEXT_PORT));
  SetDlgItemText(IDC_CONNECT_HOST_LABEL, get_text_by_id(TEXT_HOST));
  SetDlgItemText(IDC_CONNECT, get_text_by_id(TEXT_CONNECT));
  SetDlgItemText(IDC_DISCONNECT, get_text_by_id(TEXT_DISCONNECT));
  SetDlgItemText(IDC_CONNECT_PLAYERS, get_text_by_id(TEXT_PLAYERS));
  SetDlgItemText(IDC_CONNECT_OWN, get_text_by_id(TEXT_OWN));
  for (int s = 0; s < 4; s++) {
    char letter[8];
    snprintf(letter, sizeof letter, "%c :", lang_seat_letter(s));
    SetDlgItemText(IDC_CONNECT_SEAT_LETTER + s, letter);
    SetDlgItemText(IDC_CONNECT_SEAT + s, (std::string("&") + get_seat_name(s)).c_str());
  }
  SetDlgItemText(IDC_CONNECT_NAME_LABEL, (std::string(get_fixed_text(FIXED_NAME)) + ":").c_str());
  SetDlgItemText(IDC_CONNECT_SYNC, get_text_by_id(TEXT_SYNC));
  SetDlgItemText(IDC_CONNECT_JOIN, get_text_by_id(TEXT_JOIN));
  SetDlgItemText(IDC_CONNECT_MESSAGES_LABEL, get_text_by_id(TEXT_MESSAGES));
  SetDlgItemText(IDC_CONNECT_ABORT, get_fixed_text(FIXED_ABORT));
  SetDlgItemText(IDC_CONNECT_HELP, get_text_by_id(TEXT_HELP));
  // Set only now, since the list box has no window before the base SetupWindow has run.
  set_net_log_list(dynamic_cast<owl::TListBox*>(ChildWithId(IDC_CONNECT_MESSAGES)));
  register_net_window(this);
  UpdateControls();
  SendDlgItemMessage(IDC_CONNECT_SYNC, owl::BM_SETCHECK, BF_CHECKED);
  auto* hosts = dynamic_cast<owl::TComboBox*>(ChildWithId(IDC_CONNECT_HOST));
  // Up to four remembered hosts are offered, empty slots are skipped, and the first one is
  // preselected.
  for (int i = 0; i < 4; i++)
    if (get_network_addr(i)) hosts->AddString(get_network_addr(i));
  if (hosts->GetCount() > 0) hosts->SetSelIndex(0);
  SetDlgItemText(IDC_CONNECT_PORT, std::to_string(get_used_tcp_port(nullptr)).c_str());
}

void TConnectCfg::CmConnect() {
  // A second connect while one is running or pending is ignored.
  if (get_client_state() != CLIENT_NONE) return;
  auto* hosts = dynamic_cast<owl::TComboBox*>(ChildWithId(IDC_CONNECT_HOST));
  std::string host = hosts->GetText().substr(0, 63);
  combo_history_add(hosts, host.c_str());
  // Read back from the top of the list, which relies on combo_history_add putting the host at
  // index 0.
  host = hosts->GetString(0);
  // The port is stored before the connection starts, so that the attempt can use the typed value.
  set_used_tcp_port(atoi(GetDlgItemText(IDC_CONNECT_PORT).substr(0, 31).c_str()));
  client_connect(0, host.c_str());
  UpdateControls();
}

void TConnectCfg::CmDisconnect() {
  if (get_client_state() == CLIENT_NONE) return;
  close_net_wait_dialog();
  client_disconnect();
  UpdateControls();
  // A text is held here only while the button shows the seated label, so an empty string means
  // there is nothing to put back.
  if (!saved_join_text_.empty()) {
    SetDlgItemText(IDC_CONNECT_JOIN, saved_join_text_.c_str());
    saved_join_text_.clear();
  }
}

void TConnectCfg::CmJoin() {
  // The same button takes and leaves a seat; in CLIENT_SEATED it restores its label, leaves the
  // game and stops here.
  if (get_client_state() == CLIENT_SEATED) {
    if (!saved_join_text_.empty()) SetDlgItemText(IDC_CONNECT_JOIN, saved_join_text_.c_str());
    saved_join_text_.clear();
    client_leave_game();
    UpdateControls();
    return;
  }
  // 255 stands for no seat found; the loop ends at the first checked button.
  int seat = 255;
  for (int s = 0; s < 4 && seat == 255; s++)
    if (SendDlgItemMessage(IDC_CONNECT_SEAT + s, owl::BM_GETCHECK) == BF_CHECKED) seat = s;
  if (seat == 255) {
    show_message_box(this, 4, MB_OK, TEXT_NO_SEAT);
    return;
  }
  std::string name = GetDlgItemText(IDC_CONNECT_PLAYER_NAME).substr(0, 23);
  if (name.empty()) {
    show_message_box(this, 4, MB_OK, TEXT_NO_NAME);
    return;
  }
  client_join_game(seat, name.c_str());
  UpdateControls();
  // The configuration is asked for only after the join request has been sent, and only if the user
  // left the box checked.
  if (SendDlgItemMessage(IDC_CONNECT_SYNC, owl::BM_GETCHECK) == BF_CHECKED) client_request_config();
  set_gstat(GSTAT_NO_DEAL);
  update_control_line(true);
}

void TConnectCfg::CmSeat() {
  for (int s = 0; s < 4; s++) {
    if (SendDlgItemMessage(IDC_CONNECT_SEAT + s, owl::BM_GETCHECK) != BF_CHECKED) continue;
    const char* shortname = get_config().exchange.shortname;
    // The seat's own name wins if one is set. Otherwise the configured short name is proposed, and
    // if that is empty too, whatever get_player_name gives. With short name "Ann" and no name for
    // seat 2, choosing seat 2 fills in "Ann".
    bool own = is_player_name_set(s) || !shortname[0];
    SetDlgItemText(IDC_CONNECT_PLAYER_NAME, own ? get_player_name(s, false) : shortname);
  }
}

LRESULT TConnectCfg::EvPlayerInfo(WPARAM wp, LPARAM lp) {
  // The low byte is the seat and the next byte the flag: 0x0102 means seat 2, flag 1, which marks
  // seat 2 as free.
  int seat = (int)(wp & 0xff), flag = (int)((wp >> 8) & 0xff);
  const char* text = reinterpret_cast<const char*>(lp);
  // The seat is used as an index into seat_free_ and as an offset to control ids, so anything
  // above 3 is turned away.
  if (seat > 3 || !text) return 0;
  std::string name = text, state;
  // The text is "name|state": "Ann|ready" gives "Ann" and "ready". Without a bar the whole text is
  // the name and the state field is cleared.
  size_t bar = name.find('|');
  if (bar != std::string::npos) {
    state = name.substr(bar + 1);
    name.resize(bar);
  }
  SetDlgItemText(IDC_CONNECT_NAME + seat, name.c_str());
  SetDlgItemText(IDC_CONNECT_STATE + seat, state.c_str());
  // Flag 1 frees the seat, 0 and 2 mark it as taken; other values change the two texts only.
  if (flag == 1) {
    seat_free_[seat] = true;
    Enable(IDC_CONNECT_SEAT + seat, true);
  } else if (flag == 2 || flag == 0) {
    seat_free_[seat] = false;
    Enable(IDC_CONNECT_SEAT + seat, false);
    // The own seat is now taken, so this window makes way for the main window.
    if (seat == get_net_own_seat()) {
      Show(SW_MINIMIZE);
      restore_main();
    }
  }
  return 1;
}


void TConnectCfg::UpdateControls() {
  int state = get_client_state();
  switch (state) {
    case CLIENT_NONE:
    case CLIENT_CONNECTING:
      // These two states differ only in which of connect, host and disconnect can be used. In
      // both, the seat controls are off and the seat lines are reset, since nothing is known about
      // the seats.
      Enable(IDC_CONNECT, state == CLIENT_NONE);
      Enable(IDC_CONNECT_HOST, state == CLIENT_NONE);
      Enable(IDC_DISCONNECT, state == CLIENT_CONNECTING);
      for (int id : SEAT_GROUP) Enable(id, false);
      for (int s = 0; s < 4; s++) {
        SetDlgItemText(IDC_CONNECT_STATE + s, get_text_by_id(TEXT_NOT_CONNECTED));
        SetDlgItemText(IDC_CONNECT_NAME + s, "");
      }
      break;
    case CLIENT_CONNECTED:
      Enable(IDC_DISCONNECT, true);
      // The whole group is switched on first and the seats are then corrected from seat_free_; in
      // the other order taken seats could be chosen.
      for (int id : SEAT_GROUP) Enable(id, true);
      for (int s = 0; s < 4; s++) Enable(IDC_CONNECT_SEAT + s, seat_free_[s]);
      Enable(IDC_CONNECT, false);
      Enable(IDC_CONNECT_HOST, false);
      break;
    case CLIENT_JOINING:
      // No further seat request can be made until the server has answered this one.
      for (int id : SEAT_GROUP) Enable(id, false);
      break;
    case CLIENT_SEATED:
      // Only the join button comes back, now for leaving; the rest of the group stays off from the
      // joining state.
      Enable(IDC_CONNECT_JOIN, true);
      break;
    default:
      break;
  }
}

bool TConnectCfg::CanClose() {
  if (get_client_state() == CLIENT_NONE) return true;
  // The user is not asked when the program itself is closing its network windows. Answering no
  // keeps both window and connection.
  if (!is_closing_net_windows() && show_message_box(this, 2, MB_YESNO, TEXT_CLOSE_CONNECTED) != IDYES) return false;
  client_disconnect();
  unregister_net_window(this);
  auto* hosts = dynamic_cast<owl::TComboBox*>(ChildWithId(IDC_CONNECT_HOST));
  // All four slots are written, so old hosts do not linger: with two hosts in the list, slots 2
  // and 3 become empty.
  for (int i = 0; i < 4; i++) set_network_addr(i, i < hosts->GetCount() ? hosts->GetString(i).c_str() : "");
  return true;
}
