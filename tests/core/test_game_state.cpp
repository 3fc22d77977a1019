/*
 * Drives the shared game state through its setters and checks what the getters derive from it:
 * player kinds and views, vulnerability, known and displayed hands, comparison, titles and the
 * closed room. Many answers combine several settings, so the order of calls matters; a hand's
 * display, for instance, depends on its view, the contract and the current state. The one-letter
 * argument of several setters changes what a call affects or whether it is accepted. Bad values
 * are reported as error lines, which the tests read back.
 */
#include <cstring>

#include "tests/core/core_fixture.h"

namespace {

using GameStateTest = CoreTest;

TEST_F(GameStateTest, DefaultViewsFollowKinds) {
  // With one human, that seat gets view 0 and the others 1; with two, both humans get 2 and the
  // computers stay at 1. Without a human, each seat gets 0.
  struct Case {
    int kinds[4];
    int views[4];
  } cases[] = {
      {{2, 2, 0, 2}, {1, 1, 0, 1}},  // one human
      {{2, 2, 2, 2}, {0, 0, 0, 0}},  // all computers
      {{0, 2, 0, 2}, {2, 1, 2, 1}},  // two humans: when needed
      {{2, 1, 2, 2}, {0, 0, 0, 0}},  // a single remote player
      {{1, 1, 0, 2}, {1, 1, 0, 1}},  // remotes beside a human
  };
  for (const Case& c : cases) {
    // All four kinds go in before any view is read, because a seat's default depends on the kinds
    // of the other seats.
    for (int s = 0; s < 4; s++) set_player_type(s, c.kinds[s], 'U');
    for (int s = 0; s < 4; s++) EXPECT_EQ(get_default_view(s), c.views[s]) << s;
  }
}

TEST_F(GameStateTest, PlayerKindLayersAndBadSeats) {
  // 'F' changes the configured kind alone and 'T' the current one alone, so the user's kind stays
  // computer throughout; restoring brings the configured human into force.
  set_player_type(EAST, KIND_HUMAN, 'F');
  EXPECT_EQ(get_player_type(EAST), KIND_COMPUTER);  // configured only
  set_player_type(EAST, KIND_EXTERN, 'T');
  EXPECT_EQ(get_player_type(EAST), KIND_EXTERN);
  EXPECT_EQ(get_user_player_type(EAST), KIND_COMPUTER);
  restore_config_player_types();
  EXPECT_EQ(get_player_type(EAST), KIND_HUMAN);

  // Cleared so that the count below covers just the three bad calls: reading seat 4, setting seat
  // 9 and setting kind 7.
  error_lines.clear();
  EXPECT_EQ(get_player_type(4), KIND_EXTERN);
  EXPECT_TRUE(has_error("invalid player <4>"));
  set_player_type(9, KIND_HUMAN, 'U');
  set_player_type(NORTH, 7, 'U');
  EXPECT_EQ(get_player_type(NORTH), KIND_COMPUTER);
  EXPECT_EQ(error_lines.size(), 3u);
}

TEST_F(GameStateTest, SixteenBoardVulnerabilityCycle) {
  // None, N/S, E/W, Both; N/S, E/W, Both, None; E/W, Both, None, N/S;
  // Both, None, N/S, E/W.
  const int expected[16] = {0, 1, 2, 3, 1, 2, 3, 0, 2, 3, 0, 1, 3, 0, 1, 2};
  // The second round shows that the cycle starts again after board 16.
  for (int round = 0; round < 2; round++)
    for (int board = 0; board < 16; board++) {
      // The table equals (board + board / 4) % 4: board 5 gives (5 + 1) % 4 = 2.
      EXPECT_EQ(get_vulnerability(), expected[board]) << round << " " << board;
      advance_vulnerability();
    }
  // set_vulnerability restarts the group of four.
  advance_vulnerability();
  set_vulnerability(2);
  // From 2 the group runs 2, 3, 0, 1, and the next group starts one higher than this one did, at
  // 3.
  for (int v : {2, 3, 0, 1, 3}) {
    EXPECT_EQ(get_vulnerability(), v);
    advance_vulnerability();
  }
  set_vulnerability(7);
  EXPECT_TRUE(has_error("set_vulnerability: invalid value 7"));
  // Rubber scoring takes it from the rubber table (empty: none).
  set_vulnerability(3);
  set_scoring_kind(SCORING_RUBBER, 'P');
  advance_vulnerability();
  EXPECT_EQ(get_vulnerability(), 0);
}

TEST_F(GameStateTest, SeatVulnerability) {
  // Rows are vulnerability values, columns seats. Bit 0 covers seats 0 and 2, bit 1 seats 1 and 3,
  // so value 2 marks seats 1 and 3.
  const bool expected[4][4] = {
      {false, false, false, false}, {true, false, true, false}, {false, true, false, true},
      {true, true, true, true}};
  for (int v = 0; v < 4; v++) {
    set_vulnerability(v);
    for (int s = 0; s < 4; s++) EXPECT_EQ(is_seat_vulnerable(s), expected[v][s]) << v << s;
  }
}

TEST_F(GameStateTest, KnownHandsByCheatingMode) {
  // With North as declarer, East and West defend, which fixes what each mode reveals below.
  bid({"1S", "P", "P", "P"});  // North declares
  ASSERT_EQ(get_declarer(), NORTH);
  struct Case {
    int mode;
    uint8_t known[4];
  } cases[] = {
      {0, {0, 0, 0, 0}}, {1, {0, 1, 0, 0}}, {2, {0, 1, 0, 1}}, {3, {1, 0, 1, 0}},
      {4, {1, 0, 1, 0}}, {5, {0, 1, 0, 1}}, {6, {1, 1, 1, 1}},
  };
  // Mode C: a defender is known when its partner is a computer.
  set_player_type(EAST, KIND_HUMAN, 'U');
  for (const Case& c : cases) {
    set_cheating_mode(c.mode, 'T');
    for (int s = 0; s < 4; s++) EXPECT_EQ(is_seat_hand_known(s), c.known[s]) << c.mode << s;
  }
  // The call returns the old flag and stores 0, so each read also clears it for the next check.
  EXPECT_EQ(swap_params_log_flag(0), 1);
  set_cheating_mode(2, 'U');
  EXPECT_EQ(swap_params_log_flag(0), 1);
  set_cheating_mode(2, 'U');  // unchanged: the flag stays clear
  EXPECT_EQ(swap_params_log_flag(0), 0);
}

TEST_F(GameStateTest, ComparisonLockAndTournament) {
  // After 'C' has set 0, a change by 'U' is refused, however often it is tried; 'P' gets through,
  // and from then on 'U' works too.
  set_comparison(0, 'C');
  set_comparison(1, 'U');
  EXPECT_EQ(get_comparison(), 0);
  set_comparison(1, 'U');
  EXPECT_EQ(get_comparison(), 0);
  set_comparison(1, 'P');
  EXPECT_EQ(get_comparison(), 1);
  set_comparison(0, 'U');
  EXPECT_EQ(get_comparison(), 0);

  set_game_mode(1);
  for (int s = 0; s < 4; s++) EXPECT_EQ(get_player_type(s), KIND_EXTERN);
  set_comparison(0, 'P');
  EXPECT_EQ(get_comparison(), 2);
  EXPECT_EQ(get_analyse_cards_in_mode(), 0);
  // Game mode goes back to 0 first, so that the 2 below comes from the network session alone.
  set_game_mode(0);
  set_net_session(1);
  set_comparison(0, 'P');
  EXPECT_EQ(get_comparison(), 2);  // a network client never compares
}

TEST_F(GameStateTest, DummyFaceDownUntilTheLead) {
  bid_and_open({"P", "P", "1S", "P", "P", "P"});  // South declares, North is dummy
  ASSERT_EQ(get_declarer(), SOUTH);
  EXPECT_EQ(get_hand_display(NORTH), VIEW_DOWN);
  EXPECT_EQ(get_hand_display(SOUTH), VIEW_UP);
  play_card(pick_default_card(WEST), false);
  EXPECT_EQ(get_hand_display(NORTH), VIEW_DOWN);  // gstat 5 until the play starts
  set_gstat(GSTAT_PLAY);
  EXPECT_EQ(get_hand_display(NORTH), VIEW_UP);
  EXPECT_EQ(get_hand_display(EAST), VIEW_DOWN);
  // This overrides the display rules without changing them: after the reset East is face down
  // again.
  show_all_hands(false);
  EXPECT_EQ(get_hand_display(EAST), VIEW_UP);
  reset_show_all_hands();
  EXPECT_EQ(get_hand_display(EAST), VIEW_DOWN);
}

TEST_F(GameStateTest, WhenNeededHandIsShownToItsRevealer) {
  set_seat_view(EAST, VIEW_WHEN_NEEDED);
  set_gstat(GSTAT_AUCTION);
  EXPECT_EQ(get_hand_display(EAST), VIEW_WHEN_NEEDED);
  // The revealed seat has to be set after the state, since setting the state clears it.
  set_revealed_seat(EAST);
  EXPECT_EQ(get_hand_display(EAST), VIEW_UP);
  set_gstat(GSTAT_AUCTION);  // every state change hides it again
  EXPECT_EQ(get_hand_display(EAST), VIEW_WHEN_NEEDED);
  set_seat_view(WEST, VIEW_DOWN);
  // The temporary view lies over the seat's own one, which stays VIEW_DOWN and shows again once
  // the temporary view ends.
  set_temp_screen_view(WEST, VIEW_UP);
  EXPECT_EQ(get_hand_display(WEST), VIEW_UP);
  set_gstat(GSTAT_DEAL_SHOWN);  // temporary views end with the deal
  EXPECT_EQ(get_hand_display(WEST), VIEW_DOWN);
}

TEST_F(GameStateTest, ConfigurationLines) {
  char out[256];
  // Untouched roles write nothing; one changed seat then adds one line, with key and value padded
  // to fixed columns.
  write_role_config_lines("general.role", out, sizeof out);
  EXPECT_STREQ(out, "");
  set_player_type(EAST, KIND_HUMAN, 'U');
  set_seat_view(WEST, VIEW_UP);
  write_role_config_lines("general.role", out, sizeof out);
  EXPECT_STREQ(out, "general.role.East     = Human        \n");
  write_view_config_lines("general.view", out, sizeof out);
  EXPECT_STREQ(out, "general.view.West     = visible      \n");
  // Too small for the line, so the output has to be cut and still end within its 16 bytes.
  char small[16];
  write_role_config_lines("general.role", small, sizeof small);
  EXPECT_LT(strlen(small), sizeof small);
}

TEST_F(GameStateTest, DealTitleAndDefaultTitle) {
  // Description and board word are filled first to show that a new title clears them.
  set_deal_description("  a deal  ");
  set_deal_board_word(5);
  // Outer blanks are removed before the cut to 28 characters; a null title counts as empty.
  set_deal_title("   Board with a title that is far too long to keep   ", false);
  EXPECT_STREQ(get_deal_title(), "Board with a title that is f");
  EXPECT_STREQ(get_deal_description(), "");
  EXPECT_EQ(get_deal_board_word(), 0);
  set_deal_title(nullptr, false);
  EXPECT_STREQ(get_deal_title(), "");
  char out[64];
  make_default_deal_title(out, sizeof out, 'G');
  EXPECT_EQ(std::string(out).substr(7), "-G-01");
  set_deal_title("Lesson 07", true);
  set_deal_title("Lesson 07", true);
  make_default_deal_title(out, sizeof out, 'G');
  // The number doesn't continue from 07: the text before it is kept, and after two titles set with
  // true the count stands at 03.
  EXPECT_STREQ(out, "Lesson 03");
}

TEST_F(GameStateTest, ClosedRoomStateAndNetworkSessions) {
  // Static, so that the lambda can reach it without a capture.
  static std::vector<int> orders;
  orders.clear();
  window_hooks.post_closed_room_order = [](uintptr_t, int wparam, long) { orders.push_back(wparam); };
  EXPECT_FALSE(is_closed_room_open());
  set_closed_room_opened("DATA/LOG/log-007.cdl");
  EXPECT_TRUE(is_closed_room_open());
  EXPECT_STREQ(get_closed_room_result_path(), "DATA/LOG/log-007.cdl");
  EXPECT_EQ(get_closed_room_line(), 1);
  set_closed_room_line(11);
  EXPECT_EQ(get_closed_room_line(), 11);
  set_closed_room_window(42);
  notify_closed_room_window(3);
  // Starting a network session closes the room even though its result path was set.
  set_net_session(1);
  EXPECT_FALSE(is_closed_room_open());
  EXPECT_EQ(orders, (std::vector<int>{2, 1}));
}

TEST_F(GameStateTest, OwnNetworkSeat) {
  bid({"P", "P", "1S", "P", "P", "P"});  // South declares
  EXPECT_FALSE(is_own_net_seat_extern_only(SOUTH));
  EXPECT_TRUE(is_own_net_seat_human_declarer(SOUTH));
  EXPECT_FALSE(is_own_net_seat_human_declarer(NORTH));
  EXPECT_FALSE(is_own_net_seat_human_declarer(NONE));
  // The contract stays the same, so South's new kind alone turns this answer to true.
  set_player_type(SOUTH, KIND_EXTERN, 'U');
  EXPECT_TRUE(is_own_net_seat_extern_only(SOUTH));
  EXPECT_FALSE(is_own_net_seat_extern_only(NORTH));
  EXPECT_FALSE(is_own_net_seat_extern_only(NONE));
}

}  // namespace
