// The own line protocol, its client and the local bridge server on the real
// game core: lines go to a recorder instead of the network module, and the
// events they raise to a registered window.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/card_table.h"
#include "core/deal_record.h"
#include "core/tricks.h"
#include "game/deal_source.h"
#include "net/line_protocol.h"
#include "net/link_message.h"
#include "net/local_server.h"
#include "net/net_client.h"
#include "net/net_events.h"
#include "net/net_game_steps.h"
#include "net/net_services.h"
#include "platform/application.h"
#include "platform/window.h"
#include "tests/game/game_fixture.h"
#include "tests/net/net_event_window.h"

namespace {

struct SentLine {
  uint32_t id, wp, lp1;
  std::string text;
};
std::vector<SentLine> sent;
bool record(uint32_t id, uint32_t wp, uint32_t lp1, const char* payload) {
  sent.push_back({id, wp, lp1, payload ? payload : ""});
  return true;
}

const int SLOT_NORTH = 1, SLOT_WEST = 2, SLOT_EAST = 3;

class NetPlayTest : public GameTest {
 protected:
  void SetUp() override {
    network_hooks = network_play_hooks();
    GameTest::SetUp();
    owl::platform_init_for_tests();
    sent.clear();
    set_net_link_sender(record);
    reset_net_client();
    register_net_window(&events);
    set_net_kind(1);
  }
  void TearDown() override {
    unregister_net_window(&events);
    if (is_server_running()) stop_server();
    server_clear_seats();
    set_net_link_sender(nullptr);
    set_net_kind(0);
    set_net_session(0);
    GameTest::TearDown();
  }
  // The lines sent with the module command, in order.
  std::vector<std::string> lines(uint32_t id) const {
    std::vector<std::string> out;
    for (const SentLine& s : sent)
      if (s.id == id) out.push_back(s.text);
    return out;
  }
  struct SlotLine {
    const char* line;
    int slot;
  };
  // Each line is refused: logged, neither relayed nor answered, no event.
  void expect_refused(std::initializer_list<SlotLine> refused) {
    for (const SlotLine& r : refused) {
      error_lines.clear();
      events.got.clear();
      server_handle_line(r.line, r.slot);
      EXPECT_TRUE(sent.empty()) << r.line;
      EXPECT_TRUE(events.got.empty()) << r.line;
      EXPECT_TRUE(has_error("refused")) << r.line;
      sent.clear();
    }
  }
  // A server at South with West, North and East joined from slots 1..3.
  void run_full_table() {
    start_server(0, SOUTH);
    server_handle_line("\"join_game\" [West] [Wendy]\n", SLOT_WEST);
    server_handle_line("\"join_game\" [North] [Nora]\n", SLOT_NORTH);
    server_handle_line("\"join_game\" [East] [Ed]\n", SLOT_EAST);
    sent.clear();
    error_lines.clear();
  }
  EventWindow events;
};

}  // namespace

TEST_F(NetPlayTest, LinesAreBuiltAndReadAsTheProtocolSays) {
  // Nine arguments are never sent; eight are.
  EXPECT_FALSE(send_net_command("chat_msg", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(has_error("send_net_command() - too many arguments"));
  ASSERT_TRUE(send_net_command("chat_msg", {"1", "2", "3", "4", "5", "6", "7", "8"}));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].id, DDE_CMD_NET_COMMAND);
  EXPECT_EQ(sent[0].wp, 2u);
  EXPECT_EQ(sent[0].text, "\"chat_msg\" [1] [2] [3] [4] [5] [6] [7] [8]\n");

  // A closing bracket in a text cannot end its argument early.
  sent.clear();
  send_net_command("chat_msg", {"north", "a]b"});
  char command[NET_COMMAND_SIZE], arg[64];
  int pos = 0;
  ASSERT_TRUE(extract_line_command(sent[0].text.c_str(), command, &pos));
  EXPECT_STREQ(command, "chat_msg");
  ASSERT_TRUE(extract_line_argument(sent[0].text.c_str(), &pos, arg, sizeof arg));
  ASSERT_TRUE(extract_line_argument(sent[0].text.c_str(), &pos, arg, sizeof arg));
  EXPECT_STREQ(arg, "a)b");

  // A missing bracket is an incomplete message and nothing happens.
  error_lines.clear();
  EXPECT_FALSE(client_handle_line("\"card\" [North] [sA\n"));
  EXPECT_TRUE(has_error("incomplete message"));
  EXPECT_TRUE(events.got.empty());
  EXPECT_FALSE(client_handle_line("no command here\n"));
}

