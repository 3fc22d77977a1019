// The deal filter editor, its stored filters, the players dialog and the
// match control dialog on screen over the real game core and files. A
// filter made in the editor is stored, restored and dealt by the generator.
// Pictures of every dialog go to the screenshot folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/auction.h"
#include "core/card_table.h"
#include "core/driver_state.h"
#include "core/fileutil.h"
#include "game/deal_source.h"
#include "game/game_driver.h"
#include "game/startup.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/play_delay.h"
#include "core/score.h"
#include "core/texts.h"
#include "core/types.h"
#include "core/window_hooks.h"
#include "dialogs/deal_file_dialog.h"
#include "dialogs/deal_folders.h"
#include "dialogs/dialog_kit.h"
#include "files/config_record.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/system.h"
#include "scores/deal_filter_dialog.h"
#include "scores/filter_store_dialogs.h"
#include "scores/match_control_dialog.h"
#include "scores/players_dialog.h"
#include "tests/platform/dialog_answerer.h"
#include "tests/platform/window_pictures.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_install.h"
#include "winkit/dialog_items.h"

using namespace owl;

namespace {

// Dialog resources that SetUp copies into the temporary install. A test that opens a further
// dialog has to add its template here.
const char* const TEMPLATES[] = {"D1", "D10", "D13", "D14", "D95", "D113"};

std::vector<std::string> boxes;
// Takes the place of the message boxes: it keeps the text for the test and answers Yes at once, so
// no box waits for a click and a question such as the one before deleting a filter goes through.
int answer_box(const char* text, const char*, UINT) {
  boxes.push_back(text);
  return IDYES;
}

// The text named must hold a single format item, and that for a long, because only the one value
// is passed to it.
std::string message(int text, long a) {
  char out[300];
  snprintf(out, sizeof out, get_text_by_id(text), a);
  return out;
}

// Points and suit lengths of a seat counted from the card owners.
struct HandCount {
  int points = 0;
  int length[4] = {0, 0, 0, 0};
};
// Counts from the dealt cards alone, so the generator's deals are judged without relying on the
// filter's own counting.
HandCount count_hand(int seat) {
  HandCount h;
  for (int card = 0; card < 52; card++) {
    if (get_card_owner(card) != seat) continue;
    h.length[card_suit(card)]++;
    int rank = card_rank(card);  // 12 the ace
    // Jack 9, queen 10, king 11 and ace 12 give 1, 2, 3 and 4 points.
    if (rank >= 9) h.points += rank - 8;
  }
  return h;
}

// Gives each test its own install folder with copies of the real templates and texts. The core
// keeps its state outside the fixture, so SetUp resets it module by module; a test that needs a
// further module, such as the deal generator, resets that one itself.
class FilterDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform_init_for_tests();
    for (const char* t : TEMPLATES)
      install.write(std::string("LIB/ENG/") + t + ".xrc",
                    read_file(std::string(ZB_SOURCE_DIR_PATH "/data/LIB/ENG/") + t + ".xrc"));
    install.write("LIB/STRINGS/ZT-S-E.INP", read_file(ZB_ROOT_PATH "/LIB/STRINGS/ZT-S-E.INP"));
    set_install_dir(install.dir().c_str());
    ASSERT_EQ(chdir(install.dir().c_str()), 0);
    set_text_code_page(1252);
    reset_log_state();
    set_log_deal_log_sink([](const char*) { return true; });
    reset_language_state();
    load_text_files();
    reset_game_state();
    reset_score_state();
    reset_window_hooks();
    reset_card_table_state();
    reset_auction_state();
    reset_deal_folders();
    reset_deal_filter();
    set_message_box_hook(answer_box);
    boxes.clear();
  }
  void TearDown() override {
    // The hook outlives the fixture and would otherwise still catch the boxes of later tests.
    set_message_box_hook(nullptr);
    reset_deal_filter();
    // The working folder has to move out before the fixture's destructor ends the temporary
    // install.
    if (chdir(ZB_ROOT_PATH) != 0) ADD_FAILURE();
  }

  // North 15-17 and balanced (no suit above five, the two shortest at
  // least three and two), and North/South together at least 20 points.
  static void type_north_balanced(TDealFilterDlg& d) {
    // The offset is the row in a group: 0 is the points, 6 the longest suit, 8 the third longest
    // and 9 the shortest. The texts " 5" and "02" also try a leading blank and a leading zero.
    auto set = [&d](int id, const char* text) { set_item_text(&d, id, text); };
    set(kFilterMinIds[NORTH] + 0, "15");
    set(kFilterMaxIds[NORTH] + 0, "17");
    set(kFilterMaxIds[NORTH] + 6, " 5");
    set(kFilterMinIds[NORTH] + 8, "3");
    set(kFilterMinIds[NORTH] + 9, "02");
    set(kFilterMinIds[FILTER_NS] + 0, "20");
    set(IDC_FILTER_SEARCH, "20000");
  }

  // Declared before the application and therefore destroyed after it.
  TempInstall install;
  TApplication app{"test"};
};

