// The dialogs on screen with the real game core and files: the deal-file
// chooser and the deal selection, saving the last deals of the game log,
// the start list of the configurations, the result entry, the dealer,
// rearrange and repeat dialogs. Screenshots go below the build folder.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/auction.h"
#include "core/card_table.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/score.h"
#include "core/tricks.h"
#include "dialogs/claim_dialog.h"
#include "dialogs/config_load_dialog.h"
#include "dialogs/config_save_dialog.h"
#include "dialogs/deal_file_dialog.h"
#include "dialogs/deal_folders.h"
#include "dialogs/deal_select_dialog.h"
#include "dialogs/dealer_dialog.h"
#include "dialogs/dialog_kit.h"
#include "dialogs/old_logs_dialog.h"
#include "dialogs/play_several_dialog.h"
#include "dialogs/rearrange_dialog.h"
#include "dialogs/repeat_dialog.h"
#include "dialogs/result_dialog.h"
#include "dialogs/save_deal_dialog.h"
#include "files/deal_reader.h"
#include "files/game_log.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/system.h"
#include "tests/platform/window_pictures.h"
#include "tests/support/temp_install.h"
#include "winkit/message_box.h"

using namespace owl;

namespace {

// The dialog templates that the tests need; a test for a further dialog must add its template
// here, as SetUp copies just these.
const char* const TEMPLATES[] = {"D7", "D8", "D27", "D28", "D62", "D83", "D84", "D95", "D96", "D103", "D120", "D121"};

std::vector<std::string> boxes_seen;
// The answer the next box gets. SetUp does not put it back, so a test that sets IDNO has to return
// it to IDYES before it ends.
int box_answer = IDYES;
// Stands in for the message box: it notes the text and answers at once, so no test waits for a
// click and the number of messages can be checked.
int answer_box(const char* text, const char*, UINT) {
  boxes_seen.push_back(text);
  return box_answer;
}

// Copies the entries as shown, with the tab between their columns, which is why the tests compare
// beginnings or split at the tab.
std::vector<std::string> lines(TListBox* list) {
  std::vector<std::string> out;
  for (int i = 0; i < list->GetCount(); i++) out.push_back(list->GetString(i));
  return out;
}

// Two complete deals in one file; player names are given for the first board alone.
const char* const TWO_BOARDS =
    "[Event \"Chooser\"]\n[Board \"1\"]\n[North \"Ann\"]\n[South \"Bob\"]\n[Dealer \"N\"]\n"
    "[Deal \"N:AKQJ.T98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765\"]\n\n"
    "[Event \"Chooser\"]\n[Board \"2\"]\n[Dealer \"E\"]\n"
    "[Deal \"N:432.AKQJ.T98.765 AKQJ.T98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98\"]\n\n";

class DialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform_init_for_tests();
    // The templates are copied from the source tree into the test's own installation, which
    // set_install_dir then makes the program's folder.
    for (const char* t : TEMPLATES) {
      std::ifstream in(std::string(ZB_SOURCE_DIR_PATH "/data/LIB/ENG/") + t + ".xrc");
      std::stringstream xrc;
      xrc << in.rdbuf();
      install.write(std::string("LIB/ENG/") + t + ".xrc", xrc.str());
    }
    set_install_dir(install.dir().c_str());
    reset_log_state();
    // Accepts the deal log's lines and drops them.
    set_log_deal_log_sink([](const char*) { return true; });
    reset_language_state();
    // Cards, auction and state are shared by the whole program, so they are cleared here or the
    // deal of one test would show up in the next.
    reset_game_state();
    reset_card_table_state();
    reset_auction_state();
    reset_deal_folders();
    set_message_box_hook(answer_box);
    boxes_seen.clear();
  }
  // A new fixture is built for each test, so each one starts with its own installation and the
  // files it writes itself.
  TempInstall install;
};

