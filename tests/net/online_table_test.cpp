// Two programs become online partners through the loopback web server and
// play two deals in a row there, each a process of its own: both list
// themselves, Bob chooses Ann, Ann accepts and deals as South (her computer
// plays East and West), Bob plays North. The calls and all 52 cards of each
// deal travel as the partners' writes and polls; after the first deal Bob's
// program waits for the next one by itself. Timer 4 runs on an injected
// clock ten times faster than the program's.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/auction.h"
#include "core/game_state.h"
#include "core/match_table.h"
#include "core/score.h"
#include "net/net_events.h"
#include "net/net_game_steps.h"
#include "net/net_services.h"
#include "net/online_search.h"
#include "net/online_states.h"
#include "net/web_request.h"
#include "platform/application.h"
#include "tests/net/net_programs.h"
#include "tests/net/web_test_server.h"

namespace {

const int WAIT_MS = 30000;
const int CLOCK_SCALE = 10;

long now_ms() {
  return (long)std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Timer 4 on the injected clock.
long timer_due = -1;
void tick_when_due() {
  if (timer_due >= 0 && now_ms() >= timer_due) {
    timer_due = -1;
    online_note_timer();
  }
}

struct GameWindow : owl::TWindow {
  GameWindow() : owl::TWindow(nullptr, "main") { route_game_events(*this); }
};

// South opens 1NT, every other call is a pass.
void south_opens(int seat) {
  bool opened = false;
  for (int i = 0; i <= get_last_call_index(); i++) opened = opened || get_call(i) >= 16;
  if (seat == SOUTH && !opened)
    add_call(1, NOTRUMP, 0);
  else
    add_call(0, CALL_PASS, 0);
}

bool listed(const char* name) {
  for (const PartnerEntry& e : online_machine().list)
    if (e.name == name) return true;
  return false;
}

const int DEALS = 2;

// Plays the current deal to its end; Ann, the dealing side, starts it.
bool play_deal(bool deals) {
  if (deals) {
    program_controller->command(CM_START_BIDDING);
    owl::pump_until(
        [] {
          tick_when_due();
          program_port->step();
          return get_gstat() == GSTAT_LEAD_DUE;
        },
        WAIT_MS);
    program_controller->command(CM_NEXT_CARD);
  }
  return owl::pump_until(
      [] {
        tick_when_due();
        program_port->step();
        return get_gstat() == GSTAT_OVER;
      },
      3 * WAIT_MS);
}

bool deal_played() { return cards_played() == 52 && get_declarer() == SOUTH && get_contract_level() == 1; }

// Exit codes: 0 both deals were played to the score; 1 the partner not
// found, 2 no partnership, 3 the first deal not played, 4 no score, 5 the
// second deal not played, 6 North's side not waiting for the next deal.
int run_partner(const std::string& server, int log_number, const char* name, const char* short_name, bool chooses) {
  start_game_program(log_number);
  set_web_server(server.c_str());
  set_web_timeout_ms(5000);
  fake_choose_call = south_opens;
  fake_choose_card = default_card;
  set_online_session(OnlineSession{});
  OnlineHooks hooks;
  hooks.start_poll_timer = [](int ms) { timer_due = now_ms() + ms / CLOCK_SCALE; };
  hooks.stop_poll_timer = [] { timer_due = -1; };
  set_online_hooks(hooks);
  OnlineMachine fresh;
  fresh.pair.own_name = name;
  fresh.pair.own_short = short_name;
  fresh.pair.own_seat = "X";
  fresh.pair.partner_name = "*";
  set_online_machine(fresh);
  GameWindow window;
  window.Create();
  register_net_window(&window);
  online_start_search();
  if (chooses) {
    if (!owl::pump_until([] { tick_when_due(); return listed("Ann Lee"); }, WAIT_MS)) return 1;
    online_select_partner("Ann Lee", "ann");
    if (!owl::pump_until([] { tick_when_due(); return online_machine().state == ONLINE_NEXT_DEAL; }, WAIT_MS)) return 2;
  } else {
    if (!owl::pump_until([] { tick_when_due(); return online_machine().state == ONLINE_ASKED; }, WAIT_MS)) return 1;
    online_accept_asking();
    if (online_machine().state != ONLINE_NEXT_DEAL) return 2;
  }
  int own = get_net_own_seat();
  if (own != (chooses ? NORTH : SOUTH)) return 2;
  set_player_type(own, KIND_COMPUTER, 'U');  // the computer stands in
  if (own == SOUTH) net_send_new_deal();
  int code = 0;
  if (!play_deal(own == SOUTH) || !deal_played())
    code = 3;
  else if (is_rubber_table_empty() && is_match_table_empty())
    code = 4;
  else if (own == NORTH && online_machine().state != ONLINE_NEXT_DEAL)
    code = 6;
  for (int deal = 2; deal <= DEALS && code == 0; deal++) {
    if (own == SOUTH) {
      program_controller->command(CM_NEXT_DEAL);
    } else {
      // The next deal arrives through the wait for it.
      owl::pump_until(
          [deal] {
            tick_when_due();
            program_port->step();
            return online_session().deal_number == deal && get_gstat() != GSTAT_OVER;
          },
          WAIT_MS);
    }
    if (!play_deal(own == SOUTH) || !deal_played() || online_session().deal_number != deal) code = 5;
  }
  unregister_net_window(&window);
  return code;
}

}  // namespace

using OnlineTable = NetProgramsTest;

TEST_F(OnlineTable, TwoPartnersPlayTwoDealsInARowThroughTheWebServer) {
  WebTestServer server;
  std::string address = server.address();
  pid_t ann = fork_program([address] { return run_partner(address, 71, "Ann Lee", "ann", false); });
  pid_t bob = fork_program([address] { return run_partner(address, 72, "Bob Ray", "bob", true); });
  EXPECT_EQ(exit_code(ann, 120000), 0) << "ann";
  EXPECT_EQ(exit_code(bob, 120000), 0) << "bob";
  int cards = 0, calls = 0;
  for (const WebTestServer::Request& r : server.requests()) {
    cards += r.body.find("command=PC&") == 0;
    calls += r.body.find("command=PB&") == 0;
  }
  EXPECT_EQ(cards, 52 * DEALS);
  EXPECT_GE(calls, 4 * DEALS);
}