TEST(FilterBoundTest, TypedBoundsReadAsTheEditorReadsThem) {
  struct {
    const char* text;
    // 255 stands for a blank edit, that is, no bound. Reading stops at the first character that is
    // no digit, so "12x" gives 12 and "a" gives 0. No range is checked at this stage: -3 and 300
    // come through unchanged, and it is the editor that refuses them.
    long value;
  } cases[] = {{"", 255}, {" ", 255}, {"  ", 255}, {" 7", 7}, {"07", 7}, {"a", 0}, {"12x", 12}, {"-3", -3}, {"300", 300}};
  for (const auto& c : cases) EXPECT_EQ(read_filter_bound(c.text), c.value) << '"' << c.text << '"';
}

TEST_F(FilterDialogsTest, EditorShowsChecksAndPrunesTheRecord) {
  DealFilter f;
  clear_deal_filter(&f);
  f.search = 5;
  TDealFilterDlg d(nullptr, &f);
  ASSERT_TRUE(d.Create());
  for (int g = 0; g < FILTER_GROUPS; g++) {
    for (int r = 0; r < FC_COUNT; r++) {
      EXPECT_EQ(item_text(&d, kFilterMinIds[g] + r, 9), "");
      EXPECT_EQ(item_text(&d, kFilterMaxIds[g] + r, 9), "");
    }
    EXPECT_TRUE(is_checked(&d, kFilterAllIds[g]));
    EXPECT_FALSE(is_checked(&d, kFilterOneIds[g]));
  }
  EXPECT_TRUE(is_checked(&d, IDC_FILTER_ALL));
  EXPECT_EQ(item_text(&d, IDC_FILTER_SEARCH, 9), "005");

  // North spades 9..3 (shown above) and clubs 6..2: clubs come first in the
  // record, so their bounds are named; the record keeps what it held.
  const DealFilter before = f;
  set_item_text(&d, kFilterMinIds[NORTH] + 2, "9");
  set_item_text(&d, kFilterMaxIds[NORTH] + 2, "3");
  set_item_text(&d, kFilterMinIds[NORTH] + 5, "6");
  set_item_text(&d, kFilterMaxIds[NORTH] + 5, "2");
  EXPECT_FALSE(d.ReadFilter());
  ASSERT_EQ(boxes.size(), 1u);
  char expected[200];
  snprintf(expected, sizeof expected, get_text_by_id(86), 6, 2);
  EXPECT_EQ(boxes[0], expected);
  EXPECT_EQ(memcmp(&f, &before, sizeof f), 0);

  // A bound beyond one byte is refused, not cut to its low byte.
  set_item_text(&d, kFilterMinIds[NORTH] + 2, "");
  set_item_text(&d, kFilterMaxIds[NORTH] + 2, "");
  set_item_text(&d, kFilterMinIds[NORTH] + 5, "");
  set_item_text(&d, kFilterMaxIds[NORTH] + 5, "");
  // 255 would fit in a byte but is refused as well, since it is the mark for no bound; 254, used
  // further down, is the largest number that can be typed.
  for (const char* typed : {"300", "-1", "255"}) {
    boxes.clear();
    set_item_text(&d, kFilterMinIds[EAST] + 1, typed);
    EXPECT_FALSE(d.ReadFilter()) << typed;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], message(297, atol(typed)));
    EXPECT_EQ(memcmp(&f, &before, sizeof f), 0);
  }

  // East "one suffices" with a bound; the empty groups are pruned to unused.
  set_item_text(&d, kFilterMinIds[EAST] + 1, "254");
  set_checked(&d, kFilterOneIds[EAST], true);
  // Both buttons of the group are now set, and "one suffices" wins: the join expected is 2, not 1.
  set_checked(&d, kFilterAllIds[EAST], true);
  EXPECT_TRUE(d.ReadFilter());
  EXPECT_EQ(f.groups[EAST].join, 2);
  EXPECT_EQ(f.groups[EAST].bounds[FC_TOTAL][0], 254);
  for (int g : {(int)NORTH, (int)SOUTH, (int)WEST, (int)FILTER_NS, (int)FILTER_EW}) EXPECT_EQ(f.groups[g].join, 0) << g;
  EXPECT_EQ(f.join, 1);
  EXPECT_EQ(f.search, 5);
  save_screen_shot(d, "deal-filter-editor.png");

  // Every edit empty: no filter at all. Clear shows the default count.
  set_item_text(&d, kFilterMinIds[EAST] + 1, "");
  EXPECT_TRUE(d.ReadFilter());
  EXPECT_EQ(f.join, 0);
  d.CmClearFilter();
  EXPECT_EQ(item_text(&d, IDC_FILTER_SEARCH, 9), "900");
  d.Destroy();
}

