/*
 * Checks how configuration state reaches the disk and comes back: preferences, snapshots, the
 * match file, the exchange identity with its sealed password, first-run lines and the conventions
 * text. Many tests begin with start, which loads the base configuration of the source tree from
 * the install folder in the program's own order. Much rests on tracking changes: values just
 * loaded count as unchanged, later ones mark the configuration as changed, and saving clears that
 * mark. Files are compared as text, or by inode where a needless rewrite would matter.
 */
#include "tests/files/files_fixture.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "game/startup.h"
#include "core/pools.h"
#include "files/secret_store.h"

namespace {

// ZB_SOURCE_DIR must be set, as a null pointer from getenv cannot become a string. A file that
// cannot be opened gives an empty text.
std::string base_configuration() {
  std::ifstream in(std::string(getenv("ZB_SOURCE_DIR")) + "/data/CONFIG/B-INIT.CFB");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class WriterTest : public FilesTest {
 protected:
  // The configuration files read as the start-up reads them: the base
  // configuration, the initial player kinds, then the state files.
  void start() {
    install.write("CONFIG/B-INIT.CFB", base_configuration());
    // A failure here leaves start but not the test that called it, so checks after start still
    // run.
    ASSERT_TRUE(load_config_files(true));
    // The kinds are set between the two loads so that a role line in a state file can still
    // replace them.
    for (int seat = 0; seat < 4; seat++) set_player_type(seat, seat == 2 ? KIND_HUMAN : KIND_COMPUTER, 'I');
    load_config_files(false);
  }
};

const char kPreferHeader[] = "# Zentor Bridge - stored preferences\n.version = 17.1\n\n";

TEST_F(WriterTest, BaseConfigurationReadsWithoutErrors) {
  start();
  // Reading the shipped file must also leave both flag words at their built-in start values, so
  // the two have to be kept in step.
  EXPECT_FALSE(logged("error in configuration")) << log_text;
  EXPECT_EQ(get_pref_flags(0), PREF_FLAGS1_START);
  EXPECT_EQ(get_pref_flags(1), PREF_FLAGS2_START);
  EXPECT_EQ(get_memory_model(), 4);
}

TEST_F(WriterTest, UnchangedRunLeavesPreferencesUntouched) {
  std::string stored = std::string(kPreferHeader) +
                       "preference.show_alert = 0\npreference.prog_hint_nr = 7\n"
                       "directory.network_addr = 10:0:0:1\n";
  install.write("CONFIG/B-PREFER.CFB", stored);
  // The inode tells a file left alone from one replaced by an identical copy, which comparing the
  // text could not.
  ino_t before = inode("CONFIG/B-PREFER.CFB");
  start();
  EXPECT_FALSE(is_pref_flag(0, PF_SHOW_ALERT));
  // The stored file turned show_alert off, but that came from loading and so is no change.
  EXPECT_FALSE(is_config_changed());
  ASSERT_TRUE(save_preferences());
  EXPECT_EQ(inode("CONFIG/B-PREFER.CFB"), before);
  EXPECT_EQ(install.read("CONFIG/B-PREFER.CFB"), stored);
}

TEST_F(WriterTest, OneChangedPreferenceWritesOneLine) {
  start();
  ASSERT_TRUE(save_preferences());
  std::string plain = install.read("CONFIG/B-PREFER.CFB");
  // With nothing changed and no file stored, the save still makes one, holding the header and
  // prog_hint_nr.
  EXPECT_EQ(plain, std::string(kPreferHeader) + "preference.prog_hint_nr = 0\n");
  apply("preference.show_alert = 0\n");
  ASSERT_TRUE(save_preferences());
  EXPECT_EQ(install.read("CONFIG/B-PREFER.CFB"),
            std::string(kPreferHeader) + "preference.show_alert = 0\npreference.prog_hint_nr = 0\n");
  EXPECT_FALSE(install.exists("CONFIG/B-PREFER.CFB.tmp"));
}

TEST_F(WriterTest, MissingFoldersAreMade) {
  // The prefix names a folder that does not exist yet, and saving has to create it before the
  // file.
  setenv("ZTUSERCFG", "team/", 1);
  ASSERT_TRUE(save_user_config_file("east", "d"));
  EXPECT_TRUE(install.exists("CONFIG/USER/team/east.CFG"));
}

TEST_F(WriterTest, NetworkAddressesJoinedInSlotOrder) {
  // Slot 1 stays empty and leaves no gap in the line: the addresses of slots 0 and 2 are joined by
  // a single bar, with colons for dots.
  set_network_addr(0, "192.168.1.2");
  set_network_addr(2, "10.0.0.1");
  std::string out;
  write_network_config_lines(&out, false);
  EXPECT_EQ(out, "directory.network_addr = 192:168:1:2|10:0:0:1\n");
  out.clear();
  write_network_config_lines(&out, true);
  EXPECT_EQ(out, "");
}

TEST_F(WriterTest, ConfigurationStateAndSnapshot) {
  start();
  EXPECT_FALSE(is_config_changed());
  set_player_name(0, "J. R. Smith", 'U');
  apply("general.cheating = D\n");
  EXPECT_TRUE(is_config_changed());
  // Without a file name the state goes to B-AUTO.CFB. The save also becomes the new point of
  // comparison, so the configuration no longer counts as changed.
  save_config_file(nullptr, "mine", 0);
  EXPECT_FALSE(is_config_changed());
  std::string text = install.read("CONFIG/B-AUTO.CFB");
  EXPECT_NE(text.find(".description.eng = \"mine\"\n"), std::string::npos);
  // The line read gave the letter D; the file gets the whole word, and likewise O becomes Opponent
  // below.
  EXPECT_NE(text.find("general.cheating = Declarer"), std::string::npos) << text;
  EXPECT_NE(text.find("preference.north_player_name = \"J._R._Smith\"\n"), std::string::npos) << text;
  // A name with dots reads back whole.
  set_player_name(0, "", 'U');
  apply_config_text("preference.north_player_name = \"J._R._Smith\"\n", CONFIG_OWN);
  EXPECT_STREQ(get_player_name(0, false), "J. R. Smith");
  apply("general.cheating = O\n");
  ASSERT_TRUE(save_user_config_file("club", "club evening"));
  EXPECT_FALSE(is_config_changed());
  EXPECT_NE(install.read("CONFIG/USER/club.CFG").find("general.cheating = Opponent"), std::string::npos);
  // The list of default bidding systems has been written as well, though no call here names it.
  EXPECT_NE(install.read("CONFIG/BIDRULE/DEFAULT.BRS").find("# Zentor Bridge default bidding systems:"),
            std::string::npos);
}

TEST_F(WriterTest, MatchControlFile) {
  start();
  ASSERT_EQ(save_match_state('D'), 1);
  std::string text = install.read("CONFIG/B-MATCH.CFB");
  // Finding the text at position 0 with rfind is a test for a prefix. It stops at .date because
  // the date differs from run to run.
  EXPECT_EQ(text.rfind("# Zentor Bridge match control file\n.version = 17.1\n\n.date = ", 0), 0u);
  EXPECT_NE(text.find("general.savestate = D\n"), std::string::npos);
  EXPECT_NE(text.find("general.deal_number = 0.0\n"), std::string::npos);
  // The word old shows whether the file is touched. In game mode 1 the call still answers 1 but
  // writes nothing, and the closed-room save likewise succeeds without making a file.
  install.write("CONFIG/B-MATCH.CFB", "old");
  set_game_mode(1);
  EXPECT_EQ(save_match_state('F'), 1);
  EXPECT_EQ(install.read("CONFIG/B-MATCH.CFB"), "old");
  EXPECT_TRUE(save_closed_room_config());
  EXPECT_FALSE(install.exists("CONFIG/B-CLOSED.CFB"));
}

TEST_F(WriterTest, PasswordRoundTripNeverInClear) {
  const char* password = "Zq7-secret";
  set_exchange_password(password);
  strcpy(edit_config().exchange.fullname, "Ann Lee");
  ASSERT_EQ(save_exchange_identity(), 1);
  std::string file = install.read("CONFIG/B-EXCHANGE.CFB");
  // The password may not appear in the file as typed; what is stored begins with zp1: and needs
  // the key file to be read again.
  EXPECT_EQ(file.find(password), std::string::npos);
  EXPECT_NE(file.find("exchange.password = \"zp1:"), std::string::npos);
  struct stat st;
  ASSERT_EQ(stat(get_secret_key_path().c_str(), &st), 0);
  // The mask removes the file type and keeps the permission bits: the owner alone may read and
  // write the key.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // Clears the values in memory, so what is found afterwards must have come from the file.
  reset_config_record();
  FILE* f = fopen((install.dir() + "/CONFIG/B-EXCHANGE.CFB").c_str(), "r");
  read_config_file(f, "CONFIG/B-EXCHANGE.CFB");
  fclose(f);
  EXPECT_STREQ(get_exchange_password(), password);
  EXPECT_STREQ(get_exchange_fullname(), "Ann Lee");

  // Refused lines are logged with the value masked.
  apply_config_text("exchange.password=Zq7-secret\n", CONFIG_OWN);
  apply_config_text("exchange.password = \"Zq7-secret\"\n", CONFIG_NETWORK);
  // An overlong line could be logged in pieces, with a later piece lacking the key that calls for
  // masking, so the log is searched for a mere run of Q.
  std::string long_line = "exchange.password = \"" + std::string(300, 'Q') + "\"\n";
  install.write("long.CFG", long_line);
  f = fopen((install.dir() + "/long.CFG").c_str(), "r");
  read_config_file(f, "long.CFG");
  fclose(f);
  EXPECT_TRUE(logged("exchange.password ****"));
  EXPECT_EQ(log_text.find("QQQ"), std::string::npos) << log_text;
  EXPECT_EQ(log_text.find(password), std::string::npos) << log_text;
}

TEST_F(WriterTest, ClearPasswordOfOlderFileIsSealedAtOnce) {
  install.write("CONFIG/B-EXCHANGE.CFB", "exchange.password = \"old-pw\"\n");
  start();
  // The clear password still works in this run, but loading alone has already replaced it in the
  // file, with no save call.
  EXPECT_STREQ(get_exchange_password(), "old-pw");
  EXPECT_EQ(install.read("CONFIG/B-EXCHANGE.CFB").find("old-pw"), std::string::npos);
}

TEST_F(WriterTest, SealedPasswordOfAnotherUserIsNotRestored) {
  std::string sealed;
  ASSERT_TRUE(protect_secret("pw", &sealed));
  // Moving the configuration home leads to a different key file, so the value sealed a moment ago
  // can no longer be opened, and the line is refused with the password left empty.
  setenv("XDG_CONFIG_HOME", (install.dir() + "/other").c_str(), 1);
  std::string line = "exchange.password = \"" + sealed + "\"\n";
  EXPECT_EQ(apply(line.c_str()), 0);
  EXPECT_STREQ(get_exchange_password(), "");
  EXPECT_TRUE(logged("cannot be restored"));
}

TEST_F(WriterTest, FirstRunStoresItsLinesInBaseConfiguration) {
  start();
  EXPECT_EQ(get_first_run_state(), 2);  // the base configuration says is_init_config = 0
  // Stands in for an earlier snapshot. It survives the call made in state 2, which passes true,
  // and is removed by the one in state 3, which passes false.
  install.write("CONFIG/B-AUTO.CFB", "x\n");
  EXPECT_EQ(store_init_config(get_first_run_state() == 2), 0x101);
  std::string base = install.read("CONFIG/B-INIT.CFB");
  // The newline in front makes the search match a whole line and not the tail of a longer key.
  EXPECT_NE(base.find("\nis_init_config = 1\n"), std::string::npos);
  EXPECT_EQ(base.find("is_init_config = 0"), std::string::npos);
  EXPECT_NE(base.find("strength.E/W = 40\n"), std::string::npos) << base;
  EXPECT_TRUE(install.exists("CONFIG/B-AUTO.CFB"));
  set_first_run_state(3);
  store_init_config(get_first_run_state() == 2);
  EXPECT_FALSE(install.exists("CONFIG/B-AUTO.CFB"));
  ASSERT_TRUE(store_init_language(LANG_GERMAN));
  EXPECT_NE(install.read("CONFIG/B-INIT.CFB").find("\nlanguage = deu\n"), std::string::npos);
}

TEST_F(WriterTest, ConventionsTextCarriesAllConventionLines) {
  start();
  char text[4000];
  // The builder and the check on outside text must agree: a key added to this text but not allowed
  // there would be refused when a peer sends it.
  build_conv_config_text(text, sizeof text, true);
  EXPECT_NE(strstr(text, "memory.model = 4\n"), nullptr) << text;
  EXPECT_NE(strstr(text, "bidsimul.E/W = auto\n"), nullptr);
  EXPECT_NE(strstr(text, "conv.signals.E/W = "), nullptr);
  // All of it passes the outside-source check.
  log_text.clear();
  apply_config_text(text, CONFIG_NETWORK);
  EXPECT_FALSE(logged("refused")) << log_text;
}

}  // namespace
