// Programs at a table of the test Table Manager on 127.0.0.1, each a
// process of its own with its own z-net module: one program at South plays
// a whole board against the three seats of the Table Manager after its first
// team name was refused, two programs play North and South of the same
// table, and a human at East makes the opening lead against the Table
// Manager's 1NT. The Table Manager checks every line they send; the
// programs check the board they played and that they took the end of the
// connection.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/auction.h"
#include "core/card_table.h"
#include "core/game_state.h"
#include "core/match_table.h"
#include "core/score.h"
#include "core/tricks.h"
#include "core/window_hooks.h"
#include "net/module_link.h"
#include "net/net_events.h"
#include "net/net_game_steps.h"
#include "net/net_services.h"
#include "net/table_manager.h"
#include "platform/application.h"
#include "tests/net/fake_table_manager_server.h"
#include "tests/net/net_programs.h"

namespace {

const int WAIT_MS = 20000;

bool name_refused = false;

// The Table Manager window's part: the module's connection and the
// refusal; the game events go to the controller.
struct TableWindow : owl::TWindow {
  TableWindow() : owl::TWindow(nullptr, "table manager") {
    OnMessage(WM_NET_CONNECTED, [](WPARAM, LPARAM) -> LRESULT {
      bc_connected();
      return 1;
    });
    // As the window does when the Table Manager closes the connection.
    OnMessage(WM_NET_DISCONNECTED, [](WPARAM, LPARAM) -> LRESULT {
      bc_connection_closed();
      return 1;
    });
    OnMessage(WM_NET_CONNECT_FAILED, [](WPARAM, LPARAM) -> LRESULT { return 1; });
    OnMessage(WM_NET_NAME_REFUSED, [](WPARAM, LPARAM) -> LRESULT {
      name_refused = true;
      set_bc_state(BC_CONNECTED);
      return 1;
    });
    route_game_events(*this);
  }
};

// The program's own call: 1NT when nobody has bid yet, else pass.
int open_or_pass_call() {
  for (int i = 0; i <= get_last_call_index(); i++)
    if (get_call(i) >= 16) return CALL_PASS;
  return 1 * 16 + NOTRUMP;
}

// The human at the table: the call in the bidding box, the card laid in
// the play window (the game goes on from its seat as after a click).
struct Human {
  bool box_open = false;
  int first_card = 255;  // the human's first card
} human;

struct HumanPort : HeadlessPort {
  bool is_bidding_box_open() override { return human.box_open; }
  void open_bidding_box(int) override {
    human.box_open = true;
    posted.push_back(CM_BID_FROM_BOX);
  }
  void close_bidding_box() override { human.box_open = false; }
  int bidding_box_call(bool* non_standard) override {
    *non_standard = false;
    human.box_open = false;
    return open_or_pass_call();
  }
};

// The human's turn: the opening lead, the lead after a trick it won, or its
// card within a trick.
bool human_due(int own) {
  int card;
  if (cards_played() == 0) return get_declarer() <= 3 && next_seat(get_declarer()) == own;
  if (get_trick_position() == 3 && is_trick_complete()) return get_trick_winner(get_trick_number(), &card) == own;
  return get_seat_to_play() == own && get_current_trick_card(own) == 255;
}

void lay_human_card() {
  int own = get_net_own_seat();
  if ((get_gstat() != GSTAT_LEAD_DUE && get_gstat() != GSTAT_PLAY) || get_player_type(own) != KIND_HUMAN ||
      !human_due(own))
    return;
  advance_trick_turn(true);  // as a click in the play window does
  if (get_seat_to_play() != own || get_current_trick_card(own) != 255) return;
  int card = pick_default_card(own);
  if (!play_card(card, true)) return;
  if (human.first_card == 255) human.first_card = card;
  call_do_follow_play(card);
}

// One session: connect, join at the seat, play the board and take the end
// of the connection. 0 when all went well; 1 no connection, 2 not seated,
// 3 the board not played, 4 no score, 5 the disconnect not taken, 6 the
// human on lead did not lead.
int run_session(int tm_port, int seat, bool refused_first, int declarer, bool as_human) {
  name_refused = false;
  set_used_tcp_port(tm_port);
  bc_connect("127.0.0.1");
  if (!owl::pump_until([] { return get_bc_state() == BC_CONNECTED; }, WAIT_MS)) return 1;
  if (refused_first) {
    bc_send_connecting("Refused", seat, true, false);
    if (!owl::pump_until([] { return name_refused; }, WAIT_MS)) return 2;
  }
  bc_send_connecting("Ours", seat, !as_human, false);
  if (!owl::pump_until([seat] { return get_net_own_seat() == seat; }, WAIT_MS)) return 2;
  // A board of an earlier session may still stand until this one is dealt.
  bool dealt = false;
  bool over = owl::pump_until(
      [&dealt] {
        lay_human_card();
        program_port->step();
        if (get_gstat() != GSTAT_OVER) dealt = true;
        return dealt && get_gstat() == GSTAT_OVER;
      },
      4 * WAIT_MS);
  if (!over || cards_played() != 52 || get_declarer() != declarer || get_contract_level() != 1) return 3;
  if (is_rubber_table_empty() && is_match_table_empty()) return 4;
  if (!owl::pump_until([] { return get_bc_state() == BC_NOT_CONNECTED; }, WAIT_MS)) return 5;
  if (as_human && next_seat(declarer) == seat &&
      (human.first_card == 255 || get_trick_record(0)->card[seat] != human.first_card ||
       get_trick_record(0)->leader != seat))
    return 6;
  return 0;
}

struct Session {
  int tm_port;
  int seat;
  int declarer;
  bool refused_first = false;
  bool as_human = false;
};

// A program that plays its sessions one after the other with one Table
// Manager window open; the exit code is the first failing session's.
int run_program(int log_number, std::initializer_list<Session> sessions) {
  start_net_program(log_number);
  bool as_human = false;
  for (const Session& s : sessions) as_human = as_human || s.as_human;
  program_port = as_human ? new HumanPort : new HeadlessPort;
  program_controller = new GameController(*program_port);
  program_port->controller = program_controller;
  net_game_hooks.start_bidding = [](const char* calls) { program_controller->NetStartBidding(calls); };
  fake_choose_call = [](int) {
    int call = open_or_pass_call();
    add_call(call >> 4, call & 15, 0);
  };
  fake_choose_card = default_card;
  // The play window's card laying, as the program connects it.
  window_hooks.call_do_follow_play = [](int card) {
    net_send_card(get_card_owner(card), card);
    program_controller->DoFollowPlay(get_card_owner(card), true);
  };
  TableWindow window;
  window.Create();
  register_net_window(&window);
  bc_reset();
  int code = 0;
  for (const Session& s : sessions)
    if (!code) code = run_session(s.tm_port, s.seat, s.refused_first, s.declarer, s.as_human);
  free_dde_connection();
  unregister_net_window(&window);
  return code;
}

std::string transcript(const FakeTableManager& tm) {
  std::string out;
  for (const std::string& l : tm.received()) out += l + "\n";
  return out;
}

}  // namespace

