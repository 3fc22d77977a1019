// The Table Manager client on the real game core: the lines it sends go to a
// recorder instead of the network module, the events its received lines
// raise to a registered window.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/auction.h"
#include "core/card_table.h"
#include "core/deal_record.h"
#include "core/tricks.h"
#include "files/config_record.h"
#include "net/line_protocol.h"
#include "net/link_message.h"
#include "net/net_events.h"
#include "net/net_game_steps.h"
#include "net/net_services.h"
#include "net/table_manager.h"
#include "platform/application.h"
#include "platform/window.h"
#include "tests/game/game_fixture.h"
#include "tests/net/net_event_window.h"

namespace {

// Filled by record() and shared by every test here. It outlives a fixture, so SetUp clears it, and
// a test clears it again before a step whose lines it wants to see alone.
std::vector<std::string> sent;
// Keeps the payload only of a net command whose wp is 2; other messages are accepted and dropped.
// A null payload is stored as an empty string, since a std::string must not be built from null.
bool record(uint32_t id, uint32_t wp, uint32_t, const char* payload) {
  if (id == DDE_CMD_NET_COMMAND && wp == 2) sent.push_back(payload ? payload : "");
  return true;
}

// The clock and the timer requests live at namespace scope so that the lambdas handed to the
// pacing code can reach them without a capture.
long fake_now = 0;
std::vector<int> pace_requests;

class TableManagerTest : public GameTest {
 protected:
  void SetUp() override {
    network_hooks = network_play_hooks();
    GameTest::SetUp();
    owl::platform_init_for_tests();
    unsetenv("BCTMVERSION");
    sent.clear();
    set_net_link_sender(record);
    register_net_window(&events);
    bc_reset();
    // State and seat are set directly, after the reset, so a test starts as if South had already
    // joined and needs no connection or "seated" line first. That is why the replies below begin
    // with "South".
    set_bc_state(BC_JOINED);
    set_net_own_seat(SOUTH);
  }
  // The event window is a member of the fixture, so it must be unregistered before it is
  // destroyed. Clock and timer are taken out as well, or the fake ones of the pacing test would
  // still be in place for the next test.
  void TearDown() override {
    unregister_net_window(&events);
    set_bc_clock(nullptr);
    set_bc_pace_timer(nullptr);
    bc_end();
    set_net_link_sender(nullptr);
    GameTest::TearDown();
  }
  EventWindow events;
};

}  // namespace

