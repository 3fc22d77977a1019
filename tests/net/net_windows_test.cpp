// The network windows on the screen: the connect window's controls by the
// client's state, the host history, the local server window and the wait
// box. Pictures of the windows go below the build folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/preferences.h"
#include "files/config_record.h"
#include "net/chat_window.h"
#include "net/connect_window.h"
#include "net/local_server.h"
#include "net/net_client.h"
#include "net/net_services.h"
#include "net/net_wait_box.h"
#include "net/server_window.h"
#include "platform/controls.h"
#include "tests/net/net_window_fixture.h"

namespace {

int cancels = 0;

class NetWindowsTest : public NetWindowTest {
 protected:
  void SetUp() override {
    network_hooks = network_play_hooks();
    SetUpWindows({"LIB/Z-BRIDGE/NETWORK.xrc"});
    reset_net_client();
    cancels = 0;
  }
  void TearDown() override {
    close_net_wait_dialog();
    close_connect_window(true);
    close_server_window(true);
    close_chat_window();
    NetWindowTest::TearDown();
  }
};

}  // namespace

TEST_F(NetWindowsTest, ConnectWindowFollowsTheClientState) {
  open_connect_window(&parent);
  TConnectCfg* w = get_connect_window();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(owl::pump_until([&] { return w->IsWindowVisible(); }, 3000));
  const int seat_group[] = {IDC_CONNECT_SEAT, IDC_CONNECT_SEAT + 3, IDC_CONNECT_PLAYER_NAME, IDC_CONNECT_JOIN,
                            IDC_CONNECT_SYNC};
  // Not connected.
  EXPECT_TRUE(is_control_enabled(*w, IDC_CONNECT));
  EXPECT_TRUE(is_control_enabled(*w, IDC_CONNECT_HOST));
  EXPECT_FALSE(is_control_enabled(*w, IDC_DISCONNECT));
  for (int id : seat_group) EXPECT_FALSE(is_control_enabled(*w, id)) << id;

  // Connecting: the address goes to the top of the history, in lower case
  // and only once.
  auto* hosts = dynamic_cast<owl::TComboBox*>(w->ChildWithId(IDC_CONNECT_HOST));
  for (const char* h : {"alpha", "beta", "host"}) hosts->AddString(h);
  hosts->SetText("Host");
  w->CmConnect();
  ASSERT_EQ(hosts->GetCount(), 3);
  EXPECT_EQ(hosts->GetString(0), "host");
  EXPECT_EQ(hosts->GetString(1), "alpha");
  EXPECT_EQ(hosts->GetString(2), "beta");
  EXPECT_EQ(get_client_state(), CLIENT_CONNECTING);
  EXPECT_FALSE(is_control_enabled(*w, IDC_CONNECT));
  EXPECT_FALSE(is_control_enabled(*w, IDC_CONNECT_HOST));
  EXPECT_TRUE(is_control_enabled(*w, IDC_DISCONNECT));
  for (int id : seat_group) EXPECT_FALSE(is_control_enabled(*w, id)) << id;
  // A second Connect does nothing.
  size_t sent_before = net_lines_sent.size();
  w->CmConnect();
  EXPECT_EQ(net_lines_sent.size(), sent_before);

  // Connected: the four seats are asked for; free seats open their buttons.
  net_lines_sent.clear();
  notify_net_windows(WM_NET_CONNECTED, 0, 0);
  EXPECT_EQ(get_client_state(), CLIENT_CONNECTED);
  ASSERT_EQ(net_lines_sent.size(), 4u);
  EXPECT_EQ(net_lines_sent[0], "\"request_player_info\" [north]\n");
  EXPECT_TRUE(is_control_enabled(*w, IDC_DISCONNECT));
  client_handle_line("\"set_player_info\" [North] [Nora] [Extern] [connected]\n");
  client_handle_line("\"set_player_info\" [East] [East] [Computer] [not_connected]\n");
  client_handle_line("\"set_player_info\" [South] [Sam] [Human] [local]\n");
  client_handle_line("\"set_player_info\" [West] [West] [Computer] [not_connected]\n");
  EXPECT_FALSE(is_control_enabled(*w, IDC_CONNECT_SEAT + NORTH));
  EXPECT_TRUE(is_control_enabled(*w, IDC_CONNECT_SEAT + EAST));
  EXPECT_FALSE(is_control_enabled(*w, IDC_CONNECT_SEAT + SOUTH));
  EXPECT_TRUE(is_control_enabled(*w, IDC_CONNECT_SEAT + WEST));
  EXPECT_TRUE(is_control_enabled(*w, IDC_CONNECT_JOIN));
  EXPECT_EQ(w->GetDlgItemText(IDC_CONNECT_NAME + NORTH), "Nora");
  EXPECT_EQ(w->GetDlgItemText(IDC_CONNECT_STATE + NORTH), "Extern");

  // Joining West: the group closes until the server answers; seated, the
  // Join button says so and Disconnect puts its text back.
  w->SendDlgItemMessage(IDC_CONNECT_SEAT + WEST, owl::BM_SETCHECK, BF_CHECKED);
  w->SetDlgItemText(IDC_CONNECT_PLAYER_NAME, "Wendy");
  net_lines_sent.clear();
  w->CmJoin();
  EXPECT_EQ(get_client_state(), CLIENT_JOINING);
  ASSERT_EQ(net_lines_sent.size(), 2u);
  EXPECT_EQ(net_lines_sent[0], "\"join_game\" [West] [Wendy]\n");
  EXPECT_EQ(net_lines_sent[1], "\"request_config\"\n");
  for (int id : seat_group) EXPECT_FALSE(is_control_enabled(*w, id)) << id;
  std::string join_text = w->GetDlgItemText(IDC_CONNECT_JOIN);
  client_handle_line("\"player_accepted\"\n");
  EXPECT_EQ(get_client_state(), CLIENT_SEATED);
  EXPECT_TRUE(is_control_enabled(*w, IDC_CONNECT_JOIN));
  EXPECT_EQ(w->GetDlgItemText(IDC_CONNECT_JOIN), get_text_by_id(330));
  save_screen_shot(*w, "net-connect-window.png");
  w->CmDisconnect();
  EXPECT_EQ(get_client_state(), CLIENT_NONE);
  EXPECT_EQ(w->GetDlgItemText(IDC_CONNECT_JOIN), join_text);
  // The seat is left, then the protocol's good-bye before the connection
  // closes.
  EXPECT_EQ(net_lines_sent[net_lines_sent.size() - 3], "\"leave_game\" [West]\n");
  EXPECT_EQ(net_lines_sent[net_lines_sent.size() - 2], "\"abort_connection\"\n");
  // Disconnect while not connected does nothing.
  size_t before = net_lines_sent.size();
  w->CmDisconnect();
  EXPECT_EQ(net_lines_sent.size(), before);
}

