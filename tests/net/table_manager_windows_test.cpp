// The Table Manager window and the online partner window on the screen:
// their controls by the state of the link or of the search, and pictures of
// both (below the build folder).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/config_record.h"
#include "net/net_services.h"
#include "net/online_states.h"
#include "net/online_window.h"
#include "net/table_manager.h"
#include "net/table_manager_window.h"
#include "platform/controls.h"
#include "platform/system.h"
#include "tests/net/net_window_fixture.h"
#include "winkit/message_box.h"

namespace {

std::vector<int> boxes;
// Answers each message box with Yes at once; a real box would wait for a click that never comes in
// a test.
int answer_box(const char*, const char*, UINT) { return IDYES; }

class TableManagerWindowsTest : public NetWindowTest {
 protected:
  void SetUp() override {
    network_hooks = network_play_hooks();
    SetUpWindows({"LIB/ENG/D43.xrc", "LIB/ENG/D44.xrc"});
    set_message_box_hook(answer_box);
  }
  // Runs also after a test that stopped at a failed ASSERT with its window still open. The windows
  // are closed while the hook is in place, so that a question asked on closing still gets its
  // answer.
  void TearDown() override {
    close_bc_connect_window(true);
    close_online_window(true);
    set_message_box_hook(nullptr);
    NetWindowTest::TearDown();
  }
};

}  // namespace

TEST_F(TableManagerWindowsTest, TableManagerWindowFollowsTheLink) {
  open_bc_connect_window(&parent);
  TBCBConnectDlg* w = get_bc_connect_window();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(owl::pump_until([&] { return w->IsWindowVisible(); }, 3000));
  EXPECT_EQ(get_net_kind(), 2);
  EXPECT_EQ(w->GetDlgItemText(IDC_BC_PORT), "2000");  // the module's default port is not the Table Manager's
  EXPECT_EQ(w->GetDlgItemText(IDC_BC_TEAM), "Zentor");
  EXPECT_EQ(w->SendDlgItemMessage(IDC_BC_AS_COMPUTER, owl::BM_GETCHECK), BF_CHECKED);
  // The order of these ids is the order of the columns in Row::on; a control added here needs a
  // column in each row below.
  const int link_ids[] = {IDC_BC_TEAM, IDC_BC_SEAT, IDC_BC_JOIN, IDC_BC_HOST, IDC_BC_CONNECT, IDC_BC_DISCONNECT};
  struct Row {
    // Serves only to label a failure; the state of the link itself is checked separately with
    // get_bc_state().
    int state;
    bool on[6];
  };
  auto expect_row = [&](const Row& r) {
    for (int i = 0; i < 6; i++) EXPECT_EQ(is_control_enabled(*w, link_ids[i]), r.on[i]) << "state " << r.state << " id " << link_ids[i];
  };
  expect_row({0, {false, false, false, true, true, false}});
  // Called directly, past the disabled button, so the handler itself has to see that there is no
  // connection and send nothing.
  w->CmJoin();  // nothing before the connection
  EXPECT_TRUE(net_lines_sent.empty());

  auto* hosts = dynamic_cast<owl::TComboBox*>(w->ChildWithId(IDC_BC_HOST));
  hosts->SetText("TM.Example");
  w->CmConnect();
  EXPECT_EQ(get_bc_state(), BC_CONNECTING);
  // The host name goes to the module in lower case, as the only line so far.
  EXPECT_EQ(net_lines_sent, std::vector<std::string>{"tm.example"});
  // While connecting, a second connect is blocked but Disconnect is open, so the user can give up
  // the attempt.
  expect_row({1, {false, true, false, true, false, true}});

  // The test plays the network module's part: it raises the events that a real connection would
  // cause, and the window moves the link state in answer.
  notify_net_windows(WM_NET_CONNECTED, 0, 0);
  EXPECT_EQ(get_bc_state(), BC_CONNECTED);
  expect_row({2, {true, true, true, false, false, true}});
  auto* seats = dynamic_cast<owl::TComboBox*>(w->ChildWithId(IDC_BC_SEAT));
  ASSERT_EQ(seats->GetCount(), 4);
  // The list starts with North and goes clockwise, so index 2 is South, as the join line below
  // confirms.
  seats->SetSelIndex(2);
  save_screen_shot(*w, "table-manager-window.png");
  w->CmJoin();
  EXPECT_EQ(net_lines_sent.back(), "Connecting \"Zentor\" as South using protocol version 18\r\n");
  expect_row({3, {false, true, false, false, false, true}});

  // The name refused: back to joining.
  notify_net_windows(WM_NET_NAME_REFUSED, 0, 0);
  EXPECT_EQ(get_bc_state(), BC_CONNECTED);
  // The connection lost: the not-connected pattern again.
  notify_net_windows(WM_NET_DISCONNECTED, 0, 0);
  EXPECT_EQ(get_bc_state(), BC_NOT_CONNECTED);
  expect_row({0, {false, false, false, true, true, false}});

  // The link is already down here, so the window closes without being forced. The net kind goes
  // from 2, set while the window was open, back to 0.
  EXPECT_TRUE(close_bc_connect_window(false));
  EXPECT_FALSE(is_bc_connect_window_open());
  EXPECT_EQ(get_net_kind(), 0);
}

