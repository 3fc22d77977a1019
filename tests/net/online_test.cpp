// The online partner against the loopback web server: the partner search's
// requests and answers, the polling machine with timer 4 replaced by a
// recorder (each tick is a call of the timer entry), and the partner's moves
// that the polls perform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/auction.h"
#include "net/net_client.h"
#include "net/net_events.h"
#include "net/net_game_steps.h"
#include "net/net_services.h"
#include "net/net_windows.h"
#include "net/online_moves.h"
#include "net/online_search.h"
#include "net/online_states.h"
#include "net/web_request.h"
#include "platform/application.h"
#include "platform/window.h"
#include "tests/game/game_fixture.h"
#include "tests/net/web_test_server.h"

namespace {

std::vector<int> timer_intervals;
int timer_kills = 0;

std::string answer(const std::string& lines) { return WebTestServer::http_answer(lines); }

struct EventWindow : owl::TWindow {
  std::vector<std::pair<UINT, LPARAM>> got;
  EventWindow() : owl::TWindow(nullptr, "") {
    for (UINT m : {WM_NET_CALL, WM_NET_CARD})
      OnMessage(m, [this, m](WPARAM, LPARAM lp) {
        got.push_back({m, lp});
        return (LRESULT)1;
      });
  }
};

class OnlineTest : public GameTest {
 protected:
  void SetUp() override {
    network_hooks = network_play_hooks();
    GameTest::SetUp();
    owl::platform_init_for_tests();
    set_web_server(server.address().c_str());
    set_web_timeout_ms(3000);
    timer_intervals.clear();
    timer_kills = 0;
    set_online_session(OnlineSession{});
    OnlineHooks hooks;
    hooks.start_poll_timer = [](int ms) { timer_intervals.push_back(ms); };
    hooks.stop_poll_timer = [] { timer_kills++; };
    set_online_hooks(hooks);
    OnlineMachine fresh;
    fresh.pair.own_name = "A B";
    fresh.pair.own_short = "ab";
    fresh.pair.own_seat = "X";
    fresh.pair.partner_name = "*";
    set_online_machine(fresh);
    register_net_window(&events);
  }
  void TearDown() override {
    unregister_net_window(&events);
    set_online_hooks(OnlineHooks{});
    set_net_kind(0);
    set_net_session(0);
    set_web_server("");
    GameTest::TearDown();
  }
  std::string last_body() { return server.requests().back().body; }
  // The server has made the partnership with this side at the seat.
  void partnership_made(int seat) {
    OnlineMachine m = online_machine();
    m.assigned_seat = seat;
    m.state = ONLINE_NEXT_DEAL;
    set_online_machine(m);
  }
  WebTestServer server;
  EventWindow events;
  std::string message;
};

}  // namespace

TEST_F(OnlineTest, PartnerListSendsTimeStampsAndNamesAndKeepsTwelveEntries) {
  std::string lines = "#situation = 100 ts = 20261215093000\n";
  for (int i = 0; i < 13; i++) lines += "#PN Player_" + std::to_string(i) + " p" + std::to_string(i) + "\n";
  lines += "#PA Ignored under_code_100 S\n";
  server.set_raw_answer(answer(lines));
  PartnerEntry list[ONLINE_LIST_MAX];
  int count = 0;
  EXPECT_EQ(run_list_partners(online_machine().pair, 1, &count, list, &message), 100);
  EXPECT_EQ(count, 12);
  EXPECT_EQ(list[3].name, "Player 3");
  EXPECT_EQ(list[3].short_name, "p3");
  std::string first = last_body();
  EXPECT_EQ(first.find("timefirst"), std::string::npos);
  EXPECT_NE(first.find("&ownname=A%5fB&"), std::string::npos) << first;
  EXPECT_NE(first.find("&ownseat=X&"), std::string::npos);

  server.set_raw_answer(answer("#situation = 110 ts = 20261215093100\n#PA Eve_Smith eve S\n#PN Not_this one\n"));
  EXPECT_EQ(run_list_partners(online_machine().pair, 2, &count, list, &message), 110);
  EXPECT_NE(last_body().find("&timefirst=20261215093000&"), std::string::npos) << last_body();
  ASSERT_EQ(count, 1);
  EXPECT_EQ(list[0].name, "Eve Smith");
  EXPECT_EQ(list[0].seat, "S");
}

