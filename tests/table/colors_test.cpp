/*
 * Checks the named colours and the scheme files that change them, the names, size classes and suit
 * order of the card sets, and the table of text fonts. The colour tests write small scheme files
 * below an install folder, load them by name and read the colours back, while log text is gathered
 * in a string so that a complaint can be searched for. Colours, language and screen layout are
 * global state, so each group first puts back or sets the parts it depends on. The card set and
 * font tests run without the colour fixture.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "core/fileutil.h"
#include "core/letters.h"
#include "core/log.h"
#include "tests/support/temp_install.h"
#include "winkit/cards.h"
#include "winkit/colors.h"

namespace {

std::string syserr;
// Appends, so a test can search everything logged since SetUp, whichever line or file caused it.
void capture(const char* text, bool) { syserr += text; }

// Schemes add to the colours already loaded, so without reset_named_colors one test's values would
// show up in the next. The install folder is set before a test loads anything, because a scheme is
// looked up there by its bare name.
struct Colors : ::testing::Test {
  TempInstall install;
  void SetUp() override {
    reset_log_state();
    set_log_channel_flags(LOG_SYSERR, 1, true, false, false);
    set_log_monitor_sink(capture);
    syserr.clear();
    set_install_dir(install.dir().c_str());
    reset_named_colors();
  }
  // The name given here without folder or extension is the one load_color_scheme takes: "one"
  // becomes CONFIG/COLOR/one.COL.
  void scheme(const char* name, const std::string& text) {
    install.write(std::string("CONFIG/COLOR/") + name + ".COL", text);
  }
};

TEST_F(Colors, NamedColorValues) {
  // The low three bytes are blue, green and red from the top down, as in RGB(): 0x70 is blue 112,
  // 0x80 green 128, 0x00 red 0. The byte 0x02 sits above them.
  EXPECT_EQ(get_named_color(BG_TABLE), 0x02708000u);  // 0, 128, 112
  // Entry 74 has no name but still answers black with the 0x02 byte. Indexes outside the table, 75
  // and -1, give a plain 0, which therefore differs from a black entry.
  EXPECT_EQ(get_named_color(74), 0x02000000u);
  EXPECT_EQ(get_named_color(75), 0u);
  EXPECT_EQ(get_named_color(-1), 0u);
  EXPECT_STREQ(named_color_entry_at(PROZ_100).name, "PROZ_100");
  EXPECT_EQ(named_color_entry_at(74).name, nullptr);
}

TEST_F(Colors, FileLines) {
  scheme("one", "# BG_PLAYW 1,2,3\n\nBG_TABLE 10\n  BG_BOX 300,-1, 7\nbg_help 1,2,3\nBG_HELP\n"
                ".BLUE 1,1,1\n*BLUE 1,1,1\nFG_CONTROL 1 ,2,3\n");
  EXPECT_TRUE(load_color_scheme("one"));
  EXPECT_STREQ(get_color_scheme_name(), "one");
  EXPECT_EQ(get_named_color(BG_TABLE), 0x0200000au);                     // 10, 0, 0
  // 300 is 256 + 44 and leaves 44; -1 leaves 255. Blanks before the name and before the 7 do no
  // harm.
  EXPECT_EQ(get_named_color(BG_BOX), 0x02000000u | RGB(44, 255, 7));     // low 8 bits
  EXPECT_EQ(get_named_color(BG_HELP), 0x02000000u);                      // name alone: black
  EXPECT_EQ(get_named_color(BG_PLAYW), 0x02000000u | RGB(32, 64, 128));  // comment kept it
  // Lines that begin with a dot or a star change nothing, so BLUE keeps its built-in value.
  EXPECT_EQ(get_named_color(BLUE), 0x02000000u | RGB(0, 0, 128));
  // Reading stops at the blank after the 1, so green and blue stay 0 instead of becoming 2 and 3.
  EXPECT_EQ(get_named_color(FG_CONTROL), 0x02000000u | RGB(1, 0, 0));    // blank before comma
  EXPECT_NE(syserr.find("Unknown color <bg_help> (l 5), ignored"), std::string::npos) << syserr;
  EXPECT_TRUE(has_program_palette());
  // The palette holds the bare RGB value, without the 0x02 byte that get_named_color adds.
  EXPECT_EQ(get_program_palette()[BG_BOX], RGB(44, 255, 7));
}

TEST_F(Colors, SchemesAccumulateAndMissingOneIsReported) {
  scheme("a", "BG_TABLE 1,2,3\n");
  scheme("b", "BG_PLAYW 4,5,6\n");
  ASSERT_TRUE(load_color_scheme("a"));
  ASSERT_TRUE(load_color_scheme("b"));
  // Scheme b does not mention BG_TABLE, so the value from scheme a survives the second load.
  EXPECT_EQ(get_named_color(BG_TABLE), 0x02000000u | RGB(1, 2, 3));
  EXPECT_EQ(get_named_color(BG_PLAYW), 0x02000000u | RGB(4, 5, 6));
  EXPECT_FALSE(load_color_scheme("missing"));
  // A failed load leaves the name of the last scheme that did load.
  EXPECT_STREQ(get_color_scheme_name(), "b");
  EXPECT_NE(syserr.find("missing"), std::string::npos);
  EXPECT_FALSE(load_color_scheme(std::string(40, 'x').c_str()));
  EXPECT_STREQ(get_color_scheme_name(), "b");
  // The configuration key's and the preferences' form always answers 1.
  EXPECT_EQ(set_color_scheme("missing"), 1);
  EXPECT_STREQ(get_color_scheme_name(), "b");
  EXPECT_EQ(set_color_scheme("a"), 1);
  EXPECT_STREQ(get_color_scheme_name(), "a");
}

TEST_F(Colors, OverlongNameTokenIsUnknown) {
  std::string name(200, 'Q');
  scheme("long", name + " 1,2,3\nBG_TABLE 9,9,9\n");
  ASSERT_TRUE(load_color_scheme("long"));
  // The bad line is reported and skipped, and the line after it still takes effect.
  EXPECT_EQ(get_named_color(BG_TABLE), 0x02000000u | RGB(9, 9, 9));
  EXPECT_NE(syserr.find("Unknown color"), std::string::npos);
}

TEST_F(Colors, ShippedSchemesNameOnlyKnownColours) {
  // The shipped schemes are read from the source tree, so the environment must name its root.
  const char* root = getenv("ZB_SOURCE_DIR");
  ASSERT_TRUE(root);
  set_install_dir((std::string(root) + "/data").c_str());
  for (const char* s : {"colorb1", "colorb2", "colorb3", "colord1", "colord2", "coloru1", "coloru2"}) {
    EXPECT_TRUE(load_color_scheme(s)) << s;
  }
  // An unknown colour name would have left a message here, even though the load itself succeeds.
  EXPECT_EQ(syserr, "");
}

TEST(CardSets, LibraryNamesAndClasses) {
  EXPECT_EQ(card_library_name(0, 'A', 'E'), "C-54A-E");
  EXPECT_EQ(card_library_name(1, 'B', 'D'), "C-60B-D");
  EXPECT_EQ(card_library_name(2, 'A', 'D'), "C-72A-D");
  EXPECT_EQ(card_library_name(5, 'A', 'P'), "C-141B-P");
  const int main_class[6] = {0, 1, 2, 3, 4, 5}, view_class[6] = {0, 0, 1, 2, 3, 3};
  // The main window's set follows the screen class. The view set is one class smaller for 1 to 4,
  // two smaller for 5, and stays at 0 for class 0.
  for (int sc = 0; sc < 6; sc++) {
    EXPECT_EQ(card_size_class(sc, 0), main_class[sc]);
    EXPECT_EQ(card_size_class(sc, 1), view_class[sc]);
  }
}

TEST(CardSets, SuitOrder) {
  reset_language_state();
  card_set set;
  // Each suit takes a block of 13 pictures in the order given, with the ace first and the king
  // last. Hearts come second and fill 14 to 26, so their king is 26; diamonds start at 27, so
  // their two is 28.
  apply_suit_order(set, "S-H-D-C");
  EXPECT_EQ(card_picture_id(set, card_code(12, SPADES)), 1);    // ace of spades
  EXPECT_EQ(card_picture_id(set, card_code(11, HEARTS)), 26);   // king of hearts
  EXPECT_EQ(card_picture_id(set, card_code(0, DIAMONDS)), 28);  // two of diamonds
  EXPECT_EQ(card_picture_id(set, card_code(11, CLUBS)), 52);
  apply_suit_order(set, "S-H-D-");  // 6 characters: default blocks
  // In the default order hearts fill 1 to 13, clubs 14 to 26 and spades 40 to 52.
  EXPECT_EQ(card_picture_id(set, card_code(12, HEARTS)), 1);
  EXPECT_EQ(card_picture_id(set, card_code(11, HEARTS)), 13);
  EXPECT_EQ(card_picture_id(set, card_code(0, CLUBS)), 15);
  EXPECT_EQ(card_picture_id(set, card_code(11, SPADES)), 52);
}

}  // namespace

#include "winkit/fonts.h"
#include "winkit/layout.h"

namespace {

TEST(Fonts, KindTable) {
  reset_language_state();
  // The expected heights below hold for these layout values, so they are set by hand rather than
  // left to whatever ran before.
  edit_screen_layout().char_width = 8;
  edit_screen_layout().nt_tall_screen = 1;
  edit_screen_layout().height_step = 6;
  edit_screen_layout().font_step = 0;
  text_font_spec s = get_text_font_spec(0);
  EXPECT_STREQ(s.face, "System");
  EXPECT_STREQ(get_text_font_spec(1).face, "Fixedsys");
  s = get_text_font_spec(3);
  EXPECT_EQ(s.height, -21);
  EXPECT_EQ(s.weight, 700);
  EXPECT_EQ(get_text_font_spec(2).height, -17);
  EXPECT_EQ(get_text_font_spec(27).height, -17);
  EXPECT_EQ(get_text_font_spec(4).height, -23);
  EXPECT_EQ(get_text_font_spec(7).height, -11);
  EXPECT_TRUE(get_text_font_spec(21).fixed_pitch);
  // Kind 28 lies past the table and falls back to kind 0.
  EXPECT_EQ(get_text_font_spec(28).face, get_text_font_spec(0).face);
  EXPECT_STREQ(map_font_face("Arial", false), "DejaVu Sans");
  EXPECT_STREQ(map_font_face("Courier New", false), "DejaVu Sans Mono");
  // With no face name the second argument decides, here for the fixed pitch face.
  EXPECT_STREQ(map_font_face("", true), "DejaVu Sans Mono");
  set_language("PO", nullptr);  // read as in a configuration file
  end_file_language();
  ASSERT_EQ(get_language(), LANG_POLISH);
  {
    s = get_text_font_spec(0);
    EXPECT_STREQ(s.face, "Arial");
    EXPECT_EQ(s.height, -15);
    EXPECT_EQ(s.charset, 238);
    EXPECT_EQ(get_text_font_spec(1).height, -13);
    EXPECT_EQ(get_text_font_spec(9).charset, 238);
  }
  // Ends the Polish settings for the checks below and for later tests, as the language is global.
  reset_language_state();
  EXPECT_EQ(get_text_font_spec(9).charset, 1);
  EXPECT_EQ(get_text_color(0), get_text_color(9));
  EXPECT_EQ(get_text_color(6), 0u);
  EXPECT_EQ(get_text_color(1), get_named_color(HELP_RED));
}

}  // namespace
