// The shell without a screen: the shut-down's questions and saving, save
// and quit, the menu as files and settings shape it, the status bar's texts
// and the document openers' argument vectors.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/document_table.h"
#include "app/documents.h"
#include "app/main_menu.h"
#include "app/mdi_client.h"
#include "app/reference_tables.h"
#include "app/status_bar.h"
#include "app/config_services.h"
#include "game/score_sheet.h"
#include "core/preferences.h"
#include "core/texts.h"
#include "core/window_hooks.h"
#include "dialogs/settings_commands.h"
#include "files/config_reader.h"
#include "files/config_record.h"
#include "files/config_writer.h"
#include "platform/frame.h"
#include "platform/system.h"
#include "winkit/command_ids.h"
#include "tests/game/game_fixture.h"

namespace {

int box_answer = IDYES;
std::vector<std::string> boxes;
int answer_box(const char* text, const char*, UINT) {
  boxes.push_back(text);
  return box_answer;
}

std::vector<std::vector<std::string>> started;
// Returning true tells the caller that the program started, so the tests see the path of a
// successful start without any process.
bool record_start(const std::vector<std::string>& argv) {
  started.push_back(argv);
  return true;
}

class ShellTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The count of granted closes is not tied to a test object, and after two of them closing no
    // longer asks. Without this reset an earlier test could silence the questions of a later one.
    reset_close_request_count();
    boxes.clear();
    started.clear();
    set_message_box_hook(answer_box);
    set_program_starter(record_start);
    reset_document_table();
    reset_savestate();
  }
  // The hooks point at functions of this file, so they are taken out before the base fixture ends.
  void TearDown() override {
    set_message_box_hook(nullptr);
    set_program_starter(nullptr);
    GameTest::TearDown();
  }
  bool exists(const char* relative) { return install.exists(relative); }
};

// Takes ownership of m and deletes it, so a freshly built popup can be passed straight in.
// Separators stay in the result as id 0, which lets the tests check positions as well as presence.
std::vector<int> item_ids(owl::TMenu* m) {
  std::vector<int> ids;
  for (int i = 0; i < m->GetMenuItemCount(); i++) ids.push_back(m->GetItemId(i));
  delete m;
  return ids;
}

bool contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

TEST_F(ShellTest, CanCloseAsksSavesOrStays) {
  // The closed-room row has to stay last: set_closed_room_mode is not undone inside the loop, so a
  // row after it would run in that mode too.
  const struct {
    bool closed_room;
    int answer;
    bool may_close;
    bool config_saved;
    bool prefs_saved;
  } rows[] = {
      {false, IDYES, true, true, true},
      {false, IDNO, true, false, true},
      {false, IDCANCEL, false, false, false},
      {true, IDYES, true, false, false},
  };
  for (const auto& r : rows) {
    // The added 100 tells the closed-room row from the first one, which has the same answer.
    SCOPED_TRACE(r.answer + (r.closed_room ? 100 : 0));
    reset_close_request_count();
    boxes.clear();
    // Both files go before each row, otherwise a file saved by the row before would satisfy
    // exists() for this one.
    remove((install.dir() + "/CONFIG/B-AUTO.CFB").c_str());
    remove((install.dir() + "/CONFIG/B-PREFER.CFB").c_str());
    if (r.closed_room) set_closed_room_mode();
    set_pref_flag(0, PF_AUTOSAVE_PREFS, true);
    set_pref_flag(0, PF_ASK_BEFORE_AUTOSAVE_PREFS, true);
    // Saving first gives the name change below a stored state to differ from.
    save_config_file(nullptr, nullptr, 1);
    // r must be a reference for this subtraction: it yields the row's index, so the names run from
    // Player 0 to Player 3 and each row really changes something.
    std::string name = "Player " + std::to_string(&r - rows);
    set_player_name(0, name.c_str(), 'U');  // something to save
    ASSERT_TRUE(is_config_changed());
    box_answer = r.answer;
    EXPECT_EQ(can_close_program(nullptr), r.may_close);
    // The closed room closes without a question and, as its row says, without saving; the other
    // rows ask exactly once, for configuration and preferences together.
    EXPECT_EQ(boxes.size(), r.closed_room ? 0u : 1u);
    EXPECT_EQ(exists("CONFIG/B-AUTO.CFB"), r.config_saved);
    EXPECT_EQ(exists("CONFIG/B-PREFER.CFB"), r.prefs_saved);
    // Only a granted close is counted. A cancelled one leaves the count at 0, so the user is asked
    // again next time.
    EXPECT_EQ(get_close_request_count(), r.may_close ? 1 : 0);
  }
}