class TableManagerTable : public NetProgramsTest {
 protected:
  void SetUp() override {
    NetProgramsTest::SetUp();
    unsetenv("BCTMVERSION");
  }
};

TEST_F(TableManagerTable, OneProgramAtSouthPlaysABoardAfterARefusedName) {
  FakeTableManager tm({SOUTH});
  tm.refuse_team("Refused");
  int tm_port = tm.port();
  pid_t south = fork_program([tm_port] { return run_program(61, {{tm_port, SOUTH, SOUTH, true}}); });
  std::string failure = tm.Run(60000);
  EXPECT_EQ(failure, "") << transcript(tm);
  EXPECT_EQ(tm.declarer(), SOUTH);
  EXPECT_EQ(tm.cards_played(), 52);
  EXPECT_EQ(exit_code(south, 60000), 0);
}

TEST_F(TableManagerTable, TwoProgramsPlayNorthAndSouthOfOneTable) {
  FakeTableManager tm({NORTH, SOUTH});
  int tm_port = tm.port();
  pid_t north = fork_program([tm_port] { return run_program(62, {{tm_port, NORTH, NORTH}}); });
  pid_t south = fork_program([tm_port] { return run_program(63, {{tm_port, SOUTH, NORTH}}); });
  std::string failure = tm.Run(60000);
  EXPECT_EQ(failure, "") << transcript(tm);
  EXPECT_EQ(tm.declarer(), NORTH);
  EXPECT_EQ(tm.cards_played(), 52);
  EXPECT_EQ(exit_code(north, 60000), 0) << "north";
  EXPECT_EQ(exit_code(south, 60000), 0) << "south";
}

// The human's opening lead goes out, then "East ready for dummy"; dummy's
// cards come back and the play goes on with them.
TEST_F(TableManagerTable, HumanAtEastLeadsAndGetsDummysCards) {
  FakeTableManager tm({EAST});
  tm.open_with(NORTH);
  int tm_port = tm.port();
  pid_t east = fork_program([tm_port] { return run_program(64, {{tm_port, EAST, NORTH, false, true}}); });
  std::string failure = tm.Run(60000);
  EXPECT_EQ(failure, "") << transcript(tm);
  EXPECT_EQ(tm.declarer(), NORTH);
  EXPECT_EQ(tm.cards_played(), 52);
  EXPECT_EQ(exit_code(east, 60000), 0);
}

// One program is South at a first table (a human, dummy of North's 1NT),
// whose Table Manager closes the connection, then East at a second, whose
// Table Manager says "disconnect": at East it calls and plays only for East
// (and its dummy West), not for South as well, and the second session, like
// the first, holds no line outside the protocol.
TEST_F(TableManagerTable, SecondSessionAtAnotherSeatPlaysOnlyItsOwnSeat) {
  FakeTableManager first({SOUTH});
  first.open_with(NORTH);
  FakeTableManager second({EAST});
  second.end_with_disconnect_line();
  int first_port = first.port(), second_port = second.port();
  pid_t program = fork_program([first_port, second_port] {
    return run_program(65, {{first_port, SOUTH, NORTH, false, true}, {second_port, EAST, EAST}});
  });
  std::string failure = first.Run(60000);
  EXPECT_EQ(failure, "") << transcript(first);
  EXPECT_EQ(first.cards_played(), 52);
  failure = second.Run(60000);
  EXPECT_EQ(failure, "") << transcript(second);
  EXPECT_EQ(second.declarer(), EAST);
  EXPECT_EQ(second.cards_played(), 52);
  EXPECT_EQ(exit_code(program, 60000), 0);
}

