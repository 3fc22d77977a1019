/*
 * Checks what single configuration keywords do: which lines the dispatcher takes, and what the
 * accepted ones leave in the game, engine, network, exchange and display settings. Values go in
 * through apply or a direct setter and are read back through getters. Seats count from 0 for North
 * clockwise to 3 for West, and sides are 0 for N/S and 1 for E/W. Settings last through a test, so
 * later checks often build on the lines before them.
 */
#include "tests/files/files_fixture.h"

#include "bidding/config_services.h"
#include "core/driver_state.h"
#include "core/pools.h"
#include "core/score.h"

namespace {

// Lines and whether the dispatcher takes them (1) or refuses them (0).
struct DispatchCase {
  const char* line;
  int answer;
};

// An answer of 0 can come from a bad seat, side, value or index as well as from an unknown word.
// exchange.author.0 and exchange.author.11, for example, are refused for their index alone.
const DispatchCase kDispatchCases[] = {
    {"language = DE\n", 1},
    {"train.x = 1\n", 1},
    {"screen_owl.x = 1\n", 1},
    {"startfile = x\n", 1},
    {"nosuch = 1\n", 0},
    {"general.nosuch = 1\n", 0},
    {"general.role.X = C\n", 0},
    {"general.role.S = Q\n", 0},
    {"general.view.N = Q\n", 0},
    {"general.scoring = Z\n", 0},
    {"engine.bidding.E = other\n", 0},
    {"engine.bidding.X = wb5\n", 0},
    {"engine.flying.E = wb5\n", 0},
    {"memory.nosuch = 1\n", 0},
    {"memory.bid_ids = 1\n", 1},
    {"strength.X = 40\n", 0},
    {"bidsimul.X = off\n", 0},
    {"preference.nosuch = 1\n", 0},
    {"conv.nosuch.N = x\n", 0},
    {"conv.lead.N/S.X = -hiA-\n", 0},
    {"conv.lead.X = -hiA-\n", 0},
    {"exchange.nosuch = x\n", 0},
    {"exchange.author.0 = \"x\"\n", 0},
    {"exchange.author.11 = \"x\"\n", 0},
    {"parameter.X.name = 1\n", 0},
    {"screen.nosuch = 1\n", 0},
    {"screen.bidhelpitem.10 = doc.pdf.\"Menu\"\n", 0},
    {"directory.nosuch = 1\n", 0},
    {"directory.logo2 = x\n", 1},
    {"Monitor.Nosuch.Log = 1\n", 0},
};

TEST_F(FilesTest, DispatcherTable) {
  // The log is not cleared between cases, so the two checks after the loop look at the reports of
  // the whole table.
  for (const DispatchCase& c : kDispatchCases) EXPECT_EQ(apply(c.line), c.answer) << c.line;
  EXPECT_TRUE(logged("--- unknown first keyword <nosuch>\n"));
  EXPECT_TRUE(logged("--- unknown second keyword <nosuch>\n"));
}

TEST_F(FilesTest, SwitchIsOnOnlyForOne) {
  EXPECT_EQ(apply("preference.show_alert = 0\n"), 1);
  EXPECT_FALSE(is_pref_flag(0, PF_SHOW_ALERT));
  apply("preference.show_alert = 1\n");
  EXPECT_TRUE(is_pref_flag(0, PF_SHOW_ALERT));
  // The flag was switched on just before, so finding it off shows that yes clears it and is not
  // merely ignored.
  apply("preference.show_alert = yes\n");
  EXPECT_FALSE(is_pref_flag(0, PF_SHOW_ALERT));
  // The second flag word must hold its start value plus this one bit, which also shows that the
  // show_alert lines left it alone.
  apply("preference.no_symbols = 1\n");
  EXPECT_EQ(get_pref_flags(1), PREF_FLAGS2_START | PF2_NO_SYMBOLS);
}

TEST_F(FilesTest, GameSettings) {
  apply("general.gmode = T\n");
  EXPECT_EQ(get_game_mode(), 1);
  // Refused because the game mode is 1 at this point; the same line is taken once the mode is back
  // at 0.
  EXPECT_EQ(apply("general.cheating = A\n"), 0);
  set_game_mode(0);
  EXPECT_EQ(apply("general.cheating = A\n"), 1);
  EXPECT_EQ(get_cheating_mode(), 6);
  EXPECT_EQ(apply("engine.bidding.E = wb5\n"), 1);
  EXPECT_EQ(get_engine_bidding(1), 1);
  EXPECT_EQ(get_engine_bidding(0), 0);
  apply("general.role.N = H\n");
  EXPECT_EQ(get_player_type(0), 0);
  apply("general.scoring = P\n");
  EXPECT_EQ(get_scoring_kind(), 2);
  apply("bidsimul.N/S = ext\n");
  apply("bidsimul.E/W = off\n");
  EXPECT_EQ(get_bidsimul_mode(0), 2);
  EXPECT_EQ(get_bidsimul_mode(1), 1);
  apply("memory.model = 2\n");
  EXPECT_EQ(get_memory_model(), 2);
}

TEST_F(FilesTest, RoleIsIgnoredInClosedRoom) {
  set_player_type(2, 0, 'I');
  set_closed_room_mode();
  // South starts with type 0. In the closed room the line is answered with 1, as if applied, but
  // the type stays as it was.
  EXPECT_EQ(apply("general.role.S = C\n"), 1);
  EXPECT_EQ(get_player_type(2), 0);
}

TEST_F(FilesTest, NetworkListsAndPort) {
  // Colons stand for the dots of an address, because an unquoted dot would split the value in two;
  // a bar separates the slots.
  apply("directory.network_addr = 192:168:0:10|10:0:0:2\n");
  EXPECT_STREQ(get_network_addr(0), "192.168.0.10");
  EXPECT_STREQ(get_network_addr(1), "10.0.0.2");
  EXPECT_EQ(get_network_addr(2), nullptr);
  // A new line replaces the whole list: the empty part before the first bar clears slot 0, h:x
  // lands in slot 1 and b in slot 3.
  apply("directory.network_addr = |h:x|a|b|c|d\n");
  EXPECT_EQ(get_network_addr(0), nullptr);
  EXPECT_STREQ(get_network_addr(1), "h.x");
  EXPECT_STREQ(get_network_addr(3), "b");
  // Phone numbers keep their colon, unlike addresses.
  apply("directory.network_phonenum = 0301:2\n");
  EXPECT_STREQ(get_network_phonenum(0), "0301:2");
}

TEST_F(FilesTest, ExchangeListsAndMostRecentlyUsed) {
  // The file counts slots from 1 and the array from 0, so author.3 fills index 2 and raises the
  // count to 3 although the first two were not given.
  EXPECT_EQ(apply("exchange.author.3 = \"C. Dee\"\n"), 1);
  EXPECT_EQ(get_config().exchange.author_count, 3);
  EXPECT_STREQ(get_config().exchange.authors[2], "C. Dee");

  reset_config_record();
  // The latest name moves to the front and is not doubled: A, then B A, C B A, B C A, and at last
  // D B C A.
  for (const char* name : {"A", "B", "C", "B", "D"}) add_exchange_author(name);
  ASSERT_EQ(get_config().exchange.author_count, 4);
  const char* expected[] = {"D", "B", "C", "A"};
  for (int i = 0; i < 4; i++) EXPECT_STREQ(get_config().exchange.authors[i], expected[i]);
  EXPECT_EQ(add_exchange_author("D"), 1);
  EXPECT_EQ(add_exchange_author(""), 0);
  EXPECT_EQ(add_exchange_author(std::string(80, 'x').c_str()), 0);
  // Twelve names meet ten places, so P0 and P1 fall off the end and P2 is last. The list is in the
  // file without a separate save call.
  for (int i = 0; i < 12; i++) add_exchange_partner(("P" + std::to_string(i)).c_str());
  EXPECT_EQ(get_config().exchange.partner_count, 10);
  EXPECT_STREQ(get_config().exchange.partners[0], "P11");
  EXPECT_STREQ(get_config().exchange.partners[9], "P2");
  EXPECT_NE(install.read("CONFIG/B-EXCHANGE.CFB").find("exchange.partner.10 = \"P2\""), std::string::npos);
}

TEST_F(FilesTest, PlayerNames) {
  set_player_name(1, "Jo_Ann", 'U');
  EXPECT_STREQ(get_player_name(1, false), "Jo Ann");
  EXPECT_STREQ(get_player_name(1, true), "Jo_Ann");
  EXPECT_TRUE(is_player_name_set(1));
  // A name of 24 characters is too long and is dropped whole, so the earlier name stays.
  set_player_name(1, std::string(24, 'x').c_str(), 'U');
  EXPECT_STREQ(get_player_name(1, false), "Jo Ann");
  // The seat's own word counts as no name: East for seat 1 clears the mark that a name was set.
  set_player_name(1, "East", 'U');
  EXPECT_FALSE(is_player_name_set(1));
  EXPECT_FALSE(get_config().player_name_set[1]);
  EXPECT_STREQ(get_player_name(1, false), "East");
  EXPECT_STREQ(get_player_name(7, false), "??");
}

TEST_F(FilesTest, HelpItemsByPlatformFamily) {
  fake_nt_platform = true;
  // On the faked NT platform a w9x item is answered with 1 but sets nothing; the wxx item and the
  // one without a family are passed on.
  EXPECT_EQ(apply("screen.bidhelpitem.w9x2 = a.pdf.\"A\"\n"), 1);
  EXPECT_TRUE(fake_journal.empty());
  EXPECT_EQ(apply("screen.bidhelpitem.wxx2 = b.pdf.\"B\"\n"), 1);
  // The quotes keep c.pdf together. Without them, b.pdf."B" above splits at the first dot into b
  // and pdf.
  EXPECT_EQ(apply("screen.bidhelpitem.3 = \"c.pdf\".\"C\"\n"), 1);
  ASSERT_EQ(fake_journal.size(), 2u);
  EXPECT_EQ(fake_journal[0], "set_bidhelpitem 2 b pdf");
  EXPECT_EQ(fake_journal[1], "set_bidhelpitem 3 c.pdf C");
}

TEST_F(FilesTest, EditorCommandsLimitedAndDefaulted) {
  EXPECT_STREQ(get_editor_txt(), "N");
  EXPECT_STREQ(get_editor_doc(), "D");
  std::string line = "screen.editor_doc = \"" + std::string(160, 'x') + "\"\n";
  EXPECT_EQ(apply(line.c_str()), 0);
  EXPECT_STREQ(get_editor_doc(), "D");
}

TEST_F(FilesTest, SouthPlayerFollowsHumanNorth) {
  for (int s = 0; s < 4; s++) set_player_type(s, 2, 'I');
  set_player_type(0, 0, 'U');
  EXPECT_EQ(get_south_player(), 0);
  // The test relies on this switch being on at the start: with it, human North plays as South too;
  // without it, South is seat 2 itself.
  set_pref_flag(0, PF_NORTH_TO_SOUTH, false);
  EXPECT_EQ(get_south_player(), 2);
}

}  // namespace
