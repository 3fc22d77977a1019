// Built-in texts, the text file and the Polish dialog texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/fileutil.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/texts.h"
#include "tests/support/temp_install.h"

namespace {

// Kept at namespace scope so that the log sink, a lambda without captures, can append to it.
std::vector<std::string> logged;

// The tests write their text files into a temporary install folder, so load_text_files finds just
// what the test put there. Without such a file only built-in texts are available.
class TextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_install_dir(install.dir().c_str());
    reset_log_state();
    logged.clear();
    set_log_monitor_sink([](const char* text, bool) { logged.push_back(text); });
    reset_language_state();
    reset_texts_state();
  }
  void TearDown() override { reset_texts_state(); }

  static void use_language(const char* code) {
    set_language(code, nullptr);
    end_file_language();
  }

  bool was_logged(const std::string& part) const {
    for (const std::string& l : logged)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  // As a member it is constructed before SetUp asks for its folder and outlives TearDown.
  TempInstall install;
};

TEST_F(TextsTest, FixedTextsFallBackToEnglishAndMissingWord) {
  EXPECT_STREQ(get_fixed_text(0), "Deal");
  EXPECT_STREQ(get_fixed_text(192), "must stop \\s%c");
  // An empty cell in another language falls back to English, but this row is empty in English as
  // well and gives an empty string. The missing word is for numbers outside the table, such as 300
  // and -1.
  EXPECT_STREQ(get_fixed_text(154), "");
  EXPECT_STREQ(get_fixed_text(300), "Missing!");
  EXPECT_STREQ(get_fixed_text(-1), "Missing!");
  use_language("DE");
  EXPECT_STREQ(get_fixed_text(300), "Fehlt!");
  EXPECT_STREQ(get_fixed_text(60), "Alle Spieler passten.");
  EXPECT_STREQ(get_fixed_text(67), "erf\xFCllte");  // erfüllte
  EXPECT_STREQ(get_fixed_text(12), "Score");         // cell not given: English
  use_language("DA");
  EXPECT_STREQ(get_fixed_text(37), "actual play");
  EXPECT_STREQ(get_fixed_text(216), "Mangler!");
}

TEST_F(TextsTest, DerivedFixedTexts) {
  EXPECT_STREQ(get_fixed_text_label(8), "Contract:");
  // Padding fills up to the width but never cuts: "Table" gets three blanks for width 8, while
  // "Contract" keeps its 8 letters at width 3.
  EXPECT_STREQ(get_fixed_text_padded(3, 8), "Table   ");
  EXPECT_STREQ(get_fixed_text_padded(8, 3), "Contract");
  EXPECT_STREQ(get_fixed_text_upper(0), "DEAL");
  use_language("FR");
  // French sets a blank before the colon, so labels must come from this function and not from
  // appending ":" to the text.
  EXPECT_STREQ(get_fixed_text_label(8), "Contract :");
  // A doubled ampersand stands for a literal one and shrinks to a single character; a lone one
  // marks a mnemonic and disappears. The next function removes just the first.
  EXPECT_STREQ(strip_ampersands("Save && &Exit"), "Save & Exit");
  EXPECT_STREQ(strip_first_ampersand("&Ok &now"), "Ok &now");
  EXPECT_STREQ(append_ellipsis("Open"), "Open...");
}

TEST_F(TextsTest, MissingTextsWithoutFile) {
  // The return value is 1 when the file cannot be opened and 0 when it was read, even if single
  // lines were refused.
  EXPECT_EQ(load_text_files(), 1);
  EXPECT_TRUE(was_logged("cannot open file"));
  // This number has a text even without the file, so that the failure to open a file can itself be
  // reported.
  EXPECT_STREQ(get_text_by_id(77), "cannot open the file %s");
  EXPECT_STREQ(get_text_by_id(5), "text 5 Missing!");
  EXPECT_STREQ(get_text_by_id(0), "text 0 Missing!");
  char small[16];
  // "text 5 Missing!" has 15 characters and does not fit the limit of 10, so the short form with
  // the bare number is used. With a limit of 40 the long form fits.
  EXPECT_STREQ(copy_text_by_id(5, small, 10), "5??");
  char big[64];
  EXPECT_STREQ(copy_text_by_id(600, big, 40), "text 600 Missing!");
  char name[64];
  EXPECT_STREQ(format_text_with_name(name, 77, "a.txt", sizeof name), "cannot open the file a.txt");
}