TEST_F(TableManagerTest, ReceivedLinesBecomeEventsAndReplies) {
  struct Case {
    const char* line;
    UINT msg;  // 0 none
    WPARAM wp;
    LPARAM lp;
    const char* reply;  // "" none
  };
  // A bid arrives as level * 16 + denomination: 3h is 3 * 16 + 2 = 50 and 1NT is 1 * 16 + 4 =
  // 0x14. The seat is in lp, with 0x100 added for an alert by West, an opponent of South; the same
  // alert by North, the partner, adds nothing. The words are read in any letter case.
  const Case cases[] = {
      {"North passes\r\n", WM_NET_CALL, CALL_PASS, NORTH, ""},
      {"east REDOUBLES\r\n", WM_NET_CALL, CALL_REDOUBLE, EAST, ""},
      {"West doubles\r\n", WM_NET_CALL, CALL_DOUBLE, WEST, ""},
      {"West bids 1NT Alert.\r\n", WM_NET_CALL, 0x14, WEST + 0x100, ""},
      {"North bids 1NT Alert.\r\n", WM_NET_CALL, 0x14, NORTH, ""},
      {"East bids 3h\r\n", WM_NET_CALL, 3 * 16 + 2, EAST, ""},
      {"South bids 2C\r\n", 0, 0, 0, ""},  // the echo of the own call
      {"East to lead\r\n", WM_NET_LEADER, 0, EAST, ""},
      {"Start of board\r\n", WM_NET_NEXT_DEAL, 0, 0, ""},
      {"South (\"Ours\") invalid name\r\n", WM_NET_NAME_REFUSED, 0, 0, ""},
      {"Board number 3. Dealer East. N/S vulnerable.\r\n", 0, 0, 0, "South ready for cards\r\n"},
      {"Timing - N/S : this board  1:03,  total  0:05:10.\r\n", 0, 0, 0, ""},
      {"End of session\r\n", 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    events.got.clear();
    sent.clear();
    bc_receive_line(c.line);
    SCOPED_TRACE(c.line);
    if (c.msg) {
      // An ASSERT, because the lines after it index the first event; with no event they would read
      // past the end of the vector.
      ASSERT_EQ(events.got.size(), 1u);
      EXPECT_EQ(events.got[0].msg, c.msg);
      EXPECT_EQ(events.got[0].wp, c.wp);
      EXPECT_EQ(events.got[0].lp, c.lp);
    } else {
      EXPECT_TRUE(events.got.empty());
    }
    EXPECT_EQ(sent, c.reply[0] ? std::vector<std::string>{c.reply} : std::vector<std::string>{});
  }
  // These values come from the "Board number 3" row; the lines received after it leave them alone.
  EXPECT_EQ(get_bc_board_number(), 3);
  EXPECT_EQ(get_bc_dealer(), EAST);
  EXPECT_EQ(get_bc_vulnerability(), 1);

  error_lines.clear();
  bc_receive_line("Hello there\r\n");
  EXPECT_TRUE(has_error("Unknown message: Hello there"));
}

TEST_F(TableManagerTest, BoardNumbersThatDoNotFitAreRefused) {
  bc_receive_line("Board number 3. Dealer East. N/S vulnerable.\r\n");
  error_lines.clear();
  sent.clear();
  // The number has 19 digits and is far beyond a 32-bit int. The board number drops to 0, while
  // the vulnerability keeps the 1 (N/S) of the good line before it.
  bc_receive_line("Board number 1234567890123456789. Dealer West. Both vulnerable.\r\n");
  EXPECT_EQ(get_bc_board_number(), 0);
  EXPECT_TRUE(has_error("Incorrect deal message received"));
  EXPECT_EQ(get_bc_vulnerability(), 1);  // the line is not taken
  // The Table Manager still gets its answer.
  EXPECT_EQ(sent, std::vector<std::string>{"South ready for cards\r\n"});
  // A dealer that is no seat gives 255, not the dealer of an earlier line.
  bc_receive_line("Board number 12. Dealer Nobody. Both vulnerable.\r\n");
  EXPECT_EQ(get_bc_dealer(), 255);
}

TEST_F(TableManagerTest, SeatedTeamsAndTheJoinLine) {
  set_bc_state(BC_CONNECTED);
  bc_send_connecting("Ours", SOUTH, true, false);
  EXPECT_EQ(get_bc_state(), BC_JOINED);
  // The environment variable replaces the default protocol version 18 and is read at each join, so
  // it works between two calls. SetUp removes it again for the next test.
  setenv("BCTMVERSION", "17", 1);
  bc_send_connecting("Ours", NORTH, true, false);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], "Connecting \"Ours\" as South using protocol version 18\r\n");
  EXPECT_EQ(sent[1], "Connecting \"Ours\" as North using protocol version 17\r\n");

  sent.clear();
  bc_receive_line("West (\"Ours\") seated\r\n");
  EXPECT_EQ(get_net_own_seat(), WEST);
  EXPECT_EQ(get_game_mode(), 1);
  EXPECT_EQ(get_player_type(WEST), KIND_COMPUTER);
  EXPECT_EQ(get_player_type(NORTH), KIND_EXTERN);
  // The leading blank is dropped and the rest is cut to 23 characters, which here leaves a blank
  // at the end. West is played by the computer, so its name is shown in brackets; the extern North
  // has none.
  bc_receive_line("Teams : N/S : \" Long team name that is cut\" E/W : \"Them\"\r\n");
  EXPECT_STREQ(get_bc_team(0), "Long team name that is ");
  EXPECT_STREQ(get_player_name(WEST, false), "[Them]");
  EXPECT_STREQ(get_player_name(NORTH, false), "Long team name that is ");
  // Without quotes both names are empty.
  bc_receive_line("Teams : N/S : Ours E/W : Them\r\n");
  EXPECT_STREQ(get_bc_team(0), "");
  EXPECT_STREQ(get_player_name(WEST, false), "[]");
  // One reply for the "seated" line and one for each "Teams" line: the line without quotes is
  // answered too, so the Table Manager is not left waiting.
  EXPECT_EQ(sent, (std::vector<std::string>{"West ready for teams\r\n", "West ready to start\r\n",
                                            "West ready to start\r\n"}));
}