TEST_F(OnlineTest, SessionAnswersSetTheSessionAndTheSeat) {
  struct Case {
    const char* lines;
    int code;
    long session;
    int seat_flag;
  };
  const Case cases[] = {
      {"#situation = 100\n#e# session = 4711 seat = S\n", 100, 4711, 2},
      {"#situation = 100\n#e# session = 4712 seat = N\n", 100, 4712, 0},
      {"#situation = 152\n#e# session = 99 seat = S\n", 152, 4712, 0},  // other codes carry no session
      {"#e# nothing\n", 0, 4712, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    server.set_raw_answer(answer(c.lines));
    int flag = 7;
    EXPECT_EQ(run_report_accept(online_machine().pair, &flag, &message), c.code);
    EXPECT_EQ(online_session().session, c.session);
    EXPECT_EQ(flag, c.seat_flag);
  }
  EXPECT_EQ(message, "No correct server response");
}

TEST_F(OnlineTest, PollsBackOffCappedAndCardPollsQuickenLateInTheDeal) {
  set_net_kind(3);
  server.set_raw_answer(answer("#situation = 151\n"));
  wait_for_next_bid();
  for (int i = 0; i < 3; i++) online_note_timer();
  EXPECT_EQ(timer_intervals, (std::vector<int>{2000, 2000, 3000, 3000}));
  EXPECT_EQ(online_machine().total, 2000 + 2000 + 3000 + 3000);
  EXPECT_EQ(online_machine().tries, 3);
  EXPECT_NE(last_body().find("command=GB&"), std::string::npos);
  EXPECT_NE(last_body().find("&bidno=1"), std::string::npos);

  // The card polled and its interval by the card's place in the deal.
  bid_and_open({"P", "P", "1S", "P", "3S", "P", "4S", "P", "P", "P"});
  timer_intervals.clear();
  wait_for_next_card(0);
  EXPECT_EQ(online_machine().card_number, 1);
  for (int i = 0; i < 20; i++) play_one_card();
  wait_for_next_card(0);  // trick 5, position 0
  EXPECT_EQ(online_machine().card_number, 21);
  wait_for_next_card(-2);
  EXPECT_EQ(online_machine().card_number, 19);
  for (int i = 0; i < 12; i++) play_one_card();
  wait_for_next_card(0);
  EXPECT_EQ(online_machine().card_number, 33);
  wait_for_next_card(-2);
  EXPECT_EQ(online_machine().card_number, 31);
  EXPECT_EQ(timer_intervals, (std::vector<int>{1000, 700, 1000, 400, 700}));

  // The partner has started a new deal: back to waiting for the auction.
  server.set_raw_answer(answer("#situation = 120\n"));
  online_note_timer();
  EXPECT_EQ(online_machine().state, ONLINE_START_BIDDING);
  EXPECT_EQ(timer_intervals.back(), 1000);
  EXPECT_NE(last_body().find("command=GC&"), std::string::npos);
}

TEST_F(OnlineTest, PartnerSearchGivesUpAtItsThirtiethTick) {
  server.set_raw_answer(answer("#situation = 100\n#PN Eve eve\n"));
  online_start_search();
  EXPECT_EQ(online_machine().state, ONLINE_LISTING);
  ASSERT_EQ(online_machine().list.size(), 1u);
  EXPECT_EQ(timer_intervals.back(), ONLINE_INTERVAL_MAX);
  for (int tick = 2; tick < ONLINE_SEARCH_TICKS; tick++) online_note_timer();
  EXPECT_EQ(online_machine().tries, 29);
  EXPECT_EQ(server.requests().size(), 29u);
  online_note_timer();  // the 30th tick leaves the search
  ASSERT_EQ(server.requests().size(), 30u);
  EXPECT_NE(last_body().find("command=QU&"), std::string::npos);
  EXPECT_EQ(online_machine().state, ONLINE_IDLE);
  EXPECT_EQ(online_machine().substate, 3);
  EXPECT_TRUE(online_machine().list.empty());
}

TEST_F(OnlineTest, PolledMovesAreTakenOnlyForThePartnersSeats) {
  // This side is South: only North's moves come from the partner.
  partnership_made(2);
  start_online_partnership();
  ASSERT_TRUE(is_online_active());
  bid_and_open({"P", "P", "1S", "P", "3S", "P", "4S", "P", "P", "P"});
  error_lines.clear();
  server.set_raw_answer(answer(
      "#CN [#1] [sA]\n#situation = 100\n#CN [#1] [sK]\n#CN [#3] [s2]\n#CN [#2] [s3]\n#CF [bidding.system = x]\n"));
  EXPECT_EQ(get_server_card(1, 1, &message), 100);
  // West (the leader, #1) and East (#3) are this side's computer seats, the
  // line before the situation is not performed, North (#2) is the partner's.
  ASSERT_EQ(events.got.size(), 1u);
  EXPECT_EQ(events.got[0].second, NORTH);
  EXPECT_TRUE(has_error("card for a seat the partner does not play"));
  EXPECT_TRUE(has_error("configuration not asked for"));

  // The host deals itself.
  server.set_raw_answer(answer("#situation = 100\n#DV [West] [Both]\n"));
  get_server_deal(1, &message);
  EXPECT_TRUE(has_error("deal from the online partner ignored"));
  EXPECT_NE(get_dealer(), WEST);

  // A code below 100 performs nothing.
  events.got.clear();
  server.set_raw_answer(answer("#situation = 99\n#CN [#2] [s3]\n"));
  get_server_card(2, 1, &message);
  EXPECT_TRUE(events.got.empty());
}

TEST_F(OnlineTest, TableMovesCarryTheSessionAndTheirNumbers) {
  set_net_own_seat(2);
  OnlineSession session;
  session.session = 4711;
  set_online_session(session);
  server.set_raw_answer(answer("#situation = 100\n"));
  put_server_deal("a=1", "ref", "IMP", "Board 1", "N:AKQ...", &message);
  EXPECT_NE(last_body().find("command=PD&"), std::string::npos);
  EXPECT_NE(last_body().find("&session=4711&dealno=1&"), std::string::npos) << last_body();
  set_server_deal_nr(7);
  get_server_deal(1, &message);
  EXPECT_NE(last_body().find("&dealno=7&chatpa=N0"), std::string::npos) << last_body();
  put_server_chat_text("hi", &message);
  EXPECT_NE(last_body().find("&cho=S1&"), std::string::npos) << last_body();
  // The partner's chat line in a poll answer: the next polls ask from past it.
  server.set_raw_answer(answer("#situation = 100\n#CH [N3] [hello]\n"));
  get_server_deal(2, &message);
  EXPECT_EQ(online_session().partner_chat, 3);
  get_server_card(1, 1, &message);
  EXPECT_NE(last_body().find("&chatpa=N3&"), std::string::npos) << last_body();
  close_chat_window();
  put_server_undo_bid(WEST, &message);
  EXPECT_NE(last_body().find("&player=W"), std::string::npos);

  server.set_raw_answer(answer("#situation = 100\n#TU [3] [12]\n"));
  put_server_undo_trick(3, &message);
  EXPECT_EQ(online_session().undo_line, 12);
  server.set_raw_answer(answer("#situation = 100\n#TU [3] [0]\n#TU no brackets\n"));
  put_server_undo_trick(3, &message);
  EXPECT_EQ(online_session().undo_line, 12);
}

TEST_F(OnlineTest, DummysCardsComeFromTheDeclaringPartnerAndTheWaitsEndOnlyTheirOwn) {
  // This side is North; South declares, so North is dummy and the partner
  // plays its cards, but never calls for it.
  partnership_made(0);
  start_online_partnership();
  set_gstat(GSTAT_AUCTION);
  EXPECT_FALSE(online_move_is_partners(NORTH));
  bid_and_open({"P", "P", "1S", "P", "3S", "P", "4S", "P", "P", "P"});
  ASSERT_EQ(get_declarer(), SOUTH);
  EXPECT_TRUE(online_move_is_partners(NORTH));

  // Starting a trick ends only the wait for a trick, not a wait for a card.
  wait_for_next_card(0);
  stop_wait_for_start_trick();
  EXPECT_EQ(timer_kills, 0);
  wait_for_start_strick();
  stop_wait_for_start_trick();
  EXPECT_EQ(timer_kills, 1);

  // The partner leaves.
  server.set_raw_answer(answer("#situation = 100\n#QU\n"));
  get_server_card(1, 1, &message);
  EXPECT_EQ(online_machine().state, ONLINE_IDLE);
  EXPECT_EQ(online_machine().substate, 2);
}
