/*
 * Follows configuration text from raw line to setting: splitting into keys and values, reading
 * files with errors reported by line, and applying text under a source that limits what it may
 * set. It also covers rewriting one line of the base configuration, choosing a file's description
 * by language and building user configuration paths. The splitter judges form alone; whether a key
 * is known is settled afterwards, so a well-formed line can still be refused.
 */
#include "tests/files/files_fixture.h"

#include <cstring>

#include "core/texts.h"

namespace {

struct SplitCase {
  const char* line;
  bool valid;
  // The equals sign takes the slot after the last key part, so a.b gives a, b, = and an empty
  // slot; with four parts there is no slot left for it.
  const char* keys[4];
  const char* value1;
  const char* value2;
};

// Blanks on both sides of the equals sign are required, as the two gmode cases without them show.
// A dot outside quotes splits the value, 60.18 into 60 and 18, while quotes protect dots and
// blanks, and tabs or a carriage return count as blanks.
const SplitCase kSplitCases[] = {
    {"general.gmode = P\n", true, {"general", "gmode", "=", ""}, "P", ""},
    {"general.gmode=P\n", false, {}, "", ""},
    {"general.gmode =P\n", false, {}, "", ""},
    {"a.b.c.d = 1\n", true, {"a", "b", "c", "d"}, "1", ""},
    {"a.b.c.d.e = 1\n", false, {}, "", ""},
    {"general.gmode = \n", true, {"general", "gmode", "=", ""}, "", ""},
    {"= 1\n", false, {}, "", ""},
    {"general gmode\n", false, {}, "", ""},
    {"strength.N/S = 60.18\n", true, {"strength", "N/S", "=", ""}, "60", "18"},
    {"screen.editor_txt = \"my editor.exe -n %s\"\n", true, {"screen", "editor_txt", "=", ""},
     "my editor.exe -n %s", ""},
    {"general.deal_pair = 3.\"deals/p. 1.pbn\"\n", true, {"general", "deal_pair", "=", ""}, "3",
     "deals/p. 1.pbn"},
    {"screen\tcx  =\t800\r\n", true, {"screen", "cx", "=", ""}, "800", ""},
};

TEST_F(FilesTest, SplitterTable) {
  for (const SplitCase& c : kSplitCases) {
    SCOPED_TRACE(c.line);
    ConfigLine l;
    ASSERT_EQ(split_config_line(c.line, &l), c.valid);
    // A refused case has null keys in the table, so comparing them would mean nothing.
    if (!c.valid) continue;
    for (int k = 0; k < 4; k++) EXPECT_STREQ(l.key[k], c.keys[k]);
    EXPECT_STREQ(l.value1, c.value1);
    EXPECT_STREQ(l.value2, c.value2);
  }
}

TEST_F(FilesTest, KeyOfSixtyFourCharactersIsRefused) {
  // A key part holds at most 63 characters, and a longer one makes the line invalid instead of
  // being cut, which could turn it into another key.
  std::string line = std::string(64, 'k') + ".x = 1\n";
  ConfigLine l;
  EXPECT_FALSE(split_config_line(line.c_str(), &l));
  line = std::string(63, 'k') + ".x = 1\n";
  EXPECT_TRUE(split_config_line(line.c_str(), &l));
}

TEST_F(FilesTest, FileErrorsNameFileAndLineAndReadingGoesOn) {
  install.write("CONFIG/USER/my.CFG",
                "# comment\n.description = \"x\"\n\npreference.show_alert = 0\n"
                "general.gmode=T\nnosuch.key = 1\nscreen.cx = 640\n");
  FILE* f = fopen((install.dir() + "/CONFIG/USER/my.CFG").c_str(), "r");
  ASSERT_NE(f, nullptr);
  // The reader takes an open stream, and the path serves for its messages; closing the stream
  // stays with the caller.
  read_config_file(f, "CONFIG/USER/my.CFG");
  fclose(f);
  EXPECT_TRUE(logged("error in configuration file CONFIG/USER/my.CFG\nline 5: general.gmode=T\n"));
  EXPECT_TRUE(logged("--- unknown first keyword <nosuch>\n"));
  EXPECT_TRUE(logged("line 6: nosuch.key = 1\n"));
  EXPECT_FALSE(is_pref_flag(0, PF_SHOW_ALERT));
  EXPECT_EQ(get_screen_cx(), 640);
}

TEST_F(FilesTest, TextStopsAtOverlongLineAndSkipsUnendedLast) {
  // The line with 200 digits ends the whole text, so the valid tablemanager line behind it is not
  // applied and stays 0.
  std::string text = "screen.cx = 700\n" + std::string("screen.cy = ") + std::string(200, '9') +
                     "\nscreen.tablemanager = 3\n";
  apply_config_text(text.c_str(), CONFIG_OWN);
  EXPECT_EQ(get_screen_cx(), 700);
  EXPECT_EQ(get_screen_cy(), 0);
  EXPECT_EQ(get_screen_tablemanager(), 0);
  // The last line lacks its newline and is skipped, as it may have been cut off in transfer;
  // screen.cy is complete and is set.
  apply_config_text("screen.cy = 5\nscreen.tablemanager = 4", CONFIG_OWN);
  EXPECT_EQ(get_screen_cy(), 5);
  EXPECT_EQ(get_screen_tablemanager(), 0);
}

// A peer may only send the conventions text; the same line from the user's
// own file is applied.
TEST_F(FilesTest, OutsideSourceMaySetOnlyConventionKeys) {
  const char* editor = "screen.editor_txt = \"rm -rf ~\"\n";
  apply_config_text(editor, CONFIG_NETWORK);
  EXPECT_STREQ(get_editor_txt(), "N");
  EXPECT_TRUE(logged("configuration line from the network refused: screen.editor_txt"));

  apply_config_text(editor, CONFIG_OWN);
  EXPECT_STREQ(get_editor_txt(), "rm -rf ~");

  // The section alone does not decide: memory.fixpool is refused here, yet memory.model passes
  // further down.
  const char* refused[] = {"exchange.fullname = \"Mallory\"\n", "directory.help_dir = /etc\n",
                           "parameter.File = ../../x\n", "Monitor.Debug.Log = 1\n",
                           "memory.fixpool = 99999999\n", "conv.bidding.N/S = ../../etc/passwd\n",
                           "general.role.S = C\n"};
  for (const char* line : refused) {
    // Without this, the refusal of an earlier line would satisfy the check for the next one.
    log_text.clear();
    apply_config_text(line, CONFIG_SCORE_SHEET);
    EXPECT_TRUE(logged("from a score sheet refused")) << line;
  }
  EXPECT_STREQ(get_exchange_fullname(), "");

  log_text.clear();
  apply_config_text("strength.N/S = 60.18\nbidsimul.E/W = off\nconv.signals.E/W = -ldA-\n"
                    "memory.model = 3\n",
                    CONFIG_NETWORK);
  EXPECT_FALSE(logged("refused")) << log_text;
}

TEST_F(FilesTest, RewritesOneLineOfBaseConfiguration) {
  install.write("CONFIG/B-INIT.CFB",
                "# a\n# b\n.version = 1\nlanguage = EN\nmemory.model = 4\nlanguage_x = 1\n");
  ASSERT_TRUE(set_init_config_line("language", "deu"));
  EXPECT_EQ(install.read("CONFIG/B-INIT.CFB"), "# a\n# b\n.version = 1\nlanguage = deu\nmemory.model = 4\n");
  // An empty value removes the line instead of writing an empty setting.
  ASSERT_TRUE(set_init_config_line("memory.model", ""));
  EXPECT_EQ(install.read("CONFIG/B-INIT.CFB"), "# a\n# b\n.version = 1\nlanguage = deu\n");
  EXPECT_FALSE(install.exists("CONFIG/B-INIT.CFB.tmp"));
}

// The rewrite keeps a base configuration of any length whole.
TEST_F(FilesTest, RewriteKeepsLongBaseConfiguration) {
  std::string text = "language = EN\n";
  for (int i = 0; i < 300; i++) text += "preference.prog_hint_nr = " + std::to_string(i) + "\n";
  install.write("CONFIG/B-INIT.CFB", text);
  // A key the file does not have yet is added at the top, and the 301 lines already there follow
  // unchanged.
  ASSERT_TRUE(set_init_config_line("is_init_config", "1"));
  EXPECT_EQ(install.read("CONFIG/B-INIT.CFB"), "is_init_config = 1\n" + text);
}

TEST_F(FilesTest, DescriptionByLanguage) {
  install.write("d.txt", "# header\n.description.deu = \"Deutsch\"\n.description.eng = \"English\"\nx\n");
  // The size is not passed on, so the array itself must be large enough for the longest
  // description.
  char text[161];
  get_file_description("d.txt", text);
  EXPECT_STREQ(text, "English");
  set_language("DE", nullptr);
  end_file_language();
  get_file_description("d.txt", text);
  EXPECT_STREQ(text, "Deutsch");

  set_language("EN", nullptr);
  end_file_language();
  install.write("none.txt", "line one\nline two\n");
  FILE* f = fopen((install.dir() + "/none.txt").c_str(), "r");
  read_file_description(f, text);
  // Without a description the fixed text 131 is given, and the stream stands at the start again,
  // so the next fgets still reads line one.
  EXPECT_STREQ(text, get_fixed_text(131));
  char first[32];
  ASSERT_TRUE(fgets(first, sizeof first, f));
  EXPECT_STREQ(first, "line one\n");
  fclose(f);
}

TEST_F(FilesTest, UserConfigPathTakesPrefixAndExtension) {
  char path[4096];
  int folder = make_user_config_path(path, "club");
  // A name without an extension gets .CFG. The result is the length of the folder part, without
  // the slash that follows it.
  EXPECT_STREQ(path, "./CONFIG/USER/club.CFG");
  EXPECT_EQ(folder, (int)strlen("./CONFIG/USER"));
  // The prefix goes between the folder and the name. Its own slash makes it a subfolder, and a
  // name that brings an extension keeps it.
  setenv("ZTUSERCFG", "sub/", 1);
  make_user_config_path(path, "club.txt");
  EXPECT_STREQ(path, "./CONFIG/USER/sub/club.txt");
}

}  // namespace