TEST_F(FilterDialogsTest, FilterMadeInTheEditorIsStoredRestoredAndDealt) {
  DealFilter f;
  clear_deal_filter(&f);
  TDealFilterDlg d(nullptr, &f);
  ASSERT_TRUE(d.Create());
  type_north_balanced(d);
  DialogAnswerer answerer;
  std::string proposed;
  // The answer must be set up before CmSaveFilter, because that call returns only when the dialog
  // has closed. The callback runs while the dialog is open and captures locals by reference, which
  // is why they are declared outside it.
  answerer.Answer<TSaveFilterDlg>(&d, [&](TSaveFilterDlg& s) {
    proposed = s.GetDlgItemText(IDC_FILTER_DESCRIPTION);
    s.SetDlgItemText(IDC_FILTER_NAME, "nt1517");
    s.SetDlgItemText(IDC_FILTER_DESCRIPTION, "North 15-17 balanced");
    // Posted and not sent, so the dialog handles OK after this callback has returned, not in the
    // middle of it.
    s.PostMessage(WM_COMMAND, IDOK, 0);
  });
  d.CmSaveFilter();
  EXPECT_EQ(proposed, get_fixed_text(FIXED_NO_DESCRIPTION));
  EXPECT_TRUE(install.exists("CONFIG/FILTER/nt1517.flt"));
  // Saving also read the edits into f. This copy is what the restored filter is compared with,
  // byte by byte, after the editor has been cleared.
  const DealFilter made = f;
  EXPECT_EQ(made.join, 1);
  EXPECT_EQ(made.groups[NORTH].bounds[FC_S4][0], 2);
  EXPECT_EQ(made.search, 20000);

  // The current filter's file, whatever its case, is not offered.
  install.write("CONFIG/FILTER/zcurrent.flt", "join = A\n");
  d.CmClearFilter();
  std::vector<std::string> items;
  answerer.Answer<TRestoreFilterDlg>(&d, [&](TRestoreFilterDlg& r) {
    for (int i = 0; i < r.List()->GetCount(); i++) items.push_back(r.List()->GetString(i));
    // OK comes without a selection being made, so the dialog must open with its entry already
    // selected.
    r.PostMessage(WM_COMMAND, IDOK, 0);
  });
  d.CmRestoreFilter();
  ASSERT_EQ(items.size(), 1u);
  // A row holds the name in capitals without its ending, a tab, and then the description.
  EXPECT_EQ(items[0].substr(0, items[0].find('\t')), "NT1517");
  EXPECT_NE(items[0].find("North 15-17 balanced"), std::string::npos);
  EXPECT_EQ(memcmp(&f, &made, sizeof f), 0);
  EXPECT_EQ(item_text(&d, kFilterMinIds[NORTH], 9), "15");
  // Bounds are written two characters wide with a blank in front, so the "02" typed earlier
  // returns as " 2".
  EXPECT_EQ(item_text(&d, kFilterMinIds[NORTH] + 9, 9), " 2");
  save_screen_shot(d, "deal-filter-restored.png");
  d.Destroy();
  char name[FILTER_NAME_SIZE] = "", description[FILTER_DESCRIPTION_SIZE] = "North 15-17 balanced";
  TSaveFilterDlg store(nullptr, name, description);
  ASSERT_TRUE(store.Create());
  save_screen_shot(store, "deal-filter-store.png");
  store.Destroy();
  TRestoreFilterDlg restore(nullptr, name);
  ASSERT_TRUE(restore.Create());
  save_screen_shot(restore, "deal-filter-restore.png");
  restore.Destroy();

  // The generator deals with it: a hundred deals in a row, each counted here.
  reset_game_driver_state();
  reset_driver_state();
  connect_game_services();
  reset_deal_source_state();
  set_play_delay(0, 'P');
  // Filter and starting deal are set after the resets, so they are what the generator begins with.
  set_deal_filter(&f);
  set_generated_deal_start(11, 1);
  for (int n = 0; n < 100; n++) {
    ASSERT_EQ(do_deal_next(), 1) << n;
    HandCount north = count_hand(NORTH), south = count_hand(SOUTH);
    // Sorted upwards, so [0] is the shortest suit and [3] the longest. A 5-3-3-2 hand passes;
    // 4-4-4-1 fails on [0], 5-4-2-2 on [1] and 6-3-2-2 on [3].
    int sorted[4] = {north.length[0], north.length[1], north.length[2], north.length[3]};
    std::sort(sorted, sorted + 4);
    EXPECT_GE(north.points, 15) << n;
    EXPECT_LE(north.points, 17) << n;
    EXPECT_LE(sorted[3], 5) << n;
    EXPECT_GE(sorted[1], 3) << n;
    EXPECT_GE(sorted[0], 2) << n;
    EXPECT_GE(north.points + south.points, 20) << n;
  }
}