TEST_F(NetWindowsTest, ServerWindowShowsTheSeatsAndOpensOnce) {
  open_server_window(&parent);
  TServerCfg* w = get_server_window();
  ASSERT_NE(w, nullptr);
  open_server_window(&parent);
  EXPECT_EQ(get_server_window(), w);
  ASSERT_TRUE(owl::pump_until([&] { return w->IsWindowVisible(); }, 3000));
  // South (the human seat) is the local one.
  EXPECT_EQ(w->SendDlgItemMessage(IDC_SERVER_SEAT_FIRST + SOUTH, owl::BM_GETCHECK), (LRESULT)BF_CHECKED);
  EXPECT_EQ(w->GetDlgItemText(IDC_SERVER_STATE_FIRST + SOUTH), get_text_by_id(335));
  EXPECT_EQ(w->GetDlgItemText(IDC_SERVER_STATE_FIRST + WEST), get_text_by_id(319));
  EXPECT_FALSE(is_control_enabled(*w, IDC_SERVER_STOP));
  w->CmStart();
  EXPECT_TRUE(is_server_running());
  EXPECT_TRUE(is_control_enabled(*w, IDC_SERVER_STOP));
  EXPECT_FALSE(is_control_enabled(*w, IDC_SERVER_START));
  EXPECT_FALSE(is_control_enabled(*w, IDC_SERVER_SEAT_FIRST));
  server_handle_line("\"join_game\" [West] [Wendy]\n", 1);
  EXPECT_EQ(w->GetDlgItemText(IDC_SERVER_NAME_FIRST + WEST), "Wendy");
  EXPECT_EQ(w->GetDlgItemText(IDC_SERVER_STATE_FIRST + WEST), get_text_by_id(318));
  list_box_append(dynamic_cast<owl::TListBox*>(w->ChildWithId(IDC_NET_MESSAGES)), " server listening on port 1100");
  save_screen_shot(*w, "net-server-window.png");
  EXPECT_STREQ(server_state_text("lost"), "?");
  // The forced close stops the server without asking.
  EXPECT_TRUE(close_server_window(true));
  EXPECT_FALSE(is_server_running());
  EXPECT_FALSE(is_server_window_open());
}

