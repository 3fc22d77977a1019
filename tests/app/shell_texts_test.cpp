// The shell's texts without a screen: the deal as text, the record, the
// remark editor's phases and line ends, the program hints, the settings
// report and the sample and lesson files of the installation.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "app/check_window.h"
#include "app/deal_text.h"
#include "app/prog_hint_window.h"
#include "app/record_window.h"
#include "app/remark_window.h"
#include "core/auction.h"
#include "core/game_state.h"
#include "core/help.h"
#include "core/match_table.h"
#include "core/score.h"
#include "scores/match_end.h"
#include "core/letters.h"
#include "core/preferences.h"
#include "core/window_hooks.h"
#include "files/deal_reader.h"
#include "tests/game/game_fixture.h"
#include "tests/support/file_text.h"

namespace {

class ShellTextTest : public GameTest {};

// North AKQ2 of spades, void hearts; West five spades; East the rest.
full_deal sample_deal() {
  full_deal d;
  memset(&d, 0, sizeof d);
  d.dealer = 1;
  d.vulnerability = 0;
  snprintf(d.title, sizeof d.title, "T-1");
  for (int r : {12, 11, 10, 0}) d.hands[0][3][r] = 1;
  for (int r : {9, 8, 7, 6, 5}) d.hands[3][3][r] = 1;
  d.hands[1][2][12] = 1;
  d.declarer = 255;
  return d;
}

TEST_F(ShellTextTest, DealTextShowsVoidsRedSuitsWestsPaddingAndNoContract) {
  full_deal d = sample_deal();
  char text[DEAL_TEXT_SIZE], title[80];
  build_deal_text(d, text, sizeof text, title, sizeof title);
  std::string t = text;
  struct Row {
    const char* piece;
  } rows[] = {
      {"A K Q 2 \n"},                 // North's spades
      {"\\cr- \\cn\n"},               // North's void in hearts, red
      {"J T 9 8 7 "},                 // West's five spades ...
      {"No Contract"},                // passed out
  };
  for (const Row& r : rows) EXPECT_NE(t.find(r.piece), std::string::npos) << r.piece;
  // ... with 2 * (15 - 5) = 20 blanks before East's void.
  EXPECT_NE(t.find("J T 9 8 7 " + std::string(20, ' ') + "- \n"), std::string::npos);
  EXPECT_EQ(t.find("\\p30  "), std::string::npos);  // no trick lines
  EXPECT_NE(std::string(title).find("T-1"), std::string::npos);
}

TEST_F(ShellTextTest, TrickLineMarksTheWinnerAndTheMissingCards) {
  char buffer[256];
  struct Row {
    TrickRecord trick;
    int declarer;
    const char* expected;
  } rows[] = {
      // West leads, North (declarer's partner of South) wins, the third card is missing.
      {{{4 * 12 + 3, 255, 255, 4 * 2 + 3}, 3, 0, 1}, 2, "\\cbA +\\cn"},
      {{{4 * 12 + 3, 255, 255, 4 * 2 + 3}, 3, 0, 1}, 1, "\\cbA -\\cn"},
  };
  for (const Row& r : rows) {
    BoundedText text(buffer, sizeof buffer);
    format_trick_line(text, r.trick, r.declarer, false);
    std::string t = buffer;
    EXPECT_EQ(t[0], lang_seat_letter(3));
    EXPECT_NE(t.find(r.expected), std::string::npos) << t;
    EXPECT_NE(t.find("   ?   "), std::string::npos) << t;
  }
  TrickRecord none{{255, 255, 255, 255}, 255, 255, 0};
  BoundedText text(buffer, sizeof buffer);
  format_trick_line(text, none, 0, false);
  EXPECT_EQ(buffer[0], '?');
  EXPECT_NE(std::string(buffer).find("   :   "), std::string::npos);
}

TEST_F(ShellTextTest, RecordStartsWithWestAndLeavesTheDealersEmptyCells) {
  set_dealer_seat(1);  // East deals
  set_pref_flag(0, PF_BIDDING_START_WEST, true);
  fake_choose_call = scripted_call;
  bid({"1S", "P"});
  char text[RECORD_TEXT_SIZE];
  build_record_text(text, get_last_call_index(), -1);
  std::string t = text;
  // West first; East dealt, so West, North and South... (East + 1) % 4 = 2 cells stay empty.
  size_t head = t.find(lang_seat_letter(3));
  ASSERT_NE(head, std::string::npos);
  EXPECT_LT(head, t.find(lang_seat_letter(0)));
  size_t first_call = t.find("\\b1");
  ASSERT_NE(first_call, std::string::npos);
  EXPECT_EQ(std::count(t.begin(), t.end(), '\n') >= 2, true);
  std::string cells = t.substr(t.find("\\fn\n") + 4, first_call - t.find("\\fn\n") - 4);
  size_t empty = 0;
  for (size_t at = cells.find("        "); at != std::string::npos; at = cells.find("        ", at + 8)) empty++;
  EXPECT_EQ(empty, 2u);
}

TEST_F(ShellTextTest, RemarkPhasesAndLineEnds) {
  alignas(16) static char buffer[REMARK_BUFFER_SIZE];
  remark_list* list = init_remark_list(buffer, sizeof buffer);
  EXPECT_EQ(choose_remark_phase(255, list), 4);  // none: after play
  add_remark_text(list, 1, "one", false);
  add_remark_text(list, 3, "three", false);
  EXPECT_EQ(choose_remark_phase(255, list), 3);
  EXPECT_EQ(choose_remark_phase(2, list), 2);
  EXPECT_EQ(remark_to_edit_text("a\nb\n"), "a\r\nb\r\n");
  EXPECT_EQ(edit_text_to_remark("a\r\nb\r\n"), "a\nb\n");
  // Every phase at the edit field's limit fits the editor's list.
  std::string full(REMARK_EDIT_LIMIT, 'x');
  for (int p = 0; p < REMARK_PHASES; p++) EXPECT_TRUE(add_remark_text(list, p, full.c_str(), false)) << p;
  // A text with line feeds is cut so that its CR LF form fits the field's buffer.
  std::string lines(3000, '\n');
  EXPECT_LE(remark_to_edit_text(lines.c_str()).size(), (size_t)REMARK_TEXT_SIZE - 1);
}

FILE* text_file(const char* text) {
  FILE* f = tmpfile();
  fputs(text, f);
  rewind(f);
  return f;
}

TEST_F(ShellTextTest, HintsStepToTheNextNumberAndWrapAround) {
  const char* hints = "* comment\n.1\none\n.2\ntwo\n.5\nfive\n";
  struct Row {
    int current;
    int number;
    const char* text;
  } rows[] = {{2, 5, "five\n"}, {5, 1, "one\n"}, {0, 1, "one\n"}, {-1, 1, "one\n"}};
  for (const Row& r : rows) {
    FILE* f = text_file(hints);
    int number = -9;
    std::string text;
    EXPECT_TRUE(choose_hint(f, r.current, &number, &text));
    fclose(f);
    EXPECT_EQ(number, r.number) << r.current;
    EXPECT_EQ(text, r.text) << r.current;
  }
  EXPECT_EQ(parse_hint_number("ab12cd"), 12);
  EXPECT_EQ(parse_hint_number("no digit"), -1);
  EXPECT_EQ(parse_hint_number("123456789012345678901234567890"), 2147483647);
  FILE* f = text_file("* only comments\nno header\n");
  int number = 0;
  std::string text;
  EXPECT_FALSE(choose_hint(f, 0, &number, &text));
  fclose(f);
}

TEST_F(ShellTextTest, SettingsReportStaysInsideItsBuffer) {
  char report[CHECK_REPORT_SIZE];
  format_check_report(report, sizeof report);
  EXPECT_LT(strlen(report), sizeof report);
  EXPECT_NE(std::string(report).find("\r\n"), std::string::npos);
  char small[64];
  memset(small, 'z', sizeof small);
  format_check_report(small, 40);
  EXPECT_EQ(strlen(small), 39u);
  EXPECT_EQ(small[40], 'z');
}

TEST_F(ShellTextTest, SampleAndLessonFilesReadAsDealFiles) {
  const char* files[] = {"/data/DATA/PAIR-TOURN/PAIR-TOURN.bdl", "/data/DATA/TEAM-TOURN/TEAM-TOURN.bdl",
                         "/data/DATA/LESSON/OPENING.bdd"};
  for (const char* name : files) {
    std::string path = std::string(ZB_SOURCE_DIR_PATH) + name;
    int line = 1, boards = 0;
    full_deal d;
    d.remarks = nullptr;
    while (boards < 40 && read_deal_at_line(path.c_str(), &line, &d)) boards++;
    EXPECT_EQ(boards, strstr(name, "LESSON") ? 2 : 16) << name;
  }
}

// A closed-room match of 16 boards ends after the 16th result, before the
// 17th deal.
TEST_F(ShellTextTest, ClosedRoomMatchOfSixteenBoardsEndsBeforeTheSeventeenth) {
  set_scoring_kind(SCORING_IMP, 'P');
  set_comparison(0, 'P');
  set_comparison_params(16, 16);
  MatchTable* t = make_match_table();
  for (int n : {15, 16}) {
    for (int i = 0; i < n; i++) {
      MatchBoard& b = t->boards[i];
      b.key = store_score_text("Deal");
      b.result[0].contract = store_score_text("0 4 3 1 10");
      b.result[0].score = 420;
      b.result[0].number = (int16_t)(i + 1);
    }
    t->board_count = n;
    t->result_counter = n;
    bool offer = false;
    EXPECT_EQ(match_has_ended(&offer), n == 16) << n;
    EXPECT_EQ(offer, true);
  }
}

// The help and hint files of the six languages as the installation holds
// them: every topic and hint of the English files in each language, each
// name once, none still in English, each in the code page of its language;
// the help reader finds a topic in the user's language.
// Topic (or hint) names to their head line and text.
std::map<std::string, std::string> topics_of(const std::string& text) {
  std::map<std::string, std::string> topics;
  std::istringstream in(text);
  std::string line, name;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '*') continue;
    if (line[0] == '.') name = line.substr(1, line.find(' ') - 1);
    if (!name.empty()) topics[name] += line + "\n";
  }
  return topics;
}