TEST_F(FilterDialogsTest, FilterNamesArePlainFileNamesAndDeletedFromTheList) {
  DealFilter f;
  clear_deal_filter(&f);
  f.join = 1;
  f.groups[WEST].join = 1;
  f.groups[WEST].bounds[FC_HCP][0] = 12;
  struct {
    const char* name;
    const char* file;  // empty: refused
  } cases[] = {{"A.B", "CONFIG/FILTER/A.B"}, {"weak", "CONFIG/FILTER/weak.flt"}, {"../evil", ""},
               {"sub/x", ""}, {"..", ""}, {"a..b", ""}, {"", ""}, {"*", ""}};
  for (const auto& c : cases) {
    boxes.clear();
    // A name with a dot keeps its own ending and one without gets ".flt". The result is true just
    // for the rows that name a file; a refusal shows one box and success shows none.
    EXPECT_EQ(store_filter_file(nullptr, c.name, "d", f), c.file[0] != 0) << c.name;
    if (c.file[0]) {
      EXPECT_TRUE(install.exists(c.file)) << c.name;
      EXPECT_TRUE(boxes.empty());
    } else {
      ASSERT_EQ(boxes.size(), 1u) << c.name;
      char expected[300];
      snprintf(expected, sizeof expected, get_text_by_id(113), c.name);
      EXPECT_EQ(boxes[0], expected);
    }
  }
  // With its ending added, "../evil" would land one folder up, in CONFIG. A refusal must mean that
  // nothing was written, so the places above the filter folder are looked at too.
  EXPECT_FALSE(install.exists("evil.flt"));
  EXPECT_FALSE(install.exists("CONFIG/evil.flt"));

  // "A.B" has no ".flt" and is not listed; deleting the one listed empties the list.
  char name[FILTER_NAME_SIZE] = "";
  TRestoreFilterDlg r(nullptr, name);
  ASSERT_TRUE(r.Create());
  ASSERT_EQ(r.List()->GetCount(), 1);
  EXPECT_EQ(r.List()->GetString(0).substr(0, 5), "WEAK\t");
  boxes.clear();
  // Deleting asks first, naming the filter, and answer_box says Yes.
  r.CmDeleteFilter();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("WEAK"), std::string::npos);
  EXPECT_FALSE(install.exists("CONFIG/FILTER/weak.flt"));
  EXPECT_EQ(r.List()->GetCount(), 0);
  r.Destroy();
}