TEST_F(DialogsTest, ChooserListsFoldersAndPatternPartsAndRemembersItsFolder) {
  install.write("data/team-tourn/b.pbn", TWO_BOARDS);
  install.write("data/team-tourn/a.PBN", TWO_BOARDS);
  install.write("data/team-tourn/c.bde", "DOCTYPE BDL\n");
  install.write("data/team-tourn/sub/x.pbn", TWO_BOARDS);
  char path[DEAL_PATH_SIZE] = "data/team-tourn/b.pbn";
  int number = 1, mode = 0;
  // The dialog keeps pointers to path, number and mode and writes its choice through them, so they
  // must outlive it.
  TBDEFileDlg dlg(nullptr, DEAL_FOLDER_TEAM, path, &number, &mode);
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ(dlg.Folder->GetText(), "data/team-tourn");
  EXPECT_EQ(dlg.Pattern->GetText(), "*.pbn");
  std::vector<std::string> list = lines(dlg.List);
  // Two folder lines come first, then the two pbn files; c.bde does not match the pattern and
  // x.pbn lies one folder down.
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0], " ..\t(Folder)");
  EXPECT_EQ(list[1], " sub\t(Folder)");
  EXPECT_EQ(list[2].substr(0, 6), "a.PBN\t");  // patterns match in any letter case
  EXPECT_EQ(list[3].substr(0, 6), "b.pbn\t");
  EXPECT_EQ(dlg.List->GetSelIndex(), 3);  // the file in use
  EXPECT_TRUE(is_item_enabled(&dlg, IDOK));
  save_screen_shot(dlg, "deal-file-chooser.png");

  // Parts in order; a part twice lists its files twice.
  dlg.Pattern->SetText("*.bde;*.pbn");
  // Setting the pattern does not refresh the list in this test; FillFileList reads the folder and
  // pattern fields again.
  dlg.FillFileList();
  list = lines(dlg.List);
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[2].substr(0, 6), "c.bde\t");
  EXPECT_EQ(list[4].substr(0, 6), "b.pbn\t");
  dlg.Pattern->SetText("*.pbn;*.*");
  dlg.FillFileList();
  // Two folder lines, two files for *.pbn, and all three files once more for *.*.
  EXPECT_EQ(dlg.List->GetCount(), 2 + 2 + 3);
  // No pattern: only folders, and nothing to accept.
  dlg.Pattern->SetText("");
  dlg.FillFileList();
  EXPECT_EQ(dlg.List->GetCount(), 2);
  // Both ways on, accepting and choosing a deal, are closed while the list holds no file.
  EXPECT_FALSE(is_item_enabled(&dlg, IDOK));
  EXPECT_FALSE(is_item_enabled(&dlg, IDC_DF_CHOOSE_DEAL));

  // Into the subfolder, and a file chosen with its deal number and read mode.
  dlg.Pattern->SetText("*.pbn");
  dlg.List->SetSelIndex(1);
  // A result of 2 means that a folder line was followed: the folder field changes, but the list is
  // stale until it is filled again, and path is not yet touched.
  EXPECT_EQ(dlg.ReadSelection(), 2);
  EXPECT_EQ(dlg.Folder->GetText(), "data/team-tourn/sub");
  dlg.FillFileList();
  ASSERT_EQ(dlg.List->GetCount(), 2);
  dlg.List->SetSelIndex(1);
  dlg.Number->SetText("2");
  dlg.ReadMode->SetSelIndex(2);
  // A result of 1 means that a file was taken; path, number and mode are now written, with the
  // path relative to the installation.
  EXPECT_EQ(dlg.ReadSelection(), 1);
  EXPECT_STREQ(path, "data/team-tourn/sub/x.pbn");
  EXPECT_EQ(number, 2);
  EXPECT_EQ(mode, 2);
  // ".." goes back up.
  dlg.List->SetSelIndex(0);
  EXPECT_EQ(dlg.ReadSelection(), 2);
  EXPECT_EQ(dlg.Folder->GetText(), "data/team-tourn");
  dlg.Folder->SetText("data/team-tourn/sub");
  dlg.FillFileList();
  dlg.Destroy();
}

