// Programs at a table of the test Table Manager on 127.0.0.1, each a
// process of its own with its own z-net module: one program at South plays
// a whole board against the three seats of the Table Manager after its first
// team name was refused, and two programs play North and South of the same
// table. The Table Manager checks every line they send; the programs check
// the board they played and that they took the end of the connection.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <string>

#include "app/game_controller.h"
#include "core/auction.h"
#include "core/game_state.h"
#include "core/match_table.h"
#include "core/score.h"
#include "core/tricks.h"
#include "files/game_log.h"
#include "net/config_services.h"
#include "net/line_protocol.h"
#include "net/module_link.h"
#include "net/net_client.h"
#include "net/net_events.h"
#include "net/net_game_steps.h"
#include "net/table_manager.h"
#include "platform/application.h"
#include "tests/core/game/game_fixture.h"
#include "tests/net/fake_table_manager_server.h"

namespace {

const int WAIT_MS = 20000;

// A program without a screen: posted commands in order, timers when
// nothing waits.
struct TablePort : ControllerPort {
  GameController* controller = nullptr;
  std::deque<int> posted;
  std::map<int, int> timers;
  void post_command(int id) override { posted.push_back(id); }
  void send_command(int id) override { controller->command(id); }
  void post_frame_command(int) override {}
  void set_timer(int id, int ms) override { timers[id] = ms; }
  void kill_timer(int id) override { timers.erase(id); }
  void pause(long) override {}
  void wait_cursor(bool) override {}
  void show_turn_mark(int, int) override {}
  void draw_new_bid(int) override {}
  void update_result_text() override {}
  void make_control_line(const char*, bool) override {}
  void invalidate_play_window() override {}
  void begin_play_display() override { set_gstat(GSTAT_PLAY); }
  void clear_review_flag() override {}
  bool is_bidding_box_open() override { return false; }
  void open_bidding_box(int) override {}
  void close_bidding_box() override {}
  int bidding_box_call(bool* non_standard) override {
    *non_standard = false;
    return 255;
  }
  void message(int) override {}
  void step() {
    if (!posted.empty()) {
      int id = posted.front();
      posted.pop_front();
      controller->command(id);
    } else if (!timers.empty()) {
      controller->timer(timers.begin()->first);
    }
  }
};

TablePort* port = nullptr;
GameController* controller = nullptr;
bool name_refused = false;

// The Table Manager window's part: the module's connection and the
// refusal; the game events go to the controller.
struct TableWindow : owl::TWindow {
  TableWindow() : owl::TWindow(nullptr, "table manager") {
    OnMessage(WM_NET_CONNECTED, [](WPARAM, LPARAM) -> LRESULT {
      bc_connected();
      return 1;
    });
    OnMessage(WM_NET_DISCONNECTED, [](WPARAM, LPARAM) -> LRESULT {
      set_bc_state(BC_NOT_CONNECTED);
      set_net_session(0);
      return 1;
    });
    OnMessage(WM_NET_CONNECT_FAILED, [](WPARAM, LPARAM) -> LRESULT { return 1; });
    OnMessage(WM_NET_NAME_REFUSED, [](WPARAM, LPARAM) -> LRESULT {
      name_refused = true;
      set_bc_state(BC_CONNECTED);
      return 1;
    });
    for (int n = NET_CALL; n <= NET_NEXT_DEAL; n++)
      OnMessage(WM_USER + n, [n](WPARAM wp, LPARAM lp) { return (LRESULT)controller->net_message(n, (long)wp, (long)lp); });
  }
};

// The program's own call: 1NT when nobody has bid yet, else pass.
void open_or_pass(int) {
  bool opened = false;
  for (int i = 0; i <= get_last_call_index(); i++) opened = opened || get_call(i) >= 16;
  if (opened)
    add_call(0, CALL_PASS, 0);
  else
    add_call(1, NOTRUMP, 0);
}

int cards_played() {
  int played = 0;
  for (int t = 0; t < 13; t++)
    if (const TrickRecord* r = get_trick_record(t))
      for (int s = 0; s < 4; s++) played += r->card[s] != 255;
  return played;
}

// Exit codes: 0 the board was played and the end of the connection taken;
// 1 no connection, 2 not seated, 3 the board not played, 4 no score, 5 the
// disconnect not taken.
int run_program(int tm_port, int log_number, int seat, bool refused_first, int declarer) {
  owl::platform_init_for_tests();
  set_log_number(log_number);
  set_net_module_program(std::string(ZB_ROOT_PATH) + "/z-net");
  install_line_protocol();
  port = new TablePort;
  controller = new GameController(*port);
  port->controller = controller;
  net_game_hooks.start_bidding = [](const char* calls) { controller->NetStartBidding(calls); };
  fake_choose_call = open_or_pass;
  fake_choose_card = default_card;
  TableWindow window;
  window.Create();
  register_net_window(&window);
  bc_reset();
  set_used_tcp_port(tm_port);
  bc_connect("127.0.0.1");
  if (!owl::pump_until([] { return get_bc_state() == BC_CONNECTED; }, WAIT_MS)) return 1;
  if (refused_first) {
    bc_send_connecting("Refused", seat, true, false);
    if (!owl::pump_until([] { return name_refused; }, WAIT_MS)) return 2;
  }
  bc_send_connecting("Ours", seat, true, false);
  if (!owl::pump_until([] { return get_net_own_seat() != 255; }, WAIT_MS)) return 2;
  bool over = owl::pump_until(
      [] {
        port->step();
        return get_gstat() == GSTAT_OVER;
      },
      4 * WAIT_MS);
  int code = 0;
  if (!over || cards_played() != 52 || get_declarer() != declarer || get_contract_level() != 1)
    code = 3;
  else if (is_rubber_table_empty() && is_match_table_empty())
    code = 4;
  else if (!owl::pump_until([] { return get_bc_state() == BC_NOT_CONNECTED; }, WAIT_MS))
    code = 5;
  free_dde_connection();
  unregister_net_window(&window);
  return code;
}

pid_t fork_program(const std::function<int()>& run) {
  pid_t pid = fork();
  if (pid == 0) _exit(run());
  return pid;
}

int exit_code(pid_t pid, int ms) {
  for (int waited = 0; waited < ms; waited += 50) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
    usleep(50000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return 98;
}

std::string transcript(const FakeTableManager& tm) {
  std::string out;
  for (const std::string& l : tm.received()) out += l + "\n";
  return out;
}

}  // namespace

class TableManagerTable : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    char dir[] = "/tmp/znet-tm-XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    runtime_dir = dir;
    setenv("XDG_RUNTIME_DIR", dir, 1);
    unsetenv("BCTMVERSION");
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(runtime_dir, ignored);
    GameTest::TearDown();
  }
  std::string runtime_dir;
};