TEST_F(FilterDialogsTest, PlayersDialogChecksTournamentSeatsAndSetsTheKindBeforeTheView) {
  set_player_type(NORTH, KIND_COMPUTER, 'U');
  set_player_type(SOUTH, KIND_HUMAN, 'U');
  TPlayersDlg d(nullptr);
  ASSERT_TRUE(d.Create());
  EXPECT_TRUE(is_checked(&d, IDC_MODE_PLAY));
  EXPECT_TRUE(is_checked(&d, kKindComputerIds[NORTH]));
  EXPECT_TRUE(is_checked(&d, kKindHumanIds[SOUTH]));

  // Tournament presets three remote seats; with a fourth the check refuses.
  set_checked(&d, IDC_MODE_PLAY, false);
  // Setting a button from code does not run the command a click would send, so the old mode is
  // unset by hand and CmMode is called directly.
  set_checked(&d, IDC_MODE_TOURNAMENT, true);
  d.CmMode(1);
  for (int s : {NORTH, EAST, WEST}) EXPECT_TRUE(is_checked(&d, kKindExternIds[s])) << s;
  set_checked(&d, kKindHumanIds[SOUTH], false);
  set_checked(&d, kKindExternIds[SOUTH], true);
  save_screen_shot(d, "players-dialog.png");
  d.CmOk();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], get_text_by_id(66));
  // A refused OK changes nothing in the game: the mode is still Play and North still a computer,
  // although the dialog shows it as remote.
  EXPECT_EQ(get_game_mode(), 0);
  EXPECT_EQ(get_player_type(NORTH), KIND_COMPUTER);

  // Back to Play: North becomes Human and shown; the view chosen survives
  // the reset that the new kind brings.
  set_checked(&d, IDC_MODE_TOURNAMENT, false);
  set_checked(&d, IDC_MODE_PLAY, true);
  d.CmMode(0);
  // The remote kinds were only a preset in the dialog; returning to Play shows the kind the game
  // still holds for North.
  EXPECT_TRUE(is_checked(&d, kKindComputerIds[NORTH]));
  set_checked(&d, kKindComputerIds[NORTH], false);
  set_checked(&d, kKindHumanIds[NORTH], true);
  set_checked(&d, kViewIds[NORTH][0], false);
  set_checked(&d, kViewIds[NORTH][1], true);
  set_item_text(&d, kNameIds[WEST], "Wanda the West player and more");
  d.CmOk();
  EXPECT_EQ(get_player_type(NORTH), KIND_HUMAN);
  EXPECT_EQ(get_seat_view(NORTH), VIEW_UP);
  // The name is cut to its first 23 characters.
  EXPECT_STREQ(get_player_name(WEST, false), "Wanda the West player a");
}