TEST_F(NetPlayTest, CardLineOffersTheCardOnceAndRelativeSeatsCount) {
  bid_and_open({"P", "P", "1S", "P", "3S", "P", "4S", "P", "P", "P"});
  ASSERT_EQ(get_seat_to_play(), WEST);
  const int ace_of_spades = card_code(12, 3);
  ASSERT_TRUE(client_handle_line("\"card\" [North] [sA]\n"));
  ASSERT_EQ(events.got.size(), 1u);
  EXPECT_EQ(events.got[0].msg, WM_NET_CARD);
  EXPECT_EQ(events.got[0].wp, (WPARAM)ace_of_spades);
  EXPECT_EQ(events.got[0].lp, 0);
  // Once played, the same line is ignored.
  ASSERT_TRUE(play_card(ace_of_spades, false));
  client_handle_line("\"card\" [North] [sA]\n");
  EXPECT_EQ(events.got.size(), 1u);

  // Seats counted from the dealer (North) and from the trick's leader (West).
  client_handle_line("#BN [#2] [1H]\n");
  client_handle_line("#CN [x3] [hA]\n");
  ASSERT_EQ(events.got.size(), 3u);
  EXPECT_EQ(events.got[1].msg, WM_NET_CALL);
  EXPECT_EQ(events.got[1].lp, EAST);
  EXPECT_EQ(events.got[1].wp, (WPARAM)(1 * 16 + 2));
  EXPECT_EQ(events.got[2].msg, WM_NET_CARD);
  EXPECT_EQ(events.got[2].lp, EAST);
  // A call text that begins with a question mark is no call.
  client_handle_line("\"bid\" [East] [?S]\n");
  EXPECT_EQ(events.got.size(), 3u);
  EXPECT_TRUE(has_error("NET_CMD_BID - invalid bid received"));
}

TEST_F(NetPlayTest, ASeatIsGivenOnceAndTheJoinerIsTold) {
  start_server(0, SOUTH);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].id, DDE_CMD_START_SERVER);
  sent.clear();
  server_handle_line("\"join_game\" [West] [Wendy]\n", SLOT_WEST);
  server_handle_line("\"join_game\" [West] [Walt]\n", SLOT_NORTH);
  // South is this program's own seat.
  server_handle_line("\"join_game\" [South] [Sam]\n", SLOT_EAST);
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[0].id, DDE_CMD_DIRECT_MESSAGE);
  EXPECT_EQ(sent[0].lp1, (uint32_t)SLOT_WEST);
  EXPECT_EQ(sent[0].text, "\"player_accepted\"\n");
  EXPECT_EQ(sent[1].lp1, (uint32_t)NET_TO_CLIENTS);
  EXPECT_EQ(sent[1].text, "\"set_player_info\" [West] [Wendy] [Extern] [connected]\n");
  EXPECT_EQ(sent[2].lp1, (uint32_t)SLOT_NORTH);
  EXPECT_EQ(sent[2].text, "\"player_refused\"\n");
  EXPECT_EQ(sent[3].text, "\"player_refused\"\n");
  EXPECT_EQ(server_get_player_status(WEST), 2);
  EXPECT_EQ(get_player_type(WEST), KIND_EXTERN);

  // The joiner's side: accepted, then the seat report with its flag.
  client_join_game(WEST, "Wendy");
  ASSERT_TRUE(client_handle_line(sent[0].text.c_str()));
  EXPECT_EQ(get_client_state(), CLIENT_SEATED);
  ASSERT_TRUE(client_handle_line(sent[1].text.c_str()));
  ASSERT_EQ(events.got.size(), 2u);
  EXPECT_EQ(events.got[0].msg, WM_NET_PLAYER_ACCEPTED);
  EXPECT_EQ(events.got[1].msg, WM_NET_PLAYER_INFO);
  EXPECT_EQ(events.got[1].wp, (WPARAM)(WEST + 0x200));

  // Stopping gives the seats their names and kinds back.
  stop_server();
  EXPECT_EQ(get_player_type(WEST), KIND_COMPUTER);
  EXPECT_EQ(get_player_type(SOUTH), KIND_HUMAN);
}

