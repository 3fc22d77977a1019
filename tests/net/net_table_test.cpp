// Programs at one network table, each a process of its own with its own
// z-net module, on 127.0.0.1: a local server and clients that take seats.
// A chat line reaches every program through the server's relay, and four
// programs play a whole deal, computer players standing in at every seat.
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
#include "core/game_state.h"
#include "core/tricks.h"
#include "files/game_log.h"
#include "net/chat_window.h"
#include "net/config_services.h"
#include "net/line_protocol.h"
#include "net/local_server.h"
#include "net/module_link.h"
#include "net/net_client.h"
#include "net/net_events.h"
#include "net/net_game_steps.h"
#include "net/net_windows.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "tests/core/game/game_fixture.h"
#include "tests/netmodule/loopback_port.h"

namespace {

const int WAIT_MS = 15000;

// The connect window's part in a client: the module's connection.
struct ClientWindow : owl::TWindow {
  ClientWindow() : owl::TWindow(nullptr, "client") {
    OnMessage(WM_NET_CONNECTED, [](WPARAM, LPARAM) -> LRESULT {
      client_connected();
      return 1;
    });
    for (UINT m : {WM_NET_CONNECT_FAILED, WM_NET_DISCONNECTED, WM_NET_PLAYER_INFO, WM_NET_PLAYER_ACCEPTED,
                   WM_NET_PLAYER_REFUSED, WM_NET_SERVER_STOPPED})
      OnMessage(m, [](WPARAM, LPARAM) -> LRESULT { return 1; });
  }
};

bool chat_shows(const char* text) {
  TChatWindow* chat = get_chat_window();
  if (!chat) return false;
  for (int i = 0; i < chat->GetList()->GetCount(); i++)
    if (chat->GetList()->GetString(i).find(text) != std::string::npos) return true;
  return false;
}

void start_program(int log_number) {
  owl::platform_init_for_tests();
  set_log_number(log_number);
  set_net_module_program(std::string(ZB_ROOT_PATH) + "/z-net");
  install_line_protocol();
}

// Each program ends with 0 when it saw what it waited for.
int run_server(int port) {
  start_program(41);
  set_used_tcp_port(port);
  for (int s = 0; s < 4; s++) set_player_type(s, s == 2 ? KIND_HUMAN : KIND_COMPUTER, 'P');
  server_init_seats();
  start_server(0, 2);
  bool seated = owl::pump_until([] { return server_get_player_status(3) == 2 && server_get_player_status(0) == 2; },
                                WAIT_MS);
  bool chat = seated && owl::pump_until([] { return chat_shows("hello table"); }, WAIT_MS);
  // The clients leave before the server stops.
  owl::pump_until([] { return server_get_player_status(3) == 1 && server_get_player_status(0) == 1; }, WAIT_MS);
  stop_server();
  free_dde_connection();
  return seated && chat ? 0 : 1;
}

// Connects to the server on 127.0.0.1 and takes the seat; the server may
// still be starting, so it tries again until it answers.
bool connect_and_sit(int seat, const char* name) {
  for (int attempt = 0; attempt < 10; attempt++) {
    client_connect(0, "127.0.0.1");
    if (!owl::pump_until([] { return get_client_state() == CLIENT_CONNECTED; }, 3000)) {
      client_disconnect();
      continue;
    }
    client_join_game(seat, name);
    if (owl::pump_until([] { return get_client_state() == CLIENT_SEATED; }, WAIT_MS)) return true;
  }
  return false;
}

int run_client(int port, int log_number, int seat, const char* name, bool chats) {
  start_program(log_number);
  set_used_tcp_port(port);
  ClientWindow window;
  window.Create();
  register_net_window(&window);
  client_open();
  bool seated = connect_and_sit(seat, name);
  bool chat = false;
  if (seated) {
    if (chats) {
      owl::pump_for(1500);  // the other client takes its seat
      send_net_command("chat_msg", {net_seat_word_lower(seat).c_str(), "hello table"});
      chat = true;
      owl::pump_for(1500);
    } else {
      chat = owl::pump_until([] { return chat_shows("hello table"); }, WAIT_MS);
    }
  }
  client_disconnect();
  owl::pump_for(500);
  free_dde_connection();
  unregister_net_window(&window);
  return seated && chat ? 0 : 1;
}

// The game controller of a program without a screen: posted commands in
// order, timers when nothing waits.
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

TablePort* table_port = nullptr;
GameController* table_controller = nullptr;

// The main window's part: network calls, cards and next-deal requests go to
// the controller, and the steps that arrive from the network too.
struct GameWindow : ClientWindow {
  GameWindow() {
    for (int n = NET_CALL; n <= NET_NEXT_DEAL; n++)
      OnMessage(WM_USER + n, [n](WPARAM wp, LPARAM lp) { return (LRESULT)table_controller->net_message(n, (long)wp, (long)lp); });
  }
};

void start_game_program(int log_number) {
  start_program(log_number);
  table_port = new TablePort;
  table_controller = new GameController(*table_port);
  table_port->controller = table_controller;
  net_game_hooks.start_bidding = [](const char* calls) { table_controller->NetStartBidding(calls); };
  net_game_hooks.begin_play = [] { table_controller->NetBeginPlay(); };
  net_game_hooks.undo_card = [](int trick) { table_controller->NetUndoCard(trick); };
  net_game_hooks.next_card = [] { table_controller->NetNextCard(); };
  net_game_hooks.claim = [](int tricks) { table_controller->NetClaim(tricks); };
  // North opens 1NT, everybody else passes; cards are the first legal ones.
  fake_choose_call = [](int) {
    if (get_last_call_index() < 0)
      add_call(1, NOTRUMP, 0);
    else
      add_call(0, CALL_PASS, 0);
  };
  fake_choose_card = default_card;
}

// Plays until the deal is over (true) or the time is up.
bool play_to_the_end() {
  return owl::pump_until(
      [] {
        table_port->step();
        return get_gstat() == GSTAT_OVER;
      },
      4 * WAIT_MS);
}

bool all_tricks_played() {
  int played = 0;
  for (int t = 0; t < 13; t++)
    if (const TrickRecord* r = get_trick_record(t))
      for (int s = 0; s < 4; s++) played += r->card[s] != 255;
  return played == 52;
}

int run_game_server(int port) {
  start_game_program(51);
  set_used_tcp_port(port);
  GameWindow window;
  window.Create();
  register_net_window(&window);
  start_server(0, SOUTH);
  set_player_type(SOUTH, KIND_COMPUTER, 'U');  // the computer stands in
  bool full = owl::pump_until(
      [] { return server_get_player_status(WEST) == 2 && server_get_player_status(NORTH) == 2 && server_get_player_status(EAST) == 2; },
      3 * WAIT_MS);
  owl::pump_for(500);
  bool over = false;
  if (full) {
    net_send_new_deal();
    table_controller->command(CM_START_BIDDING);
    // After the auction the server's user starts the play.
    owl::pump_until(
        [] {
          table_port->step();
          return get_gstat() == GSTAT_LEAD_DUE;
        },
        WAIT_MS);
    table_controller->command(CM_NEXT_CARD);
    over = play_to_the_end() && all_tricks_played() && get_declarer() == NORTH;
    owl::pump_for(1500);  // the last lines go out
  }
  owl::pump_until([] { return !server_has_remote_player(); }, WAIT_MS);
  stop_server();
  free_dde_connection();
  unregister_net_window(&window);
  return full ? (over ? 0 : 2) : 1;
}

int run_game_client(int port, int log_number, int seat) {
  start_game_program(log_number);
  set_used_tcp_port(port);
  GameWindow window;
  window.Create();
  register_net_window(&window);
  client_open();
  bool seated = connect_and_sit(seat, net_seat_word(seat));
  bool over = false;
  if (seated) {
    set_player_type(seat, KIND_COMPUTER, 'U');  // the computer stands in
    play_to_the_end();
    over = all_tricks_played() && get_declarer() == NORTH;
    owl::pump_for(1500);
  }
  client_disconnect();
  owl::pump_for(500);
  free_dde_connection();
  unregister_net_window(&window);
  return seated ? (over ? 0 : 2) : 1;
}

// Forks a program; its exit code tells.
pid_t fork_program(int (*run)()) {
  pid_t pid = fork();
  if (pid == 0) _exit(run());
  return pid;
}

int port_for_children = 0;

// Waits for the process at most the time; kills it when it overruns.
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

}  // namespace

