// The convention model: the definitions and a system's conventions section
// read from small fixture files, the layout scaling, the writer, the refusal
// to rewrite a system that was not read whole, and the system files' copy.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "biddingui/bidding_system_files.h"
#include "biddingui/convention_model.h"
#include "core/fileutil.h"
#include "core/letters.h"
#include "core/log.h"
#include "tests/support/temp_install.h"
#include "tests/support/file_text.h"

namespace {

// Each test reads convention definitions and a system file from a fresh temporary installation
// into the model and then checks the model, the log text or the file written back. The model, page
// table, layout, language and log sink outlive a single test, so the fixture's SetUp puts them
// into a known state first. A test that replaces a file on disk has to call read_conventions again
// before the model shows the change. Files are compared as whole strings, so a lost or added byte
// fails the test.
std::string captured;
void capture(const char* text, bool) { captured += text; }

// Reads from the source tree, not from the temporary installation, so the expected bytes stay the
// same after a test has rewritten the installed copy.
std::string fixture(const char* name) {
  return read_file(std::string(ZB_SOURCE_DIR_PATH "/tests/biddingui/fixtures/") + name);
}

// The pointer leads into the model's own list, so tests look an entry up again after every new
// read. Returns null for an unknown name, hence the ASSERT_NE before a pointer is used.
const convention_entry* find(const char* name) {
  for (const convention_entry& e : conventions())
    if (strcmp(e.name, name) == 0) return &e;
  return nullptr;
}

class ConventionModelTest : public ::testing::Test {
 protected:
  TempInstall install_;

  void SetUp() override {
    set_install_dir(install_.dir().c_str());
    reset_log_state();
    set_log_monitor_sink(capture);
    captured.clear();
    reset_language_state();
    // The scaling test leaves the layout at (0, 8). Without this reset, the positions expected
    // elsewhere would depend on the order of the tests.
    set_convention_layout(2, 9);
    free_conventions();
    clear_page_table();
    install_.write("MANUAL/BID-CNV.HLZ", fixture("BID-CNV.HLZ"));
    install_.write("CONFIG/BIDRULE/A-SAYC-I.RCE", fixture("A-SAYC-I.RCE"));
    choose_editor_system("A-SAYC-I");
  }
  void TearDown() override { free_conventions(); }