TEST_F(DialogsTest, ChooserOfEachKindOpensWhereItsLastOneEnded) {
  char path[DEAL_PATH_SIZE] = "";
  int number = 1, mode = 0;
  {
    // This dialog is never accepted. What it was last filled with is remembered all the same, as
    // the next one of its kind shows.
    TBDEFileDlg team(nullptr, DEAL_FOLDER_TEAM, path, &number, &mode);
    ASSERT_TRUE(team.Create());
    team.Folder->SetText("data/elsewhere");
    team.Pattern->SetText("*.bde");
    team.FillFileList();
  }
  TBDEFileDlg team(nullptr, DEAL_FOLDER_TEAM, path, &number, &mode);
  ASSERT_TRUE(team.Create());
  EXPECT_EQ(team.Folder->GetText(), "data/elsewhere");
  EXPECT_EQ(team.Pattern->GetText(), "*.bde");
  // The pair kind still has its own default, although the team folder was changed.
  TBDEFileDlg pair(nullptr, DEAL_FOLDER_PAIR, path, &number, &mode);
  ASSERT_TRUE(pair.Create());
  EXPECT_EQ(pair.Folder->GetText(), "data/pair-tourn");
  EXPECT_EQ(pair.Pattern->GetText(), "*.pbn");
}

TEST_F(DialogsTest, DealSelectionListsTheFilesDeals) {
  install.write("data/team-tourn/b.pbn", TWO_BOARDS);
  set_file_read_mode(2);
  // Starts at -1, so that an accept without a selection can be seen to write nothing.
  int index = -1;
  TDealSelDlg select(nullptr, (install.dir() + "/data/team-tourn/b.pbn").c_str(), &index);
  ASSERT_TRUE(select.Create());
  std::vector<std::string> list = lines(select.List);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_NE(list[0].find("N:Ann"), std::string::npos) << list[0];
  EXPECT_NE(list[0].find("S:Bob"), std::string::npos) << list[0];
  save_screen_shot(select, "deal-selection.png");
  select.CmOk();  // nothing selected: stays open
  EXPECT_EQ(index, -1);
  select.List->SetSelIndex(1);
  select.CmOk();
  // The index counts from 0, so the second deal of the file is 1.
  EXPECT_EQ(index, 1);
}

// Board n: card (rank, suit) to seat (rank + suit + n) mod 4.
int owner_on_board(int card, int n) { return (card_rank(card) + card_suit(card) + n) & 3; }