TEST_F(ShellTest, AfterTwoClosesEveryFurtherCloseAnswersAtOnce) {
  set_pref_flag(0, PF_AUTOSAVE_PREFS, true);
  set_pref_flag(0, PF_ASK_BEFORE_AUTOSAVE_PREFS, true);
  box_answer = IDNO;
  EXPECT_TRUE(can_close_program(nullptr));
  EXPECT_TRUE(can_close_program(nullptr));
  size_t asked = boxes.size();
  // Cancel would refuse the close if the question still came. A true result with no new box
  // therefore shows that the third close did not ask.
  box_answer = IDCANCEL;
  EXPECT_TRUE(can_close_program(nullptr));
  EXPECT_EQ(boxes.size(), asked);
}

// Loads the stored match state before reading the letter, so that the test sees what save_state
// left behind for the next start.
char saved_letter() {
  load_match_state();
  return get_savestate();
}

TEST_F(ShellTest, SaveStateWritesTheLetterOfTheGameState) {
  char sheet[PATH_MAX_LEN];
  make_score_sheet_path(sheet, 0, "savescore");
  // Empty tables: letter '0' and no sheet.
  set_gstat(GSTAT_PLAY);
  EXPECT_TRUE(save_state(nullptr));
  EXPECT_EQ(saved_letter(), '0');
  EXPECT_FALSE(file_exists(sheet));
  // A board in the match table: 'D' during the play, 'F' after the deal.
  finish("1-1", NORTH, 4, SPADES, 0, 10);
  const struct {
    int gstat;
    char letter;
  } rows[] = {{GSTAT_PLAY, 'D'}, {GSTAT_AUCTION, 'D'}, {GSTAT_OVER, 'F'}};
  for (const auto& r : rows) {
    // A letter left by the row before would count as a pending saved state, and save_state would
    // then write nothing.
    reset_savestate();
    set_gstat(r.gstat);
    EXPECT_TRUE(save_state(nullptr));
    EXPECT_EQ(saved_letter(), r.letter);
    EXPECT_TRUE(file_exists(sheet));
  }
  // A pending saved state writes nothing more.
  remove(sheet);
  set_gstat(GSTAT_PLAY);
  // The last row left 'F' pending, so this call succeeds without writing: the sheet removed above
  // does not come back, although the table still holds a board.
  EXPECT_TRUE(save_state(nullptr));
  EXPECT_FALSE(file_exists(sheet));
}

TEST_F(ShellTest, FailedSaveIsReportedAndLeavesNoSavedState) {
  finish("1-1", NORTH, 4, SPADES, 0, 10);
  set_gstat(GSTAT_OVER);
  char sheet[PATH_MAX_LEN], full[PATH_MAX_LEN];
  make_score_sheet_path(sheet, 0, "savescore");
  // A folder where the sheet should go: the rename cannot replace it.
  ASSERT_EQ(mkdir(resolve_path(full, sheet), 0755), 0) << full;
  EXPECT_FALSE(save_state(nullptr));
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(saved_letter(), '0');
  // The sheet is first written under a .tmp name and then renamed; after a failed rename the
  // temporary file has to go as well.
  EXPECT_FALSE(file_exists((std::string(full) + ".tmp").c_str()));
  // Restoring finds no sheet and clears the letter.
  restore_state();
  EXPECT_EQ(get_savestate(), '0');
}