  // Reads definitions given as text in the language of the letter.
  void read_definitions(const std::string& text, char letter) {
    // Nothing is freed here: callers start with an empty model, because they count entries or
    // index them from 0. A failed ASSERT leaves only this helper, and the calling test runs on.
    install_.write("defs.txt", text);
    FILE* f;
    ASSERT_TRUE(open_file(&f, "defs.txt", "r", false));
    read_convention_definitions(f, letter);
    fclose(f);
  }
};

TEST_F(ConventionModelTest, ContinuationReplacesTextAndPositionOnlyInItsLanguage) {
  read_conventions();
  const convention_entry* stayman = find("S-Stayman");
  ASSERT_NE(stayman, nullptr);
  EXPECT_STREQ(stayman->text, "Stayman");
  EXPECT_EQ(stayman->x, 10);
  EXPECT_EQ(stayman->y, 30);
  EXPECT_STREQ(convention_page_at(0).title, "Openings");
  EXPECT_STREQ(convention_page_at(0).name, "opening");

  // Empties the list so that the German read of the same fixture cannot find the entry made by the
  // first read.
  free_conventions();
  read_definitions(fixture("BID-CNV.HLZ"), 'D');
  stayman = find("S-Stayman");
  ASSERT_NE(stayman, nullptr);
  EXPECT_STREQ(stayman->text, "Stayman-Konvention");
  EXPECT_EQ(stayman->x, 200);
  EXPECT_EQ(stayman->y, 40);
  EXPECT_STREQ(convention_page_at(0).title, "Eroeffnungen");
  // The next line after the continuation is still read as a line of its own.
  EXPECT_NE(find("NT-15-17"), nullptr);
}

TEST_F(ConventionModelTest, PositionsScaleByScreenClassAndCharacterWidth) {
  // Rows with width 8 differ only in screen class, and only y changes (80, 90). Rows with class 3
  // differ only in width, and only x changes (110, 100).
  struct Case {
    int screen_class, char_width, x, y;
  } cases[] = {{0, 8, 90, 80}, {1, 8, 90, 90}, {3, 10, 110, 100}, {3, 9, 100, 100}};
  for (const Case& c : cases) {
    set_convention_layout(c.screen_class, c.char_width);
    EXPECT_EQ(scale_convention_x(100), c.x) << c.screen_class;
    EXPECT_EQ(scale_convention_y(100), c.y) << c.screen_class;
  }
  // Boxes scale both corners.
  set_convention_layout(0, 8);
  read_conventions();
  // Two decorations come from the definitions and the third from the system file. The assertion
  // also guards the index below.
  ASSERT_EQ(page_decorations().size(), 3u);
  const page_decoration& box = page_decorations()[1];
  EXPECT_EQ(box.kind, 1);
  EXPECT_EQ(box.x, 4);
  EXPECT_EQ(box.y, 120);
  EXPECT_EQ(box.x2, 297);
  EXPECT_EQ(box.y2, 184);
}

TEST_F(ConventionModelTest, SystemSectionSetsStatesAndShowsNamedOnlyConventions) {
  read_conventions();
  // Check boxes have group -1, while radio buttons share a group number: NT-15-17 and NT-12-14 are
  // both in group 1, with states '1' and 'N'. A blank state marks a convention that is not shown.
  struct Want {
    const char* name;
    int state, page, is_check, group;
  } wants[] = {{"S-Stayman", 'Y', 0, 1, -1}, {"NT-15-17", '1', 0, 0, 1}, {"NT-12-14", 'N', 0, 0, 1},
               {"J-Jacoby", 'Y', 0, 1, -1},  {"M-Multi", 'N', 0, 1, -1},  {"B-Gambling", 'Y', 1, 1, -1},
               {"Q-Lebensohl", ' ', 1, 0, 2}, {"O-Michaels", '0', 1, 1, -1}};
  for (const Want& w : wants) {
    const convention_entry* e = find(w.name);
    ASSERT_NE(e, nullptr) << w.name;
    EXPECT_EQ(e->state, w.state) << w.name;
    EXPECT_EQ(e->page, w.page) << w.name;
    EXPECT_EQ(e->is_check, w.is_check) << w.name;
    EXPECT_EQ(e->group, w.group) << w.name;
    EXPECT_EQ(e->control_id, -1);
  }
  // The system's own '@' line adds a label after those of the definitions.
  ASSERT_EQ(page_decorations().size(), 3u);
  EXPECT_STREQ(page_decorations()[2].text, "Set by the system file");
  EXPECT_EQ(page_decorations()[2].page, 1);

  // A B convention the system does not name stays hidden; a later line wins;
  // an unknown name is logged and dropped at the next save.
  install_.write("CONFIG/BIDRULE/A-SAYC-I.RCE",
                 "# head\nConventions\nY S-Stayman\nN S-Stayman\nY Q-Lebensohl\nY Nobody-knows\n");
  // Reads again without free_conventions: B-Gambling, 'Y' before, must fall back to blank, so no
  // state survives from the earlier read.
  read_conventions();
  EXPECT_EQ(find("B-Gambling")->state, ' ');
  EXPECT_EQ(find("S-Stayman")->state, 'N');
  EXPECT_EQ(find("Q-Lebensohl")->state, 'Y');
  EXPECT_NE(captured.find("unknown convention Nobody-knows ignored"), std::string::npos);
  // Stayman ended as 'N' and the unknown name has no entry, so Lebensohl's is the only line left
  // in the section, followed by an empty line.
  EXPECT_EQ(format_conventions(), "# head\nConventions\nY Q-Lebensohl\n\n");
}

TEST_F(ConventionModelTest, WriterKeepsTheHeaderByteForByteAndOmitsBlankAndOffStates) {
  read_conventions();
  EXPECT_EQ(format_conventions(), fixture("A-SAYC-I.RCE"));

  // A header far beyond a thousand bytes, with CR LF lines, comes back whole.
  std::string header;
  // The lines add up to 1970 bytes: 31 fixed bytes in each of the 60, plus 110 digits.
  for (int i = 0; i < 60; i++) header += "# line " + std::to_string(i) + " of a long description\r\n";
  install_.write("CONFIG/BIDRULE/A-SAYC-I.RCE", header + "Conventions\r\nY J-Jacoby\r\n");
  read_conventions();
  EXPECT_GT(system_header().size(), 1000u);
  for (size_t i = 0; i < conventions().size(); i++)
    if (conventions()[i].state == 'Y') set_convention_state(i, 'N');
  ASSERT_TRUE(write_conventions());
  // The header keeps its CR LF, but the section is written anew with plain LF. With every 'Y'
  // turned to 'N' no convention line remains.
  EXPECT_EQ(install_.read("CONFIG/BIDRULE/A-SAYC-I.RCE"), header + "Conventions\n\n");
}

TEST_F(ConventionModelTest, RefusesToWriteUnlessBothFilesWereRead) {
  const std::string before = fixture("A-SAYC-I.RCE");
  // Without the definitions every convention line would be lost.
  install_.write("MANUAL/BID-CNV.HLZ", "");
  // Removes the file altogether, so the read meets a missing definitions file and not an empty
  // one.
  std::remove((install_.dir() + "/MANUAL/BID-CNV.HLZ").c_str());
  read_conventions();
  EXPECT_TRUE(conventions().empty());
  EXPECT_FALSE(write_conventions());
  EXPECT_EQ(install_.read("CONFIG/BIDRULE/A-SAYC-I.RCE"), before);

  // A missing system file is not created empty either.
  install_.write("MANUAL/BID-CNV.HLZ", fixture("BID-CNV.HLZ"));
  // The definitions are back in place, so this refusal can come only from the missing system file.
  choose_editor_system("B-NONE");
  read_conventions();
  EXPECT_FALSE(write_conventions());
  EXPECT_FALSE(install_.exists("CONFIG/BIDRULE/B-NONE.RCE"));
}

TEST_F(ConventionModelTest, MalformedLinesAreLoggedAndSkipped) {
  read_definitions(
      "@P p 0 \"Page\"\n"
      ".A-ok \"Fine\" p 10 10 C\n"
      ".A-kind \"Bad kind\" p 10 10 Z\n"
      ".A-pos \"No position\" p 10\n"
      ".A-group \"Bad group\" p 10 10 R40000\n"
      ".=skipped \"x\" p 1 1 C\n"
      ".dummy-one \"x\" p 1 1 C\n"
      ".A-far \"Off the pages\" 25 10 10 C\n"
      ".A-amp \"A&Eb&&Yc\" p 1 1 C\n"
      ".A-pos2 \"P kind\" p 1 1 P7\n",
      'E');
  EXPECT_NE(captured.find("inv (x) line: .A-kind"), std::string::npos);
  EXPECT_NE(captured.find("inv (i) line: .A-pos"), std::string::npos);
  EXPECT_NE(captured.find("inv (g) line: .A-group"), std::string::npos);
  // Of the nine convention lines three are logged as invalid, and the "=" and "dummy" names leave
  // no entry either, which makes four.
  ASSERT_EQ(conventions().size(), 4u);
  EXPECT_STREQ(conventions()[0].name, "A-ok");
  EXPECT_EQ(conventions()[1].page, 25);  // kept, shown nowhere
  // Read with the letter E, "&E" leaves nothing and "&&" leaves a single "&", after which the Y is
  // ordinary text.
  EXPECT_STREQ(conventions()[2].text, "Ab&Yc");
  // A P entry gets a single blank in place of its given text, starts as 'N' and takes the number
  // after the P as its group.
  EXPECT_STREQ(conventions()[3].text, " ");
  EXPECT_EQ(conventions()[3].state, 'N');
  EXPECT_EQ(conventions()[3].group, 7);
}

TEST_F(ConventionModelTest, RadioGroupsBreakAtCheckBoxesAndOtherGroups) {
  convention_entry r1{}, c{};
  r1.group = 1;
  c.is_check = 1;
  c.group = -1;
  int last = -1;
  // Each call updates last for the next one. A braced list evaluates its elements from left to
  // right, so the calls run in the order written.
  bool starts[] = {starts_control_group(&last, r1), starts_control_group(&last, r1), starts_control_group(&last, c),
                   starts_control_group(&last, r1)};
  EXPECT_TRUE(starts[0]);
  EXPECT_FALSE(starts[1]);
  EXPECT_TRUE(starts[2]);
  EXPECT_TRUE(starts[3]);  // R1, R1, C, R1: two radio groups

  EXPECT_EQ(text_width_estimate("ABCDEFGH", true), 88);
  // The results without the flag fit 9 per counted letter plus 1: 8 * 9 + 1 = 73, and 2 * 9 + 1 =
  // 19 for two letters or four narrow ones.
  EXPECT_EQ(text_width_estimate("ABCDEFGH", false), 73);
  EXPECT_EQ(text_width_estimate("\\cB", false), 19);  // the backslash is not counted
  EXPECT_EQ(text_width_estimate("iiii", false), 19);  // narrow letters count half
}

TEST_F(ConventionModelTest, CopyTakesOnlyPlainNamesAndRewritesTheDescription) {
  // The empty name passes this check too; blanks, dots, slashes and colons do not.
  for (const char* good : {"", "My-System_2", "Z9"}) EXPECT_TRUE(is_plain_system_name(good)) << good;
  for (const char* bad : {"my system", "../A-SAYC-I", "a/b", "x.RCE", "C:x"})
    EXPECT_FALSE(is_plain_system_name(bad)) << bad;

  EXPECT_EQ(copy_bidding_system("A-SAYC-I", "../../evil", "x", "eng"), COPY_BAD_NAME);
  // The description is stored between double quotes, so those inside it become single quotes.
  EXPECT_EQ(copy_bidding_system("A-SAYC-I", "My-System", "Mine \"quoted\"", "eng"), COPY_DONE);
  std::string copy = install_.read("CONFIG/BIDRULE/My-System.RCE");
  std::string want = fixture("A-SAYC-I.RCE");
  // The old text gives the length to cut, so it must match the fixture exactly. Both the English
  // and the German line turn into the same .description.eng line, which the copy therefore holds
  // twice.
  want.replace(want.find(".description.eng"), std::string(".description.eng = \"Standard American (test)\"").size(),
               ".description.eng = \"Mine 'quoted'\"");
  want.replace(want.find(".description.deu"), std::string(".description.deu = \"Standard Amerikanisch (Test)\"").size(),
               ".description.eng = \"Mine 'quoted'\"");
  EXPECT_EQ(copy, want);
  EXPECT_EQ(copy_bidding_system("A-SAYC-I", "My-System", "again", "eng"), COPY_EXISTS);
  // Had the refused copy written anything, the description would now read "again".
  EXPECT_EQ(install_.read("CONFIG/BIDRULE/My-System.RCE"), copy);
}

}  // namespace