TEST_F(DialogsTest, SaveDealsWritesTheLastBoardsThatReadBackCardForCard) {
  ASSERT_TRUE(open_game_log(nullptr));
  for (int n = 0; n < 70; n++) {
    // The table must be empty before a board is placed, or the cards would still lie with their
    // owners from the board before.
    reset_card_table_state();
    // Every seat gets 13 cards: four of one suit and three of each other. From one board to the
    // next each card moves on by one seat, so a file that begins one board too early or too late
    // fails the comparison.
    for (int c = 0; c < 52; c++) put_card_in_hand(owner_on_board(c, n), c, true);
    set_deal_title(("board " + std::to_string(n + 1)).c_str(), false);
    set_gstat(GSTAT_DEAL_SHOWN);
    log_deal();
  }
  ASSERT_EQ(get_log_board_count(), 70);
  TSaveDealDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create());
  // Seventy boards are logged, but 64 is the highest number of deals that can be saved.
  EXPECT_EQ(dlg.Count->GetText(), "64");
  EXPECT_EQ(dlg.Folder->GetText(), "data/own-deals");
  char stamp[32];
  make_date_stamp(stamp);
  EXPECT_EQ(dlg.Name->GetText(), std::string("D") + stamp + ".bde");
  EXPECT_TRUE(is_checked(&dlg, IDC_SD_NOTES));
  save_screen_shot(dlg, "save-deals.png");

  // The outer blanks are cut and the inner one becomes a hyphen, which gives "my-deals". No
  // extension is added.
  dlg.Name->SetText("  my deals ");
  dlg.CmOk();
  // Program paths match folders in any letter case (the game log made "DATA").
  char path[PATH_MAX_LEN];
  resolve_path(path, "data/own-deals/my-deals");
  ASSERT_TRUE(file_exists(path)) << (boxes_seen.empty() ? "" : boxes_seen[0]);
  EXPECT_TRUE(boxes_seen.empty());
  int count = 0;
  ASSERT_TRUE(list_dealfile_contents(path, [](const DealListEntry&) {}));
  filein_context ctx;
  init_filein_context(&ctx, READ_SINGLE, 1);
  ASSERT_TRUE(open_filein_context(&ctx, path));
  full_deal deal;
  deal.remarks = nullptr;
  // The reader returns 1 for each deal it delivers; any other value ends the loop, and the count
  // after it shows whether all deals were there.
  while (read_filein_deal(&ctx, 0, &deal) == 1) {
    // The last 64 of 70 boards begin at index 70 - 64 = 6, so the first deal read is "board 7" and
    // the last one "board 70".
    int board = 70 - 64 + count;
    for (int c = 0; c < 52; c++)
      ASSERT_EQ(deal.hands[owner_on_board(c, board)][card_suit(c)][card_rank(c)], 1)
          << "board " << board + 1 << " card " << c;
    count++;
  }
  close_filein_context(&ctx);
  EXPECT_EQ(count, 64);

  // An existing file is replaced only after a yes; the dialog stays open.
  EXPECT_FALSE(dlg.IsWindow());
  TSaveDealDlg again(nullptr);
  ASSERT_TRUE(again.Create());
  install.write("DATA/own-deals/kept", "keep me");
  again.Name->SetText("kept");
  // Answering no must leave three traces: one question asked, the old text kept and the dialog
  // still open for another name.
  box_answer = IDNO;
  again.CmOk();
  EXPECT_EQ(boxes_seen.size(), 1u);
  EXPECT_EQ(install.read("DATA/own-deals/kept"), "keep me");
  EXPECT_TRUE(again.IsWindow());
  // A name with a folder in it is refused.
  again.Name->SetText("../outside");
  again.CmOk();
  // From the deal folder "../outside" would land here, one level up.
  EXPECT_FALSE(install.exists("DATA/outside"));
  EXPECT_TRUE(again.IsWindow());
  box_answer = IDYES;
  again.Name->SetText("kept");
  again.CmOk();
  EXPECT_NE(install.read("DATA/own-deals/kept"), "keep me");
  EXPECT_FALSE(again.IsWindow());
  // SetUp does not reset the game log, so the test that opened it does.
  reset_game_log();
}

TEST_F(DialogsTest, StartListAddDeleteKeyAndRewrite) {
  install.write("CONFIG/USER/MyConf.CFG", ".description = \"mine\"\n");
  install.write("CONFIG/USER/alpha.CFG", ".description = \"first\"\n");
  install.write("CONFIG/B-START.CFB", "alpha\n");
  TLoadConfigDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create());
  std::vector<std::string> users = lines(dlg.UserList);
  ASSERT_EQ(users.size(), 2u);
  // The list shows the names in upper case; the file names and the start list keep theirs.
  EXPECT_EQ(users[0].substr(0, 5), "ALPHA");
  EXPECT_EQ(users[1].substr(0, 6), "MYCONF");
  ASSERT_EQ(dlg.StartList->GetCount(), 1);
  dlg.UserList->SetSelIndex(1);
  // No start entry is selected, and the new name goes to the end of the list.
  dlg.StartList->SetSelIndex(-1);
  dlg.CmAddToStart();
  // Adding rewrites the file at once, without waiting for the dialog to be accepted.
  EXPECT_EQ(install.read("CONFIG/B-START.CFB"), "alpha\nMyConf\n");
  save_screen_shot(dlg, "load-configuration.png");
  // The names keep their case: the next opening still finds MyConf.
  dlg.FillStartList();
  EXPECT_EQ(dlg.StartList->GetCount(), 2);
  // Delete removes the selected entry and rewrites the file.
  dlg.StartList->SetSelIndex(1);
  // The key goes to the list box itself, so this runs the list's own key handling and not a method
  // of the dialog.
  dlg.StartList->SendMessage(WM_KEYDOWN, VK_DELETE, 1);
  EXPECT_EQ(install.read("CONFIG/B-START.CFB"), "alpha\n");
  // The selection moves to the entry that is left, so a second Delete works without selecting
  // again.
  EXPECT_EQ(dlg.StartList->GetSelIndex(), 0);
  dlg.StartList->SendMessage(WM_KEYDOWN, VK_DELETE, 1);
  // Deleting the last name leaves an empty file.
  EXPECT_EQ(install.read("CONFIG/B-START.CFB"), "");
  EXPECT_EQ(dlg.StartList->GetCount(), 0);
  dlg.Destroy();
}