TEST_F(ShellTest, MenuItemsFollowFilesSettingsAndDocumentItems) {
  std::vector<int> file = item_ids(build_main_popup(1));
  EXPECT_FALSE(contains(file, 1004));
  EXPECT_FALSE(contains(file, 1009));
  install.write(UPDATER_PROGRAM, "");
  std::vector<int> with_updater = item_ids(build_main_popup(1));
  // The updater's item appears only when its program file exists. Taking 1004 out again must give
  // the first list exactly, which proves order and separators unchanged.
  ASSERT_EQ(with_updater.size(), file.size() + 1);
  std::vector<int> without = with_updater;
  without.erase(std::find(without.begin(), without.end(), 1004));
  EXPECT_EQ(without, file);  // nothing else moves
  install.write(DEMO_PROGRAM, "");
  std::vector<int> with_demo = item_ids(build_main_popup(1));
  auto demo = std::find(with_demo.begin(), with_demo.end(), 1009);
  ASSERT_NE(demo, with_demo.end());
  // The expected run is 1023, 0, 1009, 0, 1013, so the demo item stands alone between two
  // separators.
  EXPECT_EQ(*(demo - 1), 0);  // after the separator that follows 1023
  EXPECT_EQ(*(demo - 2), 1023);
  EXPECT_EQ(*(demo + 1), 0);
  EXPECT_EQ(*(demo + 2), 1013);

  EXPECT_EQ(item_ids(build_main_popup(6)), (std::vector<int>{2501, 2503, 2507, 0, 2521}));

  // Document item n gets the command 2030 + n: items 1 and 3 become 2031 and 2033, and the gap at
  // 2 is not closed up.
  set_bidhelpitem(1, "doc-one", "One");
  set_bidhelpitem(3, "doc-three", "Three");
  set_bidhelpitem(4, "doc-four", "");  // no caption: no item
  std::vector<int> help = item_ids(build_main_popup(9));
  std::vector<int> tail(help.end() - 4, help.end());
  EXPECT_EQ(tail, (std::vector<int>{0, 2031, 2033, 2001}));
  set_product_info("about-doc", "About");
  help = item_ids(build_main_popup(9));
  // The product item goes in just before the last entry of the help popup.
  EXPECT_EQ(help[help.size() - 2], 2051);

  // The same bar in every game mode (the enablers grey what a mode lacks).
  for (int mode = 0; mode <= 2; mode++) {
    set_game_mode(mode);
    owl::TMenu* bar = build_main_menu();
    EXPECT_EQ(bar->GetMenuItemCount(), 9);
    for (int i = 0; i < 9; i++) EXPECT_EQ(bar->GetItemText(i).back(), ' ');
    EXPECT_EQ(bar->GetItemText(0)[0], '&');
    delete bar;
  }
  set_game_mode(0);
}

// Walks the popups in depth and gathers the command ids, leaving out separators. Unlike item_ids
// it only reads the menu; the caller keeps ownership.
void collect_commands(const owl::TMenu& m, std::vector<int>& ids) {
  for (int i = 0; i < m.GetMenuItemCount(); i++) {
    if (const owl::TMenu* popup = m.GetSubMenu(i))
      collect_commands(*popup, ids);
    else if (m.GetItemId(i) != 0)
      ids.push_back(m.GetItemId(i));
  }
}