TEST_F(NetWindowsTest, WaitBoxClosedByTheUserCancelsClosedByCodeDoesNot) {
  set_net_wait_cancel_handler([] { cancels++; });
  set_pref_flag(0, PF_VERBOSE_NETWORK_MESSAGES, true);
  open_net_wait_for_card(&parent, WEST);
  TNetWaitDlg* box = get_net_wait_box();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetText(), "waiting for the card of West");
  ASSERT_TRUE(owl::pump_until([&] { return box->IsWindowVisible(); }, 3000));
  save_screen_shot(*box, "net-wait-box.png");
  close_net_wait_dialog();
  EXPECT_FALSE(is_net_wait_box_open());

  // A Table Manager box: the user's Close cancels, the code's close not.
  TNetWaitDlg* tm = new TNetWaitDlg(&parent, 255, WAIT_TABLE_MANAGER);
  ASSERT_TRUE(tm->Create());
  tm->Destroy(1);
  EXPECT_EQ(cancels, 0);
  ASSERT_TRUE(tm->Create());
  tm->SendMessage(WM_COMMAND, IDCANCEL, 0);
  owl::pump_for(100);
  EXPECT_EQ(cancels, 1);
  EXPECT_FALSE(tm->IsWindow());
  delete tm;

  // Without the preference no box: the wait cursor instead.
  set_pref_flag(0, PF_VERBOSE_NETWORK_MESSAGES, false);
  open_net_wait_for_call(&parent, EAST);
  EXPECT_EQ(get_net_wait_box(), nullptr);
  EXPECT_TRUE(is_net_wait_cursor_on());
  close_net_wait_dialog();
  EXPECT_FALSE(is_net_wait_cursor_on());
  set_net_wait_cancel_handler(nullptr);
}

TEST_F(NetWindowsTest, ChatLinesGoOutAndComeInThroughTheChatWindow) {
  set_net_kind(1);
  show_chat_line(NORTH, "hello all");
  TChatWindow* chat = get_chat_window();
  ASSERT_NE(chat, nullptr);
  chat->GetEdit()->SetText("hi there");
  chat->CmSend();
  ASSERT_EQ(net_lines_sent.size(), 1u);
  // Without a seat the line goes out under "INV_NAME".
  EXPECT_EQ(net_lines_sent[0], "\"chat_msg\" [INV_NAME] [hi there]\n");
  EXPECT_EQ(chat->GetEdit()->GetText(), "");
  ASSERT_EQ(chat->GetList()->GetCount(), 2);
  EXPECT_EQ(chat->GetList()->GetString(0), std::string(get_player_name(NORTH, false)) + " \t: hello all");
  EXPECT_EQ(chat->GetList()->GetString(1), std::string(get_text_by_id(335)) + " \t: hi there");
}
