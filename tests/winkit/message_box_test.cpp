// Message boxes, the checked message format and required files.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include "core/fileutil.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/texts.h"
#include "core/tricks.h"
#include "platform/dialog.h"
#include "platform/system.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_install.h"
#include "winkit/message_box.h"

namespace {

// What the last box was asked to show. The hook is a plain function, so it leaves its arguments in
// globals for the tests.
std::string shown_text, shown_caption;
UINT shown_type = 0;
int box_answer = IDOK;

// Stands in for the real box and returns box_answer at once. It also prints to stderr, because
// EXPECT_EXIT runs its statement in a child process: the globals changed there are lost to the
// test, and the printed text is what can be matched.
int fake_box(const char* text, const char* caption, UINT type) {
  shown_text = text;
  shown_caption = caption;
  shown_type = type;
  fprintf(stderr, "box <%s> %s\n", caption, text);
  return box_answer;
}

// Sends the log to stderr for the same reason, so that the exit tests can match the fatal line.
void log_to_stderr(const char* text, bool) { fputs(text, stderr); }

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Texts and log state are global, so what an earlier test loaded is dropped first. The install
    // folder must be set before load_text_files() reads from it.
    reset_log_state();
    reset_texts_state();
    // The staged texts and dialogs in a folder of the test's own, which also
    // takes the start-up log of the fatal errors shown.
    install.copy_staged("LIB");
    set_install_dir(install.dir().c_str());
    ASSERT_EQ(load_text_files(), 0);
    set_message_box_hook(fake_box);
    set_log_monitor_sink(log_to_stderr);
    shown_text = shown_caption = "";
    box_answer = IDOK;
  }
  TempInstall install;
};

TEST_F(MessageBoxTest, CaptionsByKind) {
  const struct {
    int kind;
    const char* caption;
  } rows[] = {{0, "Info"},  {1, "Action"},    {2, "Question"},  {3, "Warning"},
              {4, "Error"}, {7, "Breakdown"}, {-1, "Breakdown"}};
  for (const auto& row : rows) {
    // Text 86 has two %d, filled by the 13 and 12 behind the null format and caption.
    show_message_box(nullptr, row.kind, MB_OK, 86, nullptr, nullptr, 13, 12);
    EXPECT_EQ(shown_caption, row.caption) << "kind " << row.kind;
    EXPECT_EQ(shown_text, "The minimum 13 is greater than the maximum 12.");
  }
  // Kind 7 took the fatal caption and the program goes on.
  box_answer = IDNO;
  // Number 0 with a format uses that format instead of a numbered text, and a caption of its own
  // replaces the one for the kind. The user's answer comes back unchanged.
  EXPECT_EQ(show_message_box(nullptr, 2, MB_YESNO, 0, "Save %s?", "Own caption", "x.cfg"), IDNO);
  EXPECT_EQ(shown_caption, "Own caption");
  EXPECT_EQ(shown_text, "Save x.cfg?");
  EXPECT_EQ(shown_type, (UINT)MB_YESNO);
}

TEST_F(MessageBoxTest, TextZeroWithoutFormatIsEmpty) {
  // A value that must disappear, so a box that was not shown cannot pass for an empty one.
  shown_text = "old";
  show_message_box(nullptr, 0, MB_OK, 0);
  EXPECT_EQ(shown_text, "");
  EXPECT_EQ(shown_caption, "Info");
}

TEST_F(MessageBoxTest, KindFiveLogsAndEndsWithEight) {
  // The box has to come before the log line. The (.|\n)* between them lets other lines stand
  // there.
  EXPECT_EXIT(show_message_box(nullptr, 5, MB_OK, 71, nullptr, nullptr, "x.dat"),
              ::testing::ExitedWithCode(8),
              "box <Breakdown> The file x.dat already exists.\n(.|\n)*"
              "fatal error: The file x.dat already exists. - stop");
}