TEST_F(TextsTest, TextFileLinesAndFaults) {
  // Good and faulty lines are mixed on purpose: a refused line must cost only its own text, and
  // the lines after it must still load.
  std::string file =
      "# comment\n"
      "\n"
      "12,  \"first\\nsecond\"\n"
      "12, \"again\"\n"
      "0, \"zero\"\n"
      "571, \"too high\"\n"
      "13, \"\"\n"
      "14 plain text without quotes   \n"
      "15, \"%s has %d cards, %5ld %% %-3u %X\"\n"
      "16, \"bad %n here\"\n"
      "17, \"star %*d\"\n"
      "18, \"float %f\"\n"
      "19, \"back\\\\slash \\\"quoted\\\"\"\n"
      "20,\"" + std::string(1500, 'x') + "\"\n"
      "21, \"after the long line\"\n";
  install.write("LIB/STRINGS/ZT-S-E.INP", file);
  EXPECT_EQ(load_text_files(), 0);
  // Backslash and n in the file become a real line break. Of two lines with the same number the
  // first is kept and the second only logged.
  EXPECT_STREQ(get_text_by_id(12), "first\nsecond");
  EXPECT_TRUE(was_logged("duplicate string id (12)"));
  EXPECT_TRUE(was_logged("wrong string id (0)"));
  EXPECT_TRUE(was_logged("wrong string id (571)"));
  EXPECT_TRUE(was_logged("empty string"));
  EXPECT_STREQ(get_text_by_id(14), "plain text without quotes");
  EXPECT_STREQ(get_text_by_id(15), "%s has %d cards, %5ld %% %-3u %X");
  // Texts whose placeholders could not be formatted safely stay missing.
  EXPECT_STREQ(get_text_by_id(16), "text 16 Missing!");
  EXPECT_STREQ(get_text_by_id(17), "text 17 Missing!");
  EXPECT_STREQ(get_text_by_id(18), "text 18 Missing!");
  EXPECT_STREQ(get_text_by_id(19), "back\\slash \"quoted\"");
  // An over-long line is cut and does not spill into the next line.
  EXPECT_EQ(strlen(get_text_by_id(20)), 255u);
  EXPECT_STREQ(get_text_by_id(21), "after the long line");
  char name[64];
  // Only %s is filled in; the other placeholders and even %% come through as written, because no
  // arguments for them are passed.
  EXPECT_STREQ(format_text_with_name(name, 15, "North", sizeof name),
               "North has %d cards, %5ld %% %-3u %X");
  char cut[12];
  // A buffer of 12 holds 11 characters and the terminator, so the name loses its last letter and
  // the rest of the text is dropped.
  EXPECT_STREQ(format_text_with_name(cut, 15, "Northwestern", sizeof cut), "Northwester");
}

TEST_F(TextsTest, ConversionsAndCheckHook) {
  char conv[32];
  EXPECT_TRUE(get_text_conversions("%d %s %ld %lu %c %x %X %i %u %%", conv, sizeof conv));
  // The length letter l is kept, so %ld yields "ld" and can be told from %d, which takes an
  // argument of another type. %% takes no argument and leaves nothing.
  EXPECT_STREQ(conv, "dsldlucxXiu");
  // Whatever lies outside the small accepted set is refused: pointer conversions, precision, a
  // width taken from the arguments, other length modifiers and a percent sign at the end.
  for (const char* bad : {"%n", "%ln", "%p", "%.2f", "%*d", "%hd", "%lld", "end %"})
    EXPECT_FALSE(get_text_conversions(bad, conv, sizeof conv)) << bad;

  // The hook receives the number and the conversion letters, not the text. It must be set before
  // loading, where it turns down "%s" for 30 and lets the same text pass for 31.
  set_text_format_check([](int n, const char* c) { return n != 30 || strcmp(c, "d") == 0; });
  install.write("LIB/STRINGS/ZT-S-E.INP", "30, \"%s\"\n31, \"%s\"\n");
  load_text_files();
  EXPECT_STREQ(get_text_by_id(30), "text 30 Missing!");
  EXPECT_STREQ(get_text_by_id(31), "%s");
}

TEST_F(TextsTest, PolishDialogTexts) {
  // The language is chosen before loading because it decides the letter in the file names, here P.
  use_language("PO");
  install.write("LIB/STRINGS/ZT-S-P.INP", "1, \"jeden\"\n");
  install.write("LIB/STRINGS/ZT-D-P.INP",
                "# dialog texts\n"
                "3 101 Tekst pierwszy\n"
                "3 102 Drugi\n"
                "3 101 Jeszcze raz\n"
                "150 1 za daleko\n"
                "4 7 \n");
  EXPECT_EQ(load_text_files(), 0);
  EXPECT_STREQ(get_text_by_id(1), "jeden");
  // Items are linked in file order. A repeated item number is logged but still appended, unlike a
  // repeated number in the string file, where the later text is dropped.
  const DialogTextItem* item = get_dialog_texts(3);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->item_id, 101);
  EXPECT_STREQ(item->text, "Tekst pierwszy");
  ASSERT_NE(item->next, nullptr);
  EXPECT_STREQ(item->next->text, "Drugi");
  ASSERT_NE(item->next->next, nullptr);
  EXPECT_STREQ(item->next->next->text, "Jeszcze raz");
  EXPECT_TRUE(was_logged("-- duplicate item: dialog 3 item 101"));
  EXPECT_TRUE(was_logged("wrong dialog id (150)"));
  EXPECT_TRUE(was_logged("empty string"));
  // The only line for dialog 4 had no text after its numbers, so no list was started for it.
  EXPECT_EQ(get_dialog_texts(4), nullptr);
  EXPECT_EQ(get_dialog_texts(150), nullptr);
  // The literal is split because c is a hexadecimal digit and would otherwise be read as part of
  // the escape.
  EXPECT_STREQ(get_fixed_text(300), "Brakuj\xB9" "cy!");  // Brakujący
}

}  // namespace