TEST_F(TableManagerTest, LinesEndInCrLfAreCappedAndPacedByATimer) {
  std::string long_text(1021, 'x');
  EXPECT_TRUE(bc_send_net_command("%s", long_text.c_str()));  // 1021 + CR LF = 1023
  // One character more makes 1022 + 2 = 1024. The line is refused as a whole and not shortened:
  // the recorder still holds just the first one.
  EXPECT_FALSE(bc_send_net_command("%sy", long_text.c_str()));
  EXPECT_TRUE(has_error("bc_send_net_command:buffer overflow"));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].size(), 1023u);
  EXPECT_EQ(sent[0].substr(1021), "\r\n");

  // With the window's timer the lines leave at least 100 ms apart and
  // nothing waits in a sleep.
  sent.clear();
  fake_now = 10000;
  set_bc_clock([] { return fake_now; });
  // This timer only notes the delay it was asked for. Nothing fires by itself; the test plays the
  // window's part by moving fake_now and calling bc_pace_lines().
  set_bc_pace_timer([](int ms) { pace_requests.push_back(ms); });
  // The first line leaves at once, at 10000. The other two queue up behind it, and the timer is
  // asked for the full 100 ms.
  bc_send_net_command("one");
  bc_send_net_command("two");
  bc_send_net_command("three");
  EXPECT_EQ(sent, std::vector<std::string>{"one\r\n"});
  EXPECT_EQ(pace_requests.back(), 100);
  EXPECT_EQ(bc_lines_waiting(), 2);
  // At 10040 only 40 ms have passed: an early call sends nothing and asks for the remaining 60. At
  // 10100 the gap is exactly 100, which is enough, and a single line leaves.
  fake_now += 40;
  bc_pace_lines();
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_EQ(pace_requests.back(), 60);
  fake_now += 60;
  bc_pace_lines();
  EXPECT_EQ(sent, (std::vector<std::string>{"one\r\n", "two\r\n"}));
  fake_now += 150;
  bc_pace_lines();
  EXPECT_EQ(sent.back(), "three\r\n");
  EXPECT_EQ(bc_lines_waiting(), 0);
}

TEST_F(TableManagerTest, OpeningLeadWaitsForDummyAndReadyForCardIsSentOnce) {
  bid_and_open({"P", "P", "1S", "P", "3S", "P", "4S", "P", "P", "P"});  // South declares, West leads
  ASSERT_EQ(get_declarer(), SOUTH);
  sent.clear();
  bc_send_ready_for_card();
  // The second request for the same card must be swallowed, as the protocol expects the line once
  // per card.
  bc_send_ready_for_card();
  EXPECT_EQ(sent, std::vector<std::string>{"South ready for West's card to trick 1\r\n"});

  sent.clear();
  // The opening lead is held back: no event is raised yet, and the client asks for dummy instead.
  // The card reaches the game only when dummy's cards have come, so play cannot go on without
  // them.
  bc_receive_line("West plays TS\r\n");
  EXPECT_TRUE(events.got.empty());
  EXPECT_EQ(sent, std::vector<std::string>{"South ready for dummy\r\n"});
  sent.clear();
  bc_receive_line("Dummy's cards : S A K 4. H Q 8 7. D J 9 5 3. C T 6 2.\r\n");
  // The protocol has no answer to dummy's cards: the next line is the
  // "ready for ... card" of the next card.
  EXPECT_TRUE(sent.empty());
  ASSERT_EQ(events.got.size(), 1u);
  EXPECT_EQ(events.got[0].msg, WM_NET_CARD);
  // The ten of spades: rank 8, counted from the two as 0, times 4, plus suit 3, gives 35.
  EXPECT_EQ(events.got[0].wp, (WPARAM)35);
  EXPECT_EQ(events.got[0].lp, WEST);
  EXPECT_TRUE(bc_has_dummy_cards());
  // Getting ready for the next deal forgets dummy.
  bc_send_ready_for_deal();
  EXPECT_FALSE(bc_has_dummy_cards());
}

TEST_F(TableManagerTest, OwnCallsAndCardsGoOutAsTableManagerLines) {
  // A call is always formatted for the own seat, set to South in SetUp. A card takes its seat as
  // an argument, because declarer also plays dummy's cards. Neither text has a line end;
  // bc_send_net_command() adds it.
  char line[BC_LINE_SIZE];
  bc_format_call(CALL_PASS, line, sizeof line);
  EXPECT_STREQ(line, "South passes");
  bc_format_call(1 * 16 + NOTRUMP, line, sizeof line);
  EXPECT_STREQ(line, "South bids 1NT");
  bc_format_call(4 * 16 + SPADES, line, sizeof line);
  EXPECT_STREQ(line, "South bids 4S");
  bc_format_card(NORTH, card_code(8, 0), line, sizeof line);
  EXPECT_STREQ(line, "North plays TC");

  // A hand text puts its 13 cards in the hand; without the last full stop
  // the clubs are still read, and the text is reported.
  reset_cards(false, 255);
  EXPECT_TRUE(bc_read_hand_text(SOUTH, "S A K 4. H Q 8 7. D J 9 5 3. C T 6 2."));
  int held = 0;
  // Counts cards that are both held and owned by South; the text lists 3 + 3 + 4 + 3 = 13.
  for (int c = 0; c < 52; c++) held += get_card_status(c) == 'H' && get_card_owner(c) == SOUTH;
  EXPECT_EQ(held, 13);
  reset_cards(false, 255);
  error_lines.clear();
  EXPECT_FALSE(bc_read_hand_text(WEST, "S Q J. H A K J. D A K Q 2. C A K Q 2"));
  EXPECT_TRUE(has_error("invalid deal string"));
  // The ace of clubs is in the hand although the read returned false, so false does not mean that
  // the cards were left untouched.
  EXPECT_EQ(get_card_owner(card_code(12, 0)), WEST);
}