// A text whose conversions do not fit the arguments is shown as it stands.
TEST_F(MessageBoxTest, FormatsAreCheckedAgainstArguments) {
  show_message_box(nullptr, 0, MB_OK, 0, "%d %s %q", nullptr, 1, "a");  // %q is no conversion
  EXPECT_EQ(shown_text, "%d %s %q");
  show_message_box(nullptr, 0, MB_OK, 71, nullptr, nullptr, 5);  // %s with a number
  EXPECT_EQ(shown_text, "The file %s already exists.");
  show_message_box(nullptr, 0, MB_OK, 86, nullptr, nullptr, 5);  // too few arguments
  EXPECT_EQ(shown_text, "The minimum %d is greater than the maximum %d.");

  char out[64];
  const struct {
    const char* tmpl;
    bool ok;
    const char* result;
  } rows[] = {
      {"%5.2f|%-4d|%03u|%x|%%|%c", true, " 2.50|7   |042|ff|%|Z"},
      {"%ld and %lu", true, "7 and 42"},
      {"%n", false, "%n"},
      {"%*d", false, "%*d"},
      {"%s", false, "%s"},
      {"tail %", false, "tail %"},
  };
  // One argument for each conversion of the first row, in order: 2.5 gives " 2.50", 7 gives "7"
  // and three blanks, 42 gives 042, 255 gives ff and 'Z' itself. %% takes none. The single %s row
  // fails because the first argument is a number.
  MsgArg args[] = {2.5, 7, 42, 255, 'Z'};
  MsgArg two[] = {7, 42};
  for (const auto& row : rows) {
    // The row with "and" has two integer conversions and takes the short list; the others get all
    // five arguments.
    bool two_args = std::string(row.tmpl).find("and") != std::string::npos;
    EXPECT_EQ(format_checked(out, sizeof out, row.tmpl, two_args ? two : args, two_args ? 2 : 5), row.ok)
        << row.tmpl;
    EXPECT_STREQ(out, row.result) << row.tmpl;
  }
  // Cut to the buffer.
  char small[6];
  // A count of 0 leaves %s without an argument, so the format is refused.
  EXPECT_TRUE(format_checked(small, sizeof small, "%s", args + 0, 0) == false);
  MsgArg text("abcdefghij");
  EXPECT_TRUE(format_checked(small, sizeof small, "%s", &text, 1));
  // Six bytes hold five letters and the closing zero. Cutting the text still counts as success.
  EXPECT_STREQ(small, "abcde");
}

TEST_F(MessageBoxTest, MustFollowSuitNamesTheSuitLed) {
  report_must_follow_suit(nullptr);
  // The expected text is built from the current lead suit, so the test does not depend on which
  // suit that is.
  EXPECT_EQ(shown_text, std::string("Please follow suit: ") + get_strain_name(get_lead_suit()) + " was led.");
  EXPECT_EQ(shown_caption, "Info");
}

TEST_F(MessageBoxTest, LanguageLibraryNames) {
  char out[64];
  EXPECT_STREQ(make_language_dll_name(out, 0), "LIB/ENG");
  EXPECT_STREQ(make_language_dll_name(out, 5), "LIB/POL");
  // A number without a library gives a question mark instead of a folder name.
  EXPECT_STREQ(make_language_dll_name(out, 6), "LIB/?");
}

TEST_F(MessageBoxTest, MissingLanguageLibraryEndsWithEight) {
  set_install_dir("/nonexistent-zb-root");
  EXPECT_EXIT(get_language_module(), ::testing::ExitedWithCode(8),
              "box <Breakdown> File missing: LIB/ENG\n(.|\n)*fatal error: File missing: LIB/ENG - stop");
}

TEST_F(MessageBoxTest, ALanguageTakesItsOwnLibraryAndWithoutOneTheEnglishOne) {
  set_language("DE", nullptr);
  end_file_language();
  // The installed tree has a library for every language; a tree with the
  // English one only serves German with it.
  TempInstall english_only;
  // Dialog 34 is the one template this tree has, which is why the loop asks for that number.
  english_only.write("LIB/ENG/D34.xrc", read_file(std::string(ZB_ROOT_PATH) + "/LIB/ENG/D34.xrc"));
  for (const auto& [dir, library] : {std::pair<std::string, const char*>{install.dir(), "LIB/DEU"},
                                     {english_only.dir(), "LIB/ENG"}}) {
    set_install_dir(dir.c_str());
    owl::TModule* module = get_language_module();
    ASSERT_NE(module, nullptr);
    EXPECT_TRUE(module->IsLoaded());
    EXPECT_NE(std::string(module->GetName()).find(library), std::string::npos) << module->GetName();
    EXPECT_TRUE(module->HasTemplate(34));
    // The module stays loaded until it is freed. Without this the second pass would get the German
    // library of the first one.
    free_language_module();
  }
  // The language and the folder are global, so both are put back for the tests that follow.
  set_install_dir(install.dir().c_str());
  set_language("EN", nullptr);
  end_file_language();
}

TEST_F(MessageBoxTest, CheckAndReportShowsTheMissingPath) {
  // The fatal exit happens in the child process, so the test itself goes on to the case of an
  // existing file.
  EXPECT_EXIT(CheckAndReport("LIB/32/C-54A.dll"), ::testing::ExitedWithCode(8),
              "box <Breakdown> File missing: LIB/32/C-54A.dll");
  const char* src = ZB_SOURCE_DIR_PATH;
  set_install_dir(src);
  CheckAndReport("tests/winkit/message_box_test.cpp");  // exists: returns
  SUCCEED();
}

}  // namespace