// An item whose command nobody handles would stay enabled and do nothing:
// every item of the fullest menu reaches the application's commands or the
// main frame's client.
TEST_F(ShellTest, EveryMenuItemHasAHandler) {
  // The files and items set up here bring in the optional entries, so that the walk covers them
  // too.
  install.write(UPDATER_PROGRAM, "");
  install.write(DEMO_PROGRAM, "");
  install.write((std::string(get_text_by_id(285)) + ".txt").c_str(), "");
  set_bidhelpitem(1, "doc-one", "One");
  set_product_info("about-doc", "About");
  owl::TApplication app;
  add_app_commands(app);
  connect_settings_commands(app);
  TMyMDIClient client;
  std::unique_ptr<owl::TMenu> bar(build_main_menu());
  std::vector<int> ids;
  collect_commands(*bar, ids);
  // Guards the loop below, which would pass without checking anything if the walk found no items.
  EXPECT_GT(ids.size(), 60u);
  for (int id : {CM_PROBABILITY_TABLE, CM_IMP_TABLE, CM_ABOUT, CM_ARRANGE_ICONS, CM_CLOSE_ALL_WINDOWS, CM_README,
                 CM_UPDATER, CM_DEMO, CM_HELP_ITEM_FIRST, CM_PRODUCT_INFO})
    EXPECT_TRUE(contains(ids, id)) << id;
  for (int id : ids) EXPECT_TRUE(app.HandlesCommand(id) || client.HandlesCommand(id)) << "menu command " << id;

  // My notes opens the notes file of the data folder, made at the first opening.
  install.write("DATA/LESSON/OPENING.bdd", "");
  ASSERT_TRUE(app.DispatchCommand(CM_MY_NOTES));
  ASSERT_EQ(started.size(), 1u);
  // Only the last argument is compared, since the words before it depend on the editor that is
  // used.
  EXPECT_EQ(started[0].back(), install.dir() + "/DATA/my-notes.txt");
  EXPECT_TRUE(exists("DATA/my-notes.txt"));
}

// The reference tables: the IMP scale's steps and the known chances of the
// suit splits.
TEST_F(ShellTest, ReferenceTablesShowTheImpScaleAndTheSplitChances) {
  char text[REFERENCE_TABLE_SIZE];
  build_imp_table_text(text, sizeof text);
  EXPECT_NE(strstr(text, "    0 -    10"), nullptr) << text;
  EXPECT_NE(strstr(text, "   20 -    40"), nullptr) << text;
  EXPECT_NE(strstr(text, " 4000 +"), nullptr) << text;
  EXPECT_EQ(std::count(text, text + strlen(text), '\n'), 25);
  const struct {
    int missing, longer;
    double percent;
  } splits[] = {{2, 1, 52.0}, {3, 2, 78.0}, {4, 2, 40.7}, {4, 3, 49.7}, {4, 4, 9.6},
                {5, 3, 67.8}, {5, 4, 28.3}, {5, 5, 3.9}, {6, 4, 48.4}, {7, 4, 62.2}};
  // The expected values are rounded to one decimal, hence the tolerance of 0.05. A split counts
  // both ways round: with two cards missing, 1-1 has 13/25 = 52.0 %.
  for (const auto& s : splits) EXPECT_NEAR(split_chance(s.missing, s.longer), s.percent, 0.05) << s.missing;
  for (int k = 2; k <= 8; k++) {
    double sum = 0;
    // The longer part runs from half of k, rounded up, to k. For k = 5 that is 3, 4 and 5: 67.8 +
    // 28.3 + 3.9 = 100.
    for (int a = (k + 1) / 2; a <= k; a++) sum += split_chance(k, a);
    EXPECT_NEAR(sum, 100.0, 1e-9) << k;
  }
  build_probability_table_text(text, sizeof text);
  EXPECT_NE(strstr(text, "3 - 2\\p20 67.8 %"), nullptr) << text;
}