// The game is told each time a seat changes hands, so that a bidding box
// open for a seat a guest now holds gives way to the guest's call.
TEST_F(NetPlayTest, AGuestTakingOrLeavingASeatTellsTheGame) {
  static int told;
  told = 0;
  net_game_hooks.seats_changed = [] { told++; };
  start_server(0, SOUTH);
  server_handle_line("\"join_game\" [West] [Wendy]\n", SLOT_WEST);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(get_player_type(WEST), KIND_EXTERN);
  server_handle_line("\"join_game\" [South] [Sam]\n", SLOT_EAST);  // refused: no change
  EXPECT_EQ(told, 1);
  server_handle_line("\"leave_game\" [West]\n", SLOT_WEST);
  EXPECT_EQ(told, 2);
  EXPECT_EQ(get_player_type(WEST), KIND_COMPUTER);
  stop_server();
  net_game_hooks.seats_changed = nullptr;
}

TEST_F(NetPlayTest, GameLinesAreRelayedOnlyForTheSeatTheSenderHolds) {
  bid_and_open({"P", "P", "1S", "P", "3S", "P", "4S", "P", "P", "P"});
  run_full_table();
  // West's lead from West's slot (2) goes to every other slot (0, 1, 3).
  const char* lead = "\"card\" [West] [sA]\n";
  server_handle_line(lead, SLOT_WEST);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].id, DDE_CMD_RESEND_MESSAGE);
  EXPECT_EQ(sent[0].lp1, (uint32_t)SLOT_WEST);
  EXPECT_EQ(sent[0].text, lead);

  // Lines for seats the sender does not hold, and the server's own
  // commands, are refused, logged and not relayed.
  sent.clear();
  expect_refused({
      {"\"card\" [West] [sA]\n", SLOT_NORTH},
      {"\"bid\" [East] [P]\n", SLOT_NORTH},
      {"\"card\" [South] [hA]\n", SLOT_EAST},  // dummy, but East is no declarer
      {"\"claim\" [9]\n", SLOT_WEST},
      {"\"set_config\" [language = DE]\n", SLOT_EAST},
      {"\"set_player_info\" [West] [Mallory] [Human] [local]\n", SLOT_NORTH},
      {"\"player_accepted\"\n", SLOT_EAST},
      {"\"report_score\" [2] [x]\n", SLOT_EAST},
      {"\"server_stopped\"\n", SLOT_NORTH},
      {"#CN [x1] [sA]\n", SLOT_WEST},
      {"\"leave_game\" [West]\n", SLOT_NORTH},
  });
  EXPECT_EQ(server_get_player_status(WEST), 2);
}

// A peer without a seat may only ask about and for one; a seated peer
// chats only as its own seat.
TEST_F(NetPlayTest, UnseatedPeersOnlyAskForASeatAndChatComesFromItsSeat) {
  start_server(0, SOUTH);
  server_handle_line("\"join_game\" [West] [Wendy]\n", SLOT_WEST);
  sent.clear();
  const int unseated = SLOT_NORTH;
  expect_refused({
      {"\"chat_msg\" [South] [hi]\n", unseated},
      {"\"chat_msg\" [West] [hi]\n", unseated},
      {"\"next_deal\"\n", unseated},
      {"\"request_config\"\n", unseated},
      {"\"undo_request\"\n", unseated},
      {"\"chat_msg\" [South] [hi]\n", SLOT_WEST},
  });
  // What the seated peer and the unseated one may do.
  server_handle_line("\"chat_msg\" [West] [hi]\n", SLOT_WEST);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].id, DDE_CMD_RESEND_MESSAGE);
  sent.clear();
  server_handle_line("\"request_player_info\" [North]\n", unseated);
  server_handle_line("\"join_game\" [North] [Nora]\n", unseated);
  EXPECT_EQ(server_get_player_status(NORTH), 2);
  EXPECT_EQ(lines(DDE_CMD_DIRECT_MESSAGE).size(), 3u);
}