TEST_F(TableManagerTable, OneProgramAtSouthPlaysABoardAfterARefusedName) {
  FakeTableManager tm({SOUTH});
  tm.refuse_team("Refused");
  int tm_port = tm.port();
  pid_t south = fork_program([tm_port] { return run_program(tm_port, 61, SOUTH, true, SOUTH); });
  std::string failure = tm.Run(60000);
  EXPECT_EQ(failure, "") << transcript(tm);
  EXPECT_EQ(tm.declarer(), SOUTH);
  EXPECT_EQ(tm.cards_played(), 52);
  EXPECT_EQ(exit_code(south, 60000), 0);
}

TEST_F(TableManagerTable, TwoProgramsPlayNorthAndSouthOfOneTable) {
  FakeTableManager tm({NORTH, SOUTH});
  int tm_port = tm.port();
  pid_t north = fork_program([tm_port] { return run_program(tm_port, 62, NORTH, false, NORTH); });
  pid_t south = fork_program([tm_port] { return run_program(tm_port, 63, SOUTH, false, NORTH); });
  std::string failure = tm.Run(60000);
  EXPECT_EQ(failure, "") << transcript(tm);
  EXPECT_EQ(tm.declarer(), NORTH);
  EXPECT_EQ(tm.cards_played(), 52);
  EXPECT_EQ(exit_code(north, 60000), 0) << "north";
  EXPECT_EQ(exit_code(south, 60000), 0) << "south";
}