TEST_F(DialogsTest, ResultEntryPreviewsAndAppliesAContract) {
  set_scoring_kind(SCORING_IMP, 'P');
  // Any full deal will do here, since the result is entered and not played; rank plus suit modulo
  // 4 gives each seat 13 cards.
  for (int c = 0; c < 52; c++) put_card_in_hand((card_rank(c) + card_suit(c)) & 3, c, true);
  set_dealer_seat(0);
  reset_auction();
  set_gstat(GSTAT_DEAL_SHOWN);
  TEnterResultDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ(dlg.Result->GetCount(), 20);
  dlg.Contract->SetText("3N");
  dlg.Declarer->SetSelIndex(2);
  // Entry 0 is " = ", the contract just made.
  dlg.Result->SetSelIndex(0);
  dlg.CmComputeScore();
  // Three notrump made, not vulnerable: 40 + 30 + 30 for the tricks and 300 for the game.
  EXPECT_EQ(dlg.Score->GetText(), "400");
  EXPECT_EQ(get_contract_level(), 0);  // the preview leaves the contract as it was
  dlg.Result->SetSelIndex(4);  // -2
  dlg.CmComputeScore();
  // Two down, undoubled and not vulnerable, costs 2 x 50. The -2 sits at index 4 because
  // overtricks and undertricks take turns in the list.
  EXPECT_EQ(dlg.Score->GetText(), "-100");
  save_screen_shot(dlg, "enter-result.png");
  // More tricks than a deal has are refused.
  dlg.Contract->SetText("7N");
  dlg.Result->SetSelIndex(1);  // +1
  boxes_seen.clear();
  // Level 7 with +1 would need 6 + 7 + 1 = 14 tricks. The refusal shows one message and leaves the
  // state of the deal alone.
  EXPECT_EQ(dlg.ReadResult(true), RESULT_REFUSED);
  EXPECT_EQ(boxes_seen.size(), 1u);
  EXPECT_EQ(get_gstat(), GSTAT_DEAL_SHOWN);
  // A contract without a level passes the deal out.
  dlg.Contract->SetText("pass");
  dlg.CmOk();
  EXPECT_EQ(get_gstat(), GSTAT_OVER);
  // A passed-out deal has no real strain: 7 lies beyond the four suits and notrump.
  EXPECT_EQ(get_contract_strain(), 7);
  EXPECT_FALSE(dlg.IsWindow());
}

TEST_F(DialogsTest, ResultEntryScoresTheDealAsClaimed) {
  set_scoring_kind(SCORING_IMP, 'P');
  for (int c = 0; c < 52; c++) put_card_in_hand((card_rank(c) + card_suit(c)) & 3, c, true);
  set_dealer_seat(0);
  reset_auction();
  set_gstat(GSTAT_DEAL_SHOWN);
  TEnterResultDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create());
  dlg.Contract->SetText("3N");
  dlg.Declarer->SetSelIndex(2);
  dlg.Result->SetSelIndex(0);
  // Accepting applies what the preview merely computed: the contract is set and the deal is over.
  dlg.CmOk();
  EXPECT_EQ(get_gstat(), GSTAT_OVER);
  EXPECT_EQ(get_declarer(), 2);
  EXPECT_EQ(get_contract_level(), 3);
  // No card was played; the 6 + 3 = 9 tricks come from the entered result.
  EXPECT_EQ(count_declarer_tricks(), 9);
}

