/*
 * Checks how the program starts and ends: first the command line, parsed on its own against a
 * table of cases, then complete runs of start_up in a temporary installation. Those tests write
 * the configuration files before the call, with different values for the same setting, so the
 * final value shows which files were read and in what order. The base configuration comes first,
 * then the bidding engine, then the state files, and a failure at either of the first two ends the
 * start with code 1 and an error text.
 */
#include "tests/files/files_fixture.h"

#include <cstring>

#include "core/fileutil.h"
#include "game/deal_source.h"
#include "game/startup.h"
#include "core/score.h"
#include "files/bidding_systems.h"
#include "files/deal_generator.h"
#include "files/game_log.h"


namespace {

// Arguments without the program name, which the loop puts in front, and the complete result
// expected from them. The first row, with no arguments, gives the defaults that the other rows
// depart from.
struct CommandCase {
  std::vector<const char*> args;
  bool closed_room;
  int log_number;
  const char* endpoint;
  int scoring, comparison, flags;
  bool quiet;
  const char* deal_file;
};

// Option values may be attached or follow as the next argument, and letters count in either case.
// An incomplete "-fs" changes nothing. The first argument that is no known option becomes the deal
// file and ends the parsing: "/tmp" and "d.bdl" leave the "-q" after them without effect, and "-x"
// is itself taken as the file.
const CommandCase kCommandCases[] = {
    {{}, false, 0, "", 1, 1, 0, false, ""},
    {{"-c", "3", "-h", "1234"}, true, 3, "1234", 1, 1, 0, false, ""},
    {{"-c3", "-h1234"}, true, 3, "1234", 1, 1, 0, false, ""},
    {{"-fsm", "deals.pbn"}, false, 0, "", 2, 1, 0, false, "deals.pbn"},
    {{"-FSP", "deals.pbn"}, false, 0, "", 2, 1, 0, false, "deals.pbn"},
    {{"-fcC", "deals.pbn"}, false, 0, "", 1, 0, 0, false, "deals.pbn"},
    {{"-fs", "deals.pbn"}, false, 0, "", 1, 1, 0, false, "deals.pbn"},
    {{"-x", "deals.pbn"}, false, 0, "", 1, 1, 0, false, "-x"},
    {{"/Q"}, false, 0, "", 1, 1, 0, true, ""},
    {{"-q"}, false, 0, "", 1, 1, 0, true, ""},
    {{"-l", "-sp", "-n2"}, false, 0, "", 1, 1, 2 | 256, false, ""},
    {{"-lp", "-sb", "-lx"}, false, 0, "", 1, 1, 16 | 4, false, ""},
    {{"/tmp", "-q"}, false, 0, "", 1, 1, 0, false, "/tmp"},
    {{"-h", "zb-main-42", "-c", "5", "d.bdl", "-q"}, true, 5, "zb-main-42", 1, 1, 0, false, "d.bdl"},
};

TEST(CommandLineTest, OptionTable) {
  for (const CommandCase& c : kCommandCases) {
    std::vector<const char*> argv = {"zbridge"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(argv.size() > 1 ? argv[1] : "(none)");
    CommandLine cl;
    parse_command_line((int)argv.size(), argv.data(), &cl);
    EXPECT_EQ(cl.closed_room, c.closed_room);
    EXPECT_EQ(cl.log_number, c.log_number);
    EXPECT_STREQ(cl.endpoint, c.endpoint);
    EXPECT_EQ(cl.file_scoring, c.scoring);
    EXPECT_EQ(cl.file_comparison, c.comparison);
    EXPECT_EQ(cl.call_text_flags, c.flags);
    EXPECT_EQ(cl.quiet, c.quiet);
    EXPECT_STREQ(cl.deal_file, c.deal_file);
  }
}

TEST(CommandLineTest, ValuesFromNextArgument) {
  // Covers one option with its value in the next argument, one with the value attached and one
  // that takes none.
  const char* argv[] = {"zbridge", "-a", "10.1.1.1", "-rmine", "-i"};
  CommandLine cl;
  parse_command_line(5, argv, &cl);
  EXPECT_STREQ(cl.own_address, "10.1.1.1");
  EXPECT_STREQ(cl.rule_file, "mine");
  EXPECT_TRUE(cl.first_run);
}

const char kBase[] = "language = EN\nmemory.model = 4\n";

TEST_F(FilesTest, SettledLanguageBringsItsDefaultBiddingSystems) {
  install.write("CONFIG/BIDRULE/B-BERN-M.RCE", "bern\n");
  set_language("EN", nullptr);
  // No bidding system was chosen, so settling on English gives both pairs the default one, whose
  // rule file is installed above.
  settle_program_language();
  EXPECT_EQ(get_language(), LANG_ENGLISH);
  EXPECT_STREQ(get_pair_bidsys_name(0), "B-BERN-M");
  EXPECT_STREQ(get_pair_bidsys_name(1), "B-BERN-M");
}

TEST_F(FilesTest, MissingBaseConfigurationEndsStartUp) {
  const char* argv[] = {"zbridge"};
  EXPECT_EQ(start_up(1, argv), 1);
  EXPECT_NE(strstr(get_start_up_error(), "/CONFIG/B-INIT.CFB"), nullptr) << get_start_up_error();
  EXPECT_TRUE(logged("- file missing: ./CONFIG/B-INIT.CFB\n"));
  EXPECT_TRUE(fake_journal.empty());
  // Shutting down must also succeed after a start that failed this early.
  EXPECT_EQ(shut_down(), 0);
}

TEST_F(FilesTest, FailedEngineStartReadsNoStateFiles) {
  install.write("CONFIG/B-INIT.CFB", kBase);
  install.write("CONFIG/B-AUTO.CFB", "screen.tablemanager = 9\n");
  const char* argv[] = {"zbridge"};  // no compiled rules installed
  EXPECT_EQ(start_up(1, argv), 1);
  EXPECT_NE(strstr(get_start_up_error(), "bidding engine"), nullptr);
  EXPECT_NE(strstr(get_start_up_error(), "BIDRULE/CMP"), nullptr) << get_start_up_error();
  // The 9 in B-AUTO.CFB was not taken over, which shows that the engine is started before the
  // state files are read.
  EXPECT_EQ(get_screen_tablemanager(), 0);
}

TEST_F(FilesTest, MainInstanceReadsStateFilesInOrder) {
  install.write("CONFIG/B-INIT.CFB", kBase);
  // Later files override earlier ones: screen.cx goes from 1 to 2 with B-PREFER, and screen.cy
  // from 2 to 3 with the user file listed in B-START. The table manager stays 1, since the 7
  // stands in B-CLOSED, which the main instance does not read.
  install.write("CONFIG/B-AUTO.CFB", "screen.tablemanager = 1\nscreen.cx = 1\n");
  install.write("CONFIG/B-PREFER.CFB", "screen.cx = 2\nscreen.cy = 2\n");
  install.write("CONFIG/B-START.CFB", "# users\nclub\nmissing\n");
  install.write("CONFIG/USER/club.CFG", "screen.cy = 3\n");
  install.write("CONFIG/B-CLOSED.CFB", "screen.tablemanager = 7\n");
  install.install_sample_rules();
  const char* argv[] = {"zbridge", "-fsm", "deals.pbn"};
  ASSERT_EQ(start_up(3, argv), 0);
  EXPECT_EQ(get_screen_tablemanager(), 1);
  EXPECT_EQ(get_screen_cx(), 2);
  EXPECT_EQ(get_screen_cy(), 3);
  // A listed user file that does not exist is logged but does not stop the start.
  EXPECT_TRUE(logged("cannot open the file ./CONFIG/USER/missing.CFG"));
  EXPECT_EQ(get_player_type(2), 0);
  EXPECT_EQ(get_player_type(0), 2);
  EXPECT_EQ(get_scoring_kind(), 2);
  EXPECT_EQ(get_comparison(), 1);
  EXPECT_EQ(get_deal_source(nullptr, 0), DSRC_FILE);
  EXPECT_STREQ(get_deal_file_path(), "deals.pbn");
}

TEST_F(FilesTest, ClosedRoomReadsClosedAndMatchFiles) {
  install.write("CONFIG/B-INIT.CFB", kBase);
  // A closed room takes its settings from B-CLOSED and B-MATCH. The preference and exchange files
  // hold values that would show if they were read: alerts would be off and the full name would be
  // X.
  install.write("CONFIG/B-AUTO.CFB", "general.cheating = W\n");
  install.write("CONFIG/B-PREFER.CFB", "preference.show_alert = 0\n");
  install.write("CONFIG/B-EXCHANGE.CFB", "exchange.fullname = \"X\"\n");
  install.write("CONFIG/B-CLOSED.CFB", "general.cheating = D\ngeneral.role.S = H\n");
  install.write("CONFIG/B-MATCH.CFB", "general.savestate = F\n");
  install.install_sample_rules();
  const char* argv[] = {"zbridge", "-c", "3", "-h", "1234"};
  ASSERT_EQ(start_up(5, argv), 0);
  EXPECT_TRUE(is_closed_room_instance());
  EXPECT_STREQ(get_main_instance_endpoint(), "1234");
  EXPECT_EQ(get_cheating_mode(), 3);
  EXPECT_TRUE(is_pref_flag(0, PF_SHOW_ALERT));
  EXPECT_STREQ(get_exchange_fullname(), "");
  EXPECT_EQ(get_savestate(), 'F');
  // All four seats are computers, South too, although B-CLOSED asks for a human there.
  for (int seat = 0; seat < 4; seat++) EXPECT_EQ(get_player_type(seat), 2);
}

TEST_F(FilesTest, ShutDownActsOnce) {
  // The game log of a run that dealt nothing is closed and removed.
  ASSERT_TRUE(open_game_log(nullptr));
  char path[300];
  make_game_log_path(path);
  EXPECT_TRUE(file_exists(path));
  EXPECT_EQ(shut_down(), 0);
  EXPECT_FALSE(file_exists(path));
  // The second call finds nothing left to close and still reports success.
  EXPECT_EQ(shut_down(), 0);
}

}  // namespace