// Topic heads of the file: a name given twice hides its second topic.
size_t heads_of(const std::string& text) {
  std::istringstream in(text);
  size_t heads = 0;
  for (std::string line; std::getline(in, line);) heads += !line.empty() && line[0] == '.';
  return heads;
}

std::string converted_to_utf8(const std::string& path, const char* code_page) {
  std::string command = std::string("iconv -f ") + code_page + " -t UTF-8 " + path;
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

// Every help button and manual item names a topic that the English help
// file holds: a help window never opens empty.
TEST_F(ShellTextTest, EveryTopicTheWindowsNameIsWritten) {
  auto english = topics_of(read_file(std::string(ZB_ROOT_PATH) + "/MANUAL/ENG/BRIDGE.HLZ"));
  const std::regex asks("show_help_topic|show_dialog_help|show_help\\(|TPreferencePage\\(|TAuxListDlg\\(|"
                        "TNetLinkDlg\\(|open_manual_document|\\{CM_MANUAL_");
  const std::regex name("\"([a-z0-9][A-Za-z0-9-]+)\"");
  int named = 0;
  for (const char* folder : {"app", "biddingui", "dialogs", "net", "scores", "table", "winkit"}) {
    for (const auto& entry : std::filesystem::directory_iterator(std::string(ZB_SOURCE_DIR_PATH) + "/" + folder)) {
      if (entry.path().extension() != ".cpp") continue;
      std::istringstream in(read_file(entry.path().string()));
      for (std::string line; std::getline(in, line);) {
        if (!std::regex_search(line, asks)) continue;
        for (std::sregex_iterator m(line.begin(), line.end(), name), end; m != end; ++m) {
          named++;
          EXPECT_TRUE(english.count((*m)[1])) << entry.path().filename() << ": " << (*m)[1];
        }
      }
    }
  }
  EXPECT_GT(named, 80);
}

TEST_F(ShellTextTest, HelpAndHintFilesOfEveryLanguageHoldEveryTopicTranslated) {
  const std::string root = std::string(ZB_ROOT_PATH) + "/MANUAL/", source = std::string(ZB_SOURCE_DIR_PATH) + "/data/MANUAL/";
  for (const char* file : {"BRIDGE.HLZ", "PROGHINT.HLZ"}) {
    std::string english_text = read_file(root + "ENG/" + file);
    auto english = topics_of(english_text);
    ASSERT_GT(english.size(), 6u) << file;
    EXPECT_EQ(heads_of(english_text), english.size()) << file;
    for (const char* language : {"DEU", "FRA", "ITA", "DAN", "POL"}) {
      std::string path = root + language + "/" + file, text = read_file(path);
      auto translated = topics_of(text);
      EXPECT_EQ(heads_of(text), english.size()) << language << file;
      for (const auto& topic : english) {
        auto found = translated.find(topic.first);
        ASSERT_NE(found, translated.end()) << language << file << " lacks " << topic.first;
        EXPECT_NE(found->second, topic.second) << language << file << " " << topic.first << " is English";
      }
      const char* code_page = strcmp(language, "POL") == 0 ? "CP1250" : "CP1252";
      EXPECT_EQ(converted_to_utf8(path, code_page), read_file(source + language + "/" + file)) << language << file;
    }
  }
  // The reader shows a topic with the title of the user's language.
  auto hook = window_hooks.show_text_window;
  static std::string shown;
  window_hooks.show_text_window = [](int, const char* title, const char*) { shown = title; };
  set_install_dir(ZB_ROOT_PATH);
  for (int language = 0; language < 6; language++) {
    set_language(get_language_key(language), nullptr);
    end_file_language();
    std::string head = topics_of(read_file(root + get_language_folder(language) + "/BRIDGE.HLZ"))["check-cfg"];
    size_t open = head.find('"');
    ASSERT_NE(open, std::string::npos) << language;
    show_help_topic("check-cfg", nullptr);
    EXPECT_EQ(shown, head.substr(open + 1, head.find('"', open + 1) - open - 1)) << language;
  }
  // Back to the test's own copy: what the fixture saves at its end goes there.
  set_install_dir(install.dir().c_str());
  set_language("EN", nullptr);
  end_file_language();
  window_hooks.show_text_window = hook;
}

}  // namespace