TEST_F(ShellTest, StatusPanesAndProgressTexts) {
  int w[3];
  // The two widths lie on either side of a step: one more pixel takes the panes from 5, 10, 5 to
  // 6, 12, 6, with the middle one twice as wide as its neighbours.
  status_pane_widths(1270, w);
  EXPECT_EQ(std::vector<int>(w, w + 3), (std::vector<int>{5, 10, 5}));
  status_pane_widths(1271, w);
  EXPECT_EQ(std::vector<int>(w, w + 3), (std::vector<int>{6, 12, 6}));

  set_pref_flag(1, PF2_SHOW_PROGRESS_BAR, true);
  // The caller keeps the star count between calls, and the result says whether the pane needs new
  // text. That is why 43 per cent, which gives nine stars like 42, returns false.
  int stars = 0;
  char text[64] = "unchanged";
  EXPECT_FALSE(format_progress_text(1, 1, 0, &stars, text, sizeof text));  // 0 stars, as stored
  EXPECT_TRUE(format_progress_text(42, 1, 0, &stars, text, sizeof text));
  EXPECT_STREQ(text, "*********");
  EXPECT_FALSE(format_progress_text(43, 1, 0, &stars, text, sizeof text));
  // With a total above zero the text shows the part and the total instead of stars.
  EXPECT_TRUE(format_progress_text(50, 3, 10, &stars, text, sizeof text));
  EXPECT_STREQ(text, " 3 / 10");
  EXPECT_FALSE(format_progress_text(101, 1, 0, &stars, text, sizeof text));
  set_pref_flag(1, PF2_SHOW_PROGRESS_BAR, false);
  EXPECT_FALSE(format_progress_text(90, 1, 0, &stars, text, sizeof text));

  char pane[512];
  format_status_pane(PANE_STRENGTH, pane, sizeof pane);
  // rfind with position 0 matches only at the start, so this checks the prefix.
  EXPECT_EQ(std::string(pane).rfind("MB:", 0), 0u);
  set_game_mode(2);
  format_status_pane(PANE_SYSTEMS, pane, sizeof pane);
  EXPECT_STREQ(pane, "DereDovira");
}

TEST_F(ShellTest, DocumentsStartArgumentVectorsWithWholePaths) {
  // Blanks and a semicolon in the path show that it travels as one argument and is not split like
  // a command line.
  std::string path = "/a folder with blanks/" + std::string(120, 'n') + "; rm -rf x.txt";
  EXPECT_TRUE(text_editor_command("N", path).empty());
  EXPECT_TRUE(text_editor_command("D", path).empty());
  // The setting itself is split at its blanks, while the path is appended whole as the last
  // argument.
  EXPECT_EQ(text_editor_command("gedit -s", path), (std::vector<std::string>{"gedit", "-s", path}));
  EXPECT_TRUE(doc_editor_command("W", path).empty());

  char kind;
  find_manual_document("Index.KEY", &kind);
  EXPECT_EQ(kind, 'K');
  std::string found = find_manual_document("install", &kind);
  // Kind 0 means that no document was found; the path returned still names the .htm file that was
  // looked for.
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(found.substr(found.size() - 11), "install.htm");
  // Without a document the manual is the help topic of its name.
  static std::string shown;
  window_hooks.show_text_window = [](int, const char* title, const char*) { shown = title; };
  install.write("MANUAL/ENG/BRIDGE.HLZ", ".install \"Installation\"\nThe folders.\n");
  open_manual_document("install");
  EXPECT_EQ(shown, "Installation");
  EXPECT_TRUE(started.empty());
  window_hooks.show_text_window = nullptr;
  // Cuts the four characters of ".htm" from the path and puts ".pdf" there, so the new file lies
  // where the search looks.
  install.write(find_manual_document("install", &kind).substr(0, found.size() - 4) + ".pdf", "%PDF");
  found = find_manual_document("install", &kind);
  EXPECT_EQ(kind, 'P');

  open_manual_document("install");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0][0], "xdg-open");
  EXPECT_EQ(started[0][1].substr(started[0][1].size() - 11), "install.pdf");
  EXPECT_EQ(started[0][1][0], '/');
}

}  // namespace