TEST_F(TableManagerWindowsTest, OnlinePartnerWindowShowsTheSearch) {
  // Written before the window opens, because the name line checked below is made from these two
  // fields.
  snprintf(edit_config().exchange.fullname, sizeof edit_config().exchange.fullname, "Ann Example");
  snprintf(edit_config().exchange.shortname, sizeof edit_config().exchange.shortname, "ann");
  open_online_window(&parent);
  TOnlineConnectDlg* w = get_online_window();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(owl::pump_until([&] { return w->IsWindowVisible(); }, 3000));
  EXPECT_EQ(online_machine().state, ONLINE_IDLE);
  EXPECT_EQ(w->GetDlgItemText(IDC_ONLINE_NAME_LINE), "Ann Example   (ann)");
  EXPECT_TRUE(is_control_enabled(*w, IDC_ONLINE_LIST));
  EXPECT_FALSE(is_control_enabled(*w, IDC_ONLINE_DISCONNECT));

  // A player who chose this user.
  OnlineMachine m = online_machine();
  // m is a copy. A change reaches the program only through set_online_machine(), and the controls
  // only through the Refresh() after it; both are needed at each step below.
  m.state = ONLINE_ASKED;
  m.list = {PartnerEntry{"Eve Smith", "eve", "S"}};
  m.list_selection = 0;
  set_online_machine(m);
  w->Refresh();
  EXPECT_TRUE(is_control_enabled(*w, IDC_ONLINE_ACCEPT));
  EXPECT_TRUE(is_control_enabled(*w, IDC_ONLINE_REJECT));
  EXPECT_FALSE(is_control_enabled(*w, IDC_ONLINE_LIST));
  save_screen_shot(*w, "online-partner-window.png");

  // Waiting for a call shows the call and the counter.
  m.state = ONLINE_NEXT_BID;
  m.bid_number = 3;
  m.tries = 2;
  m.interval = 3000;
  m.total = 5000;
  set_online_machine(m);
  w->Refresh();
  // The counter shows the tries, then interval and total in seconds: 2, 3000 ms and 5000 ms become
  // "#2 s3 t5".
  EXPECT_NE(w->StatusText().find("... waiting for the 3. bid ... (#2 s3 t5)"), std::string::npos) << w->StatusText();
  EXPECT_TRUE(is_control_enabled(*w, IDC_ONLINE_DISCONNECT));

  std::string name, short_name;
  split_online_list_line(online_list_line("Eve Smith", "eve"), &name, &short_name);
  EXPECT_EQ(name, "Eve Smith");
  EXPECT_EQ(short_name, "eve");
  // Without the separator the whole line is the name. The short name must be emptied, as the
  // variable still holds "eve" from the call before.
  split_online_list_line("Eve Smith", &name, &short_name);
  EXPECT_EQ(name, "Eve Smith");
  EXPECT_EQ(short_name, "");

  // Closing while connected asks, then leaves the partnership.
  m.state = ONLINE_IDLE;
  set_online_machine(m);
  // The argument false means not forced, so the question may come; the hook answers Yes and the
  // machine ends without an account.
  EXPECT_TRUE(close_online_window(false));
  EXPECT_EQ(online_machine().state, ONLINE_NO_ACCOUNT);
}