TEST_F(NetPlayTest, DeclarersConnectionPlaysDummy) {
  // North (slot 1) declares 1NT, South is dummy and East leads.
  bid_and_open({"1N", "P", "P", "P"});
  ASSERT_EQ(get_declarer(), NORTH);
  run_full_table();
  play_one_card();  // East's lead
  ASSERT_EQ(get_seat_to_play(), SOUTH);
  server_handle_line("\"card\" [South] [h2]\n", SLOT_NORTH);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].id, DDE_CMD_RESEND_MESSAGE);
  // Anybody else's connection may not.
  sent.clear();
  server_handle_line("\"card\" [South] [h2]\n", SLOT_WEST);
  EXPECT_TRUE(sent.empty());
}

TEST_F(NetPlayTest, NewDealInTheThirdTrickReplaysTheGameSoFar) {
  bid_and_open({"P", "P", "1S", "P", "3S", "P", "4S", "P", "P", "P"});
  play_cards(9);  // two tricks and the lead to the third
  ASSERT_EQ(get_trick_number(), 2);
  run_full_table();
  net_send_new_deal();
  std::vector<std::string> out = lines(DDE_CMD_NET_COMMAND);
  ASSERT_EQ(out.size(), 12u);
  EXPECT_EQ(out[0].rfind("\"new_deal_pbn\" [", 0), 0u) << out[0];
  EXPECT_NE(out[0].find("[IMP]"), std::string::npos) << out[0];
  char calls[512];
  format_auction_calls(calls, sizeof calls, get_last_call_index());
  EXPECT_EQ(out[1], "\"start_bidding\" [" + std::string(calls) + "]\n");
  EXPECT_EQ(out[2], "\"begin_play\"\n");
  // The nine cards in the order they were played, each under its seat.
  std::vector<std::string> expected;
  for (int t = 0; t < 3; t++) {
    const TrickRecord* r = get_trick_record(t);
    for (int i = 0, s = r->leader; i < 4; i++, s = (s + 1) % 4)
      if (r->card[s] != 255) expected.push_back("\"card\" [" + std::string(net_seat_word(s)) + "] [" + net_card_text(r->card[s]) + "]\n");
  }
  ASSERT_EQ(expected.size(), 9u);
  for (int i = 0; i < 9; i++) EXPECT_EQ(out[3 + i], expected[i]);
}

TEST_F(NetPlayTest, ConfigurationIsTakenOnlyWhenAskedAndOnlyItsAllowedKeys) {
  error_lines.clear();
  client_handle_line("\"set_config\" [strength.bidding = 3]\n");
  EXPECT_TRUE(has_error("not asked for"));

  client_request_config();
  ASSERT_EQ(lines(DDE_CMD_NET_COMMAND).back(), "\"request_config\"\n");
  error_lines.clear();
  client_handle_line("\"set_config\" [language = DE;playerpath = /etc]\n");
  EXPECT_TRUE(has_error("configuration line from the network refused"));
  EXPECT_FALSE(has_error("not asked for"));
  // One answer per request.
  error_lines.clear();
  client_handle_line("\"set_config\" [language = DE]\n");
  EXPECT_TRUE(has_error("not asked for"));
}

TEST_F(NetPlayTest, ReceivedDealTakesAPeersReferenceOnlyAsAPlainName) {
  char line[DEAL_LINE_SIZE];
  format_deal_line(line, nullptr);
  std::string deal = "\"new_deal_pbn\" [../../etc/passwd] [Rubber] [Board 7] [" + std::string(line) + "]\n";
  error_lines.clear();
  ASSERT_TRUE(client_handle_line(deal.c_str()));
  char reference[256] = "";
  get_deal_source(reference, sizeof reference);
  EXPECT_EQ(std::string(reference).find("passwd"), std::string::npos);
  EXPECT_STREQ(get_deal_title(), "Board 7");
  EXPECT_EQ(get_scoring_kind(), 0);
}