TEST_F(FilterDialogsTest, MatchControlReadsItsFieldsAndFollowsAChosenTeamFile) {
  install.write("DATA/team-tourn/t.pbn",
                "[Board \"1\"]\n[Dealer \"N\"]\n[Deal \"N:AKQJ.T98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765\"]\n\n");
  // The dialog writes its results back into this record, so the record has to outlive it.
  match_control_data data;
  data.source = 0;
  data.series = 3;
  data.deal_number = 7;
  data.scoring = SCORING_RUBBER;
  data.comparison = 2;
  data.match_boards = 12;
  clear_deal_filter(&data.filter);
  TMatchControlDlg d(nullptr, data);
  ASSERT_TRUE(d.Create());
  std::vector<std::string> offers;
  for (int i = 0; i < d.Boards()->GetCount(); i++) offers.push_back(d.Boards()->GetString(i));
  // The usual six offers come first. 12 is not among them and is added at the end, so that the
  // current match length can be shown as chosen.
  EXPECT_EQ(offers, (std::vector<std::string>{" 0", " 4", " 8", "16", "24", "32", "12"}));
  EXPECT_EQ(d.Boards()->GetText(), "12");
  EXPECT_EQ(item_text(&d, IDC_FILTER_STATE, 20), get_fixed_text(123));
  // The deals come from the generator here, so there are no results in a file to compare with.
  EXPECT_FALSE(is_item_enabled(&d, IDC_COMPARE_FILE));
  save_screen_shot(d, "match-control.png");

  // A team-tournament file: IMPs, its results compared, 16 boards.
  DialogAnswerer answerer;
  answerer.Answer<TBDEFileDlg>(&d, [](TBDEFileDlg& f) {
    for (int i = 0; i < f.List->GetCount(); i++)
      if (f.List->GetString(i).rfind("t.pbn\t", 0) == 0) f.List->SetSelIndex(i);
    f.PostMessage(WM_COMMAND, IDOK, 0);
  });
  d.ChooseFile(DEAL_FOLDER_TEAM);
  EXPECT_EQ(data.source, 1);
  EXPECT_EQ(data.file_kind, 3);
  EXPECT_TRUE(is_checked(&d, IDC_SCORING_IMP));
  EXPECT_TRUE(is_checked(&d, IDC_COMPARE_FILE));
  EXPECT_FALSE(is_checked(&d, IDC_COMPARE_NONE));
  EXPECT_EQ(d.Boards()->GetText(), "16");
  std::string label = item_text(&d, IDC_PATH_LABEL, 55);
  // The last five characters are a blank, the letter for file kind 3 in brackets, and the colon.
  EXPECT_EQ(label.substr(label.size() - 5), std::string(" (") + get_match_dialog_letter(3) + "):");
  save_screen_shot(d, "match-control-team-file.png");

  // Back to the generator: a deal number beyond 4000 reads as 0.
  d.SendMessage(WM_COMMAND, IDC_SOURCE_GENERATOR, 0);
  EXPECT_TRUE(is_checked(&d, IDC_COMPARE_CLOSED));
  set_item_text(&d, IDC_DEAL_NUMBER, "4001");
  set_item_text(&d, IDC_SERIES, "-4");
  d.CmOk();
  EXPECT_EQ(data.source, 0);
  EXPECT_EQ(data.deal_number, 0);
  EXPECT_EQ(data.series, 0);
  // Scoring and length stay as the team file set them, IMPs and 16 boards. Going back to the
  // generator does not bring back the rubber scoring and 12 boards the record started with.
  EXPECT_EQ(data.scoring, SCORING_IMP);
  EXPECT_EQ(data.comparison, 0);
  EXPECT_EQ(data.match_boards, 16);
}

// In Tournament mode only entered deals can be chosen.
TEST_F(FilterDialogsTest, MatchControlInTournamentModeOffersOnlyEnteredDeals) {
  // The mode must be set before the dialog is created, because the sources are already enabled or
  // disabled when it opens.
  set_game_mode(1);
  match_control_data data;
  data.source = 3;
  clear_deal_filter(&data.filter);
  TMatchControlDlg d(nullptr, data);
  ASSERT_TRUE(d.Create());
  for (int id : {(int)IDC_SOURCE_GENERATOR, (int)IDC_SOURCE_FILE, (int)IDC_SOURCE_SHEET, (int)CM_CHOOSE_TEAM_FILE})
    EXPECT_FALSE(is_item_enabled(&d, id)) << id;
  EXPECT_TRUE(is_item_enabled(&d, IDC_SOURCE_USER));
}

}  // namespace