class NetTable : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    char dir[] = "/tmp/znet-table-XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    runtime_dir = dir;
    setenv("XDG_RUNTIME_DIR", dir, 1);
    port_for_children = free_tcp_port();
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(runtime_dir, ignored);
    GameTest::TearDown();
  }
  std::string runtime_dir;
};

TEST_F(NetTable, ClientsTakeSeatsAndChatLinesReachEveryProgram) {
  pid_t server = fork_program([] { return run_server(port_for_children); });
  usleep(300000);
  pid_t west = fork_program([] { return run_client(port_for_children, 42, 3, "Wendy", true); });
  pid_t north = fork_program([] { return run_client(port_for_children, 43, 0, "Nora", false); });
  EXPECT_EQ(exit_code(west, 45000), 0) << "west";
  EXPECT_EQ(exit_code(north, 45000), 0) << "north";
  EXPECT_EQ(exit_code(server, 80000), 0) << "server";
}

TEST_F(NetTable, FourProgramsPlayAWholeDeal) {
  pid_t server = fork_program([] { return run_game_server(port_for_children); });
  usleep(300000);
  pid_t clients[3] = {fork_program([] { return run_game_client(port_for_children, 52, WEST); }),
                      fork_program([] { return run_game_client(port_for_children, 53, NORTH); }),
                      fork_program([] { return run_game_client(port_for_children, 54, EAST); })};
  const char* names[3] = {"west", "north", "east"};
  for (int i = 0; i < 3; i++) EXPECT_EQ(exit_code(clients[i], 80000), 0) << names[i];
  EXPECT_EQ(exit_code(server, 80000), 0) << "server";
}
