/*
 * Checks how bidding systems are loaded for the two pairs, from the defaults file, from the
 * language or by name, and how they are written back. Each test writes rule files into the
 * temporary installation, loads them and reads the fakes' journal, where a "make_convention" note
 * shows that a rule file was really read. The journal is cleared by the fixture before each test,
 * so the counts start at zero.
 */
#include "tests/files/files_fixture.h"

#include "files/bidding_systems.h"

namespace {

// Searching backwards from position 0 can match only at the start, so this counts the notes that
// begin with the prefix.
int notes(const std::string& prefix) {
  return (int)std::count_if(fake_journal.begin(), fake_journal.end(),
                            [&](const std::string& n) { return n.rfind(prefix, 0) == 0; });
}

TEST_F(FilesTest, DefaultSystemsFromFileWrittenBackUnchanged) {
  install.write("CONFIG/BIDRULE/DEFAULT.BRS", "# header\nN/S D-GER-BN\nE/W A-SAYC-I\n");
  install.write("CONFIG/BIDRULE/D-GER-BN.RCE", "ger\n");
  install.write("CONFIG/BIDRULE/A-SAYC-I.RCE", "sayc\n");
  load_default_bidding_systems(false);
  EXPECT_STREQ(get_pair_bidsys_name(0), "D-GER-BN");
  EXPECT_STREQ(get_pair_bidsys_name(1), "A-SAYC-I");
  EXPECT_EQ(fake_journal, (std::vector<std::string>{"make_convention 0 ger", "make_convention 1 sayc"}));
  save_default_bidding_systems(true, true);
  // The writer puts its own heading in place of "# header"; only the two system lines come back
  // unchanged.
  EXPECT_EQ(install.read("CONFIG/BIDRULE/DEFAULT.BRS"),
            "# Zentor Bridge default bidding systems:\nN/S D-GER-BN\nE/W A-SAYC-I\n");
}

TEST_F(FilesTest, OneLineGivesBothPairsOneRewoundFile) {
  install.write("CONFIG/BIDRULE/DEFAULT.BRS", "N/S " + std::string(40, 'L') + "\n");
  // The file carries 32 letters while the defaults line names 40, so it is found only if the name
  // is cut to 32 first.
  install.write("CONFIG/BIDRULE/" + std::string(32, 'L') + ".RCE", "long\n");
  load_default_bidding_systems(false);
  EXPECT_EQ(std::string(get_pair_bidsys_name(0)), std::string(32, 'L'));
  EXPECT_STREQ(get_pair_bidsys_name(1), get_pair_bidsys_name(0));
  // Both pairs must get the file's text, so the second reading has to start from the top again.
  EXPECT_EQ(fake_journal, (std::vector<std::string>{"make_convention 0 long", "make_convention 1 long"}));
}

TEST_F(FilesTest, LanguageDefaultWithoutFile) {
  set_language("FR", nullptr);
  end_file_language();
  install.write("CONFIG/BIDRULE/F-FRA-M.RCE", "fra\n");
  load_default_bidding_systems(false);
  EXPECT_STREQ(get_pair_bidsys_name(0), "F-FRA-M");
  EXPECT_STREQ(get_pair_bidsys_name(1), "F-FRA-M");
  // Clearing the journal separates the two loads: the second must add no note, as both pairs
  // already have their system.
  fake_journal.clear();
  load_default_bidding_systems(false);
  EXPECT_TRUE(fake_journal.empty());
}

TEST_F(FilesTest, PairSystemLoadAndConfigLines) {
  install.write("CONFIG/BIDRULE/A-SAYC-I.RCE", "sayc\n");
  EXPECT_EQ(load_pair_bidding_system(0, "A-SAYC-I", false), 1);
  // Loading the same name again succeeds without reading the file, so the count stays at 1;
  // passing true forces a new reading and raises it to 2.
  EXPECT_EQ(load_pair_bidding_system(0, "A-SAYC-I", false), 1);
  EXPECT_EQ(notes("make_convention"), 1);
  EXPECT_EQ(load_pair_bidding_system(0, "A-SAYC-I", true), 1);
  EXPECT_EQ(notes("make_convention"), 2);
  EXPECT_EQ(load_pair_bidding_system(1, "NOSUCH", false), 0);
  EXPECT_TRUE(logged("bidding system file <./CONFIG/BIDRULE/NOSUCH.RCE> missing\n"));
  std::string lines;
  write_bidsys_config_lines("conv.bidding", &lines, false);
  // Only N/S has a line, since the failed load left E/W without a system.
  EXPECT_EQ(lines, "conv.bidding.N/S = A-SAYC-I\n");
  save_default_bidding_systems(true, false);
  lines.clear();
  write_bidsys_config_lines("conv.bidding", &lines, false);
  // Once saved as the default, the system no longer needs a configuration line.
  EXPECT_EQ(lines, "");
}

}  // namespace

namespace {

// Names and descriptions of any length, as an imported file may carry them:
// the name is cut to its field and loaded, stored and compared cut; the
// pair's text stays within its bound however long the description is.
TEST_F(FilesTest, OverlongNameAndDescriptionStayInTheirFields) {
  std::string cut(BIDSYS_NAME_MAX, 'X');
  install.write("CONFIG/BIDRULE/" + cut + ".RCE",
                ".description.eng = \"" + std::string(600, 'd') + "\"\nlong\n");
  std::string given = cut + std::string(60, 'Y');
  EXPECT_EQ(load_pair_bidding_system(0, given.c_str(), false), 1);
  EXPECT_EQ(std::string(get_pair_bidsys_name(0)), cut);
  // The overlong name must be cut before it is compared with the stored one; otherwise it would
  // look new and be read again.
  EXPECT_EQ(load_pair_bidding_system(0, given.c_str(), false), 1);
  EXPECT_EQ(notes("make_convention"), 1);
  // The 64 extra bytes filled with '#' show an overrun: the one at BIDSYS_TEXT_MAX must survive
  // the formatting.
  char out[BIDSYS_TEXT_MAX + 64];
  memset(out, '#', sizeof out);
  format_pair_bidsys_text(0, out, true);
  EXPECT_LT(strlen(out), (size_t)BIDSYS_TEXT_MAX);
  EXPECT_EQ(out[BIDSYS_TEXT_MAX], '#');
  EXPECT_NE(std::string(out).find(cut + " (ddd"), std::string::npos);
}

}  // namespace