TEST_F(DialogsTest, DealerRearrangeAndRepeatDialogs) {
  set_scoring_kind(SCORING_RUBBER, 'P');
  set_comparison(2, 'P');
  int dealer = 1, vulnerability = 3, ns = 0, ew = 0;
  TSetDealerDlg dealer_dlg(nullptr, &dealer, &vulnerability, &ns, &ew);
  ASSERT_TRUE(dealer_dlg.Create());
  EXPECT_TRUE(is_checked(&dealer_dlg, 175));
  // Under rubber scoring the vulnerability cannot be chosen here, which is why it must still be 3
  // after the dialog is accepted.
  for (int id : VULNERABILITY_BUTTONS) EXPECT_FALSE(is_item_enabled(&dealer_dlg, id));
  EXPECT_EQ(dealer_dlg.NsScore->GetText(), "0");
  // The old dealer's button is cleared by hand before the new one is set, so that CmOk finds one
  // dealer: button 175 stands for seat 1 and 201 for seat 3.
  set_checked(&dealer_dlg, 175, false);
  set_checked(&dealer_dlg, 201, true);
  dealer_dlg.EwScore->SetText("60");
  dealer_dlg.CmOk();
  EXPECT_EQ(dealer, 3);
  EXPECT_EQ(vulnerability, 3);
  EXPECT_EQ(ew, 60);

  RearrangeChoice choice;
  TRearrangeDlg rearrange(nullptr, &choice);
  ASSERT_TRUE(rearrange.Create());
  // The dialog opens with none of these buttons pressed, so a part left alone keeps the value it
  // has in the choice.
  for (int id : {120, 124, 130, 135, 140}) EXPECT_FALSE(is_checked(&rearrange, id)) << id;
  set_checked(&rearrange, 124, true);
  save_screen_shot(rearrange, "rearrange.png");
  rearrange.CmOk();
  // The same values that button 124 stores through apply_rearrange_button; the rotation, whose
  // buttons were not touched, stays 0.
  EXPECT_EQ(choice.seat1, 0);
  EXPECT_EQ(choice.seat2, 2);
  EXPECT_EQ(choice.rotation, 0);

  // During the auction the play cannot be repeated.
  set_gstat(GSTAT_AUCTION);
  int flags = REPEAT_AUCTION | REPEAT_AUTO_PLAY;
  RepeatContext ctx;
  TRepeatDlg repeat(nullptr, &flags, false, ctx);
  ASSERT_TRUE(repeat.Create());
  // Button 182 is the repeat of the play and 181 that of the auction; the second is checked
  // because the flags passed in ask for it.
  EXPECT_FALSE(is_item_enabled(&repeat, 182));
  EXPECT_TRUE(is_checked(&repeat, 181));
  EXPECT_FALSE(is_item_enabled(&repeat, IDC_RP_REPLACE));
  // Setting the mark from code does not run the handler, so CmScoreBox is called as a click would
  // do; it then enables the two boxes that depend on the score entry.
  set_checked(&repeat, IDC_RP_SCORE, true);
  repeat.CmScoreBox(IDC_RP_SCORE);
  EXPECT_TRUE(is_item_enabled(&repeat, IDC_RP_REPLACE));
  EXPECT_TRUE(is_item_enabled(&repeat, IDC_RP_SECOND));
  save_screen_shot(repeat, "repeat.png");
  repeat.CmOk();
  // Enabling replace and second result did not check them, so the score flag is all that was
  // added.
  EXPECT_EQ(flags, REPEAT_AUCTION | REPEAT_AUTO_PLAY | REPEAT_SCORE);
}

TEST_F(DialogsTest, PlaySeveralTakesOnlyACountInRange) {
  // The range is 1 to 999 and 0 stands for a refusal. Blanks around the number are allowed, a sign
  // or trailing letters are not, and the long row of zeros is refused although its value would be
  // 5.
  struct Row {
    const char* text;
    int count;
  } rows[] = {{"25", 25}, {" 7 ", 7}, {"999", 999}, {"1000", 0}, {"0", 0}, {"", 0}, {"12x", 0}, {"-3", 0},
              {"00000000000000000000005", 0}};
  for (const Row& r : rows) EXPECT_EQ(parse_play_several_count(r.text), r.count) << r.text;

  int count = 10;
  bool new_deal = true;
  TPlaySeveralDlg dlg(nullptr, &count, &new_deal);
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ(item_text(&dlg, IDC_PS_COUNT, 15), "10");
  EXPECT_TRUE(is_checked(&dlg, IDC_PS_NEW_DEAL));
  save_screen_shot(dlg, "play-several.png");
  // A count out of range is refused with a message and nothing is handed back.
  set_item_text(&dlg, IDC_PS_COUNT, "0");
  dlg.CmOk();
  EXPECT_EQ(boxes_seen.size(), 1u);
  // The caller's count is still 10, so a refused entry cannot leak out.
  EXPECT_EQ(count, 10);
  // The refused dialog can still be used, and the corrected count is taken together with the
  // cleared new-deal mark.
  set_item_text(&dlg, IDC_PS_COUNT, "5");
  set_checked(&dlg, IDC_PS_NEW_DEAL, false);
  dlg.CmOk();
  EXPECT_EQ(count, 5);
  EXPECT_FALSE(new_deal);
}

