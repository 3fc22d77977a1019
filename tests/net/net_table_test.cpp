// Programs at one network table, each a process of its own with its own
// z-net module, on 127.0.0.1: a local server and clients that take seats.
// A chat line reaches every program through the server's relay, and four
// programs play a whole deal, computer players standing in at every seat.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "core/game_state.h"
#include "net/chat_window.h"
#include "net/line_protocol.h"
#include "net/local_server.h"
#include "net/module_link.h"
#include "net/net_client.h"
#include "net/net_events.h"
#include "net/net_game_steps.h"
#include "net/net_windows.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "tests/net/net_programs.h"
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

// Each program ends with 0 when it saw what it waited for.
int run_server(int port) {
  start_net_program(41);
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
  start_net_program(log_number);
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

// The main window's part: network calls, cards and next-deal requests go to
// the controller, and the steps that arrive from the network too.
struct GameWindow : ClientWindow {
  GameWindow() { route_game_events(*this); }
};

// North opens 1NT, everybody else passes; cards are the first legal ones.
void start_table_program(int log_number) {
  start_game_program(log_number);
  fake_choose_call = [](int) {
    if (get_last_call_index() < 0)
      add_call(1, NOTRUMP, 0);
    else
      add_call(0, CALL_PASS, 0);
  };
  fake_choose_card = default_card;
}

bool all_tricks_played() { return cards_played() == 52; }

int run_game_server(int port) {
  start_table_program(51);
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
    program_controller->command(CM_START_BIDDING);
    // After the auction the server's user starts the play.
    owl::pump_until(
        [] {
          program_port->step();
          return get_gstat() == GSTAT_LEAD_DUE;
        },
        WAIT_MS);
    program_controller->command(CM_NEXT_CARD);
    over = play_until_over(4 * WAIT_MS) && all_tricks_played() && get_declarer() == NORTH;
    owl::pump_for(1500);  // the last lines go out
  }
  owl::pump_until([] { return !server_has_remote_player(); }, WAIT_MS);
  stop_server();
  free_dde_connection();
  unregister_net_window(&window);
  return full ? (over ? 0 : 2) : 1;
}

int run_game_client(int port, int log_number, int seat) {
  start_table_program(log_number);
  set_used_tcp_port(port);
  GameWindow window;
  window.Create();
  register_net_window(&window);
  client_open();
  bool seated = connect_and_sit(seat, net_seat_word(seat));
  bool over = false;
  if (seated) {
    set_player_type(seat, KIND_COMPUTER, 'U');  // the computer stands in
    play_until_over(4 * WAIT_MS);
    over = all_tricks_played() && get_declarer() == NORTH;
    owl::pump_for(1500);
  }
  client_disconnect();
  owl::pump_for(500);
  free_dde_connection();
  unregister_net_window(&window);
  return seated ? (over ? 0 : 2) : 1;
}

int port_for_children = 0;

}  // namespace

class NetTable : public NetProgramsTest {
 protected:
  void SetUp() override {
    NetProgramsTest::SetUp();
    port_for_children = free_tcp_port();
  }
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