TEST_F(DialogsTest, OldLogsListMoveDeleteAndNewLogs) {
  install.write("DATA/LOG/log-001.bdl", "DOCTYPE: BDL\n.description.eng = \"first\"\n");
  install.write("DATA/LOG/log-002.bdl", "DOCTYPE: BDL\n.description.eng = \"second\"\n");
  ASSERT_TRUE(open_game_log(nullptr));
  for (int c = 0; c < 52; c++) put_card_in_hand(owner_on_board(c, 0), c, true);
  log_deal();
  char current[PATH_MAX_LEN];
  // The path is noted now, because the new logs started further down make another file current.
  make_game_log_path(current);
  TOldLogsDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create());
  std::vector<std::string> logs = lines(dlg.Logs);
  ASSERT_EQ(logs.size(), 2u);  // the current log is not listed
  EXPECT_EQ(logs[0], "log-001.bdl\tfirst");
  // The last log in the list is selected at the start, and the name field follows it.
  EXPECT_EQ(dlg.Logs->GetSelIndex(), 1);
  EXPECT_EQ(dlg.Name->GetText(), "log-002.bdl");
  EXPECT_EQ(dlg.Target->GetText(), "abcxyz.bde");
  save_screen_shot(dlg, "old-logs.png");
  // Moving under the untouched target name, then once more: refused.
  dlg.Logs->SetSelIndex(0);
  // Selecting from code sends no notification, so the name field must be brought up to date by
  // this call.
  dlg.SelectionChanged(true);
  EXPECT_EQ(dlg.Name->GetText(), "log-001.bdl");
  dlg.CmMove();
  EXPECT_EQ(install.read("DATA/own-deals/abcxyz.bde").find("first") != std::string::npos, true);
  // The move takes the file out of the log list and into the list of deal files, with no message
  // shown.
  EXPECT_EQ(lines(dlg.Deals).size(), 1u);
  ASSERT_EQ(dlg.Logs->GetCount(), 1);
  // The target now exists. The second move must not overwrite it: one message appears and log-002
  // stays where it was.
  dlg.CmMove();
  EXPECT_EQ(boxes_seen.size(), 1u);
  EXPECT_TRUE(install.exists("DATA/LOG/log-002.bdl"));
  // A name with a folder in it is no file of the log folder.
  dlg.Name->SetText("../own-deals/abcxyz.bde");
  // The box would answer yes, so the file can survive just because the name itself is refused.
  box_answer = IDYES;
  dlg.CmDelete();
  EXPECT_TRUE(install.exists("DATA/own-deals/abcxyz.bde"));
  // Deleting asks first.
  dlg.Name->SetText("log-002.bdl");
  // First no, then yes, with the name unchanged: the answer alone decides whether the file goes.
  box_answer = IDNO;
  dlg.CmDelete();
  EXPECT_TRUE(install.exists("DATA/LOG/log-002.bdl"));
  box_answer = IDYES;
  dlg.CmDelete();
  EXPECT_FALSE(install.exists("DATA/LOG/log-002.bdl"));
  EXPECT_EQ(dlg.Logs->GetCount(), 0);
  // New logs: the log that was current joins the list.
  dlg.CmNewLogs();
  logs = lines(dlg.Logs);
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(dlg.Logs->GetSelIndex(), 0);
  // The text before the tab is the file name, and it must occur in the path noted before the logs
  // were changed.
  EXPECT_NE(std::string(current).find(logs[0].substr(0, logs[0].find('\t'))), std::string::npos);
  dlg.Destroy();
  reset_game_log();
}

TEST_F(DialogsTest, SaveConfigurationByNameAutomaticAndReset) {
  install.write("CONFIG/B-PREFER.CFB", "# preferences\n");
  TSaveConfigDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create());
  EXPECT_TRUE(is_checked(&dlg, IDC_CS_AUTO));
  // The name can be typed in just when the configuration is saved under a user's name, and the
  // automatic one is the default.
  EXPECT_FALSE(dlg.Name->IsWindowEnabled());
  // Nothing chosen: a message, the dialog stays.
  set_checked(&dlg, IDC_CS_AUTO, false);
  // With neither kind marked there is nothing to save under, so the accept is refused.
  dlg.CmOk();
  EXPECT_EQ(boxes_seen.size(), 1u);
  EXPECT_TRUE(dlg.IsWindow());
  // A name with a folder in it is refused.
  set_checked(&dlg, IDC_CS_USER, true);
  dlg.Name->SetText("../B-INIT");
  dlg.CmOk();
  EXPECT_EQ(boxes_seen.size(), 2u);
  // From the user folder "../B-INIT" would reach this file one level up; the second message shows
  // the refusal.
  EXPECT_FALSE(install.exists("CONFIG/B-INIT.CFG"));
  // Reset and the automatic configuration: only the preferences are gone.
  set_checked(&dlg, IDC_CS_USER, false);
  set_checked(&dlg, IDC_CS_AUTO, true);
  set_checked(&dlg, IDC_CS_RESET, true);
  // One accept does both jobs: the preferences file is removed and the automatic configuration is
  // written.
  dlg.CmOk();
  EXPECT_FALSE(install.exists("CONFIG/B-PREFER.CFB"));
  EXPECT_TRUE(install.exists("CONFIG/B-AUTO.CFB"));
  EXPECT_FALSE(dlg.IsWindow());
  TSaveConfigDlg named(nullptr);
  ASSERT_TRUE(named.Create());
  // The automatic mark is the default again in a new dialog and has to be cleared before the
  // user's name counts.
  set_checked(&named, IDC_CS_AUTO, false);
  set_checked(&named, IDC_CS_USER, true);
  named.Name->SetText("MyConf");
  named.Description->SetText("my settings");
  named.CmOk();
  // The file gets the extension .CFG, keeps the case of the typed name and carries the
  // description.
  EXPECT_NE(install.read("CONFIG/USER/MyConf.CFG").find("my settings"), std::string::npos);
}

TEST_F(DialogsTest, ClaimAtTheOpeningLeadOffersEveryTrickWithoutACheck) {
  for (int c = 0; c < 52; c++) put_card_in_hand((card_rank(c) + card_suit(c)) & 3, c, true);
  set_gstat(GSTAT_LEAD_DUE);
  set_first_leader(1);
  advance_trick_turn(false);
  // Trick 0 and position 0 mean that no card has been played, so all 13 tricks can still be
  // claimed.
  ASSERT_EQ(get_trick_number(), 0);
  ASSERT_EQ(get_trick_position(), 0);
  // A check is installed and would agree, so the disabled button below is due to the opening lead
  // and not to a missing check.
  set_claim_check([](int, int) { return true; });
  int claim = -1;
  TClaimConcedeDlg dlg(nullptr, &claim);
  ASSERT_TRUE(dlg.Create());
  EXPECT_FALSE(is_item_enabled(&dlg, IDC_CL_CHECK));
  // The counts from 13 down to 0 and the blank entry.
  EXPECT_EQ(dlg.Total->GetCount(), 15);
  EXPECT_EQ(dlg.Total->GetString(0), "13");
  save_screen_shot(dlg, "claim.png");
  dlg.CmClaim();  // nothing chosen
  EXPECT_EQ(claim, -1);
  // The rests run down from 13, so index 10 is 13 - 10 = 3 tricks.
  dlg.Rest->SetSelIndex(10);
  dlg.CmClaim();
  EXPECT_EQ(claim, 3);
  // The check is shared by the whole program and SetUp does not clear it, so it is taken out here.
  set_claim_check(nullptr);
}

}  // namespace
