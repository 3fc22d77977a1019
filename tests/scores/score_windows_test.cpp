// The score windows on screen: a rubber and a team match in the score
// window (pictures left for a look), the control line by scoring kind, the
// save dialog writing an exported match, and the match start and end
// dialogs answering as a user does.
#include <gtest/gtest.h>
#include <wx/window.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "core/deal_record.h"
#include "core/fileutil.h"
#include "game/score_sheet.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/match_table.h"
#include "core/score.h"
#include "core/texts.h"
#include "core/window_hooks.h"
#include "dialogs/deal_view.h"
#include "files/html_export.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/frame.h"
#include "platform/system.h"
#include "scores/html_export_dialog.h"
#include "scores/match_end.h"
#include "scores/match_start.h"
#include "scores/match_view.h"
#include "scores/restore_score.h"
#include "scores/rubber_view.h"
#include "scores/save_score.h"
#include "scores/score_child.h"
#include "scores/score_window.h"
#include "table/control_line.h"
#include "tests/platform/dialog_answerer.h"
#include "tests/platform/mdi_test_frame.h"
#include "tests/platform/window_pictures.h"
#include "tests/support/file_text.h"
#include "tests/support/screenshots.h"
#include "tests/support/temp_install.h"
#include "tests/support/test_screen.h"
#include "winkit/colors.h"
#include "winkit/layout.h"
#include "winkit/named_colors.h"
#include "winkit/text_window.h"

using namespace owl;

namespace {

// Each test gets its own staged folder, application and MDI frame, while the score, game and hook
// state is global and has to be reset around it. Tests open the score window themselves when they
// need one.
class ScoreWindowsTest : public ::testing::Test {
 protected:
  // The files are staged before the install folder is set, and the code page is chosen before the
  // texts are loaded. A failed ASSERT here leaves SetUp at once; gtest then skips the test body
  // but still runs TearDown, so frame may be null there, which delete accepts.
  void SetUp() override {
    platform_init_for_tests();
    install.write("LIB/Z-BRIDGE/SCORES.xrc", read_file(ZB_SOURCE_DIR_PATH "/data/LIB/Z-BRIDGE/SCORES.xrc"));
    install.write("LIB/ICON-2.png", read_file(ZB_SOURCE_DIR_PATH "/data/LIB/ICON-2.png"));
    install.write("LIB/STRINGS/ZT-S-E.INP", read_file(ZB_ROOT_PATH "/LIB/STRINGS/ZT-S-E.INP"));
    set_install_dir(install.dir().c_str());
    // The program runs in its installation folder.
    ASSERT_EQ(chdir(install.dir().c_str()), 0);
    set_text_code_page(1252);
    reset_language_state();
    load_text_files();
    reset_game_state();
    reset_score_state();
    reset_window_hooks();
    use_test_screen();
    compute_play_window_layout(1);
    ASSERT_TRUE(open_mdi_test_frame(app, client, frame));
    pump_for(200);
  }
  // The score state is cleared while the frame still exists. The working directory moves back
  // before the members are destroyed, so the process is not left standing in the test's folder
  // when install goes.
  void TearDown() override {
    reset_score_state();
    delete frame;  // still in the test's folder: what the frame saves stays there
    if (chdir(ZB_ROOT_PATH) != 0) ADD_FAILURE();
  }

  // Fills n boards with two results each, numbered in pairs: board 0 gets 1 and 2, board 1 gets 3
  // and 4. The first score alternates 420 and -110; the second is 420 on every third board and 50
  // otherwise. So board 0 is 420 against 420, board 1 is -110 against 50 and board 2 is 420
  // against 50. With third set, n must be at least 1, because the extra result goes to board n -
  // 1.
  static void fill_team_match(int n, bool third) {
    set_scoring_kind(SCORING_IMP, 'P');
    MatchTable* t = make_match_table();
    for (int i = 0; i < n; i++) {
      char key[16];
      snprintf(key, sizeof key, "Deal %d", i + 1);
      MatchBoard& b = t->boards[i];
      b.key = store_score_text(key);
      b.result[0].contract = store_score_text(i % 2 ? "1 4 2 1 9" : "0 4 3 1 10");
      b.result[0].score = (int16_t)(i % 2 ? -110 : 420);
      b.result[0].number = (int16_t)(2 * i + 1);
      b.result[1].contract = store_score_text(i % 3 ? "2 4 3 1 9" : "0 4 3 1 10");
      b.result[1].score = (int16_t)(i % 3 ? 50 : 420);
      b.result[1].number = (int16_t)(2 * i + 2);
      calc_result_match_points(&b);
    }
    if (third) {
      t->boards[n - 1].result[2].contract = store_score_text("0 4 3 1 8");
      t->boards[n - 1].result[2].number = (int16_t)(2 * n + 1);
    }
    t->board_count = n;
    t->result_counter = 2 * n;
  }

  // Returns the command ids in control line order, so the comparisons in the tests check the order
  // of the buttons as well as their presence. The score window must already be open.
  static std::vector<int> buttons() { return score_window(false)->GetControlLine()->Commands(); }

  // Counts pixels of exactly this colour; blended edge pixels of text do not count, so callers
  // compare with a low threshold rather than an exact number.
  static int count_colour(const rgb_picture& pic, TColor c) {
    int n = 0;
    for (int y = 0; y < pic.height; y++)
      for (int x = 0; x < pic.width; x++) n += pic.At(x, y) == c;
    return n;
  }

  // Declared first, so it is destroyed last, after the application. The client and frame pointers
  // stay null until open_mdi_test_frame sets them, and TearDown deletes only the frame.
  TempInstall install;
  TApplication app{"test"};
  TMDIClient* client = nullptr;
  TDecoratedMDIFrame* frame = nullptr;
};

// One window is carried through all the states in turn, so each block depends on what the block
// before it left open and filled in.
TEST_F(ScoreWindowsTest, RubberAndMatchSheetsWithTheirControlLines) {
  set_scoring_kind(SCORING_RUBBER, 'P');
  enter_rubber_score(0, 120);
  enter_rubber_score(1, 60);
  enter_rubber_score(1, -100);
  enter_rubber_score(1, 40);
  open_score_window();
  ASSERT_NE(score_window(false), nullptr);
  TScoreWindow* first = score_window(false);
  // The sheet is shown by a paint and not by the opening call, so the test has to pump messages
  // until it appears.
  ASSERT_TRUE(pump_until([] { return score_window(false)->GetRubberView()->IsShown(); }, 3000));
  pump_for(300);
  // The rubber sheet has 890 and 893, which the match sheet lacks; the match sheet has 891
  // instead. The other four ids are common to both.
  EXPECT_EQ(buttons(), (std::vector<int>{890, 892, 893, 894, 896, 287}));
  EXPECT_FALSE(score_window(false)->GetMatchView()->IsShown());
  rgb_picture rubber = back_buffer_picture(*score_window(false));
  rubber.SavePng(shot_dir() + "/score-rubber.png");
  // The last deal's entries are blue.
  EXPECT_GT(count_colour(rubber, TColor(get_named_color(BLUE))), 20);

  // Opening again raises the same window.
  open_score_window();
  EXPECT_EQ(score_window(false), first);
  // Closed by the window manager, it opens again.
  score_child(false)->GetWx()->Close();
  // The window goes away only while messages are pumped. score_child still returns an object
  // afterwards, and IsWindow tells whether a real window stands behind it.
  ASSERT_TRUE(pump_until([] { return !score_child(false)->IsWindow(); }, 3000));
  open_score_window();
  ASSERT_TRUE(score_child(false)->IsWindow());
  ASSERT_TRUE(pump_until([] { return score_window(false)->GetRubberView()->IsShown(); }, 3000));
  // Its Close button and Escape close it too, and it opens again.
  for (bool escape : {false, true}) {
    // The first pass sends the button's command and the second hands Escape straight to the key
    // handler. Both must end in a closed window that can be reopened, and the printed flag tells
    // which pass failed.
    if (escape)
      score_window(false)->EvKeyDown(VK_ESCAPE, 1, 0);
    else
      score_window(false)->SendMessage(WM_COMMAND, CM_SCORE_CLOSE, 0);
    ASSERT_TRUE(pump_until([] { return !score_child(false)->IsWindow(); }, 3000)) << escape;
    open_score_window();
    ASSERT_TRUE(score_child(false)->IsWindow());
    ASSERT_TRUE(pump_until([] { return score_window(false)->GetRubberView()->IsShown(); }, 3000));
  }

  // A team match: the control line follows the kind at the next paint.
  fill_team_match(8, false);
  // Filling the table does not switch the sheets by itself; the repaint asked for here does.
  invalidate_score_window();
  ASSERT_TRUE(pump_until([] { return score_window(false)->GetMatchView()->IsShown(); }, 3000));
  pump_for(300);
  EXPECT_EQ(buttons(), (std::vector<int>{891, 892, 894, 896, 287}));
  EXPECT_FALSE(score_window(false)->GetRubberView()->IsShown());
  rgb_picture match = back_buffer_picture(*score_window(false));
  match.SavePng(shot_dir() + "/score-match.png");
  EXPECT_GT(count_colour(match, TColor(get_named_color(BG_MATCH_A))), 1000);

  // A third result of the last board brings the rooms button; it swaps.
  fill_team_match(8, true);
  set_scoring_kind(SCORING_MP, 'P');
  set_scoring_kind(SCORING_IMP, 'P');
  // The match is filled again after the round trip through SCORING_MP, so the table being checked
  // is one made under SCORING_IMP, whatever the switches did to the earlier one.
  fill_team_match(8, true);
  invalidate_score_window();
  pump_for(300);
  score_window(false)->Configure(true);
  // Compared with the two-result match, only 895 is new, placed between 894 and 896.
  EXPECT_EQ(buttons(), (std::vector<int>{891, 892, 894, 895, 896, 287}));

  // The side toggle changes the view and its caption.
  bool ew = get_score_for_ew();
  // SendMessage returns after the command has been handled, so the flag and the caption can be
  // checked without pumping. The caption is text 50 when the score is for East-West and 49
  // otherwise.
  score_window(false)->SendMessage(WM_COMMAND, CM_SCORE_SIDE, 0);
  EXPECT_NE(get_score_for_ew(), ew);
  EXPECT_EQ(score_window(false)->GetControlLine()->Slot(0).caption, get_text_by_id(get_score_for_ew() ? 50 : 49));

  // An empty table hides both sheets.
  clear_score_tables();
  invalidate_score_window();
  ASSERT_TRUE(pump_until([] { return !score_window(false)->GetMatchView()->IsShown(); }, 3000));
  EXPECT_FALSE(score_window(false)->GetRubberView()->IsShown());
}

// Only result[0] is filled, which is what makes the match one the partner has not played.
TEST_F(ScoreWindowsTest, SavingATeamMatchThePartnerHasNotPlayedGoesToTheExportedFolder) {
  set_scoring_kind(SCORING_IMP, 'P');
  MatchTable* t = make_match_table();
  t->boards[0].key = store_score_text("Deal 1");
  t->boards[0].result[0].contract = store_score_text("0 4 3 1 10");
  t->boards[0].result[0].score = 420;
  t->boards[0].result[0].number = 1;
  t->board_count = 1;
  int posted = 0;
  // Counts the arrivals of command 1435 at the frame. It comes through the message queue, so the
  // count is checked at the end, after pumping.
  frame->OnCommand(1435, [&] { posted++; });
  DialogAnswerer answerer;
  // The starting values are the opposite of what is expected, so a dialog that never opened cannot
  // pass. read_only_name is set without looking at the name field; it shows only that the callback
  // ran.
  bool local = true, server = false, read_only_name = false;
  std::string proposed;
  // The answer is registered before run_save_scoretab, which does not return until the dialog is
  // done. IDOK is posted rather than sent, so the callback finishes reading the controls before
  // the dialog closes.
  answerer.Answer<TSaveScoreDlg>(frame, [&](TSaveScoreDlg& d) {
    local = d.SendDlgItemMessage(IDC_SAVE_LOCAL, BM_GETCHECK) == BF_CHECKED;
    server = d.SendDlgItemMessage(IDC_SAVE_SERVER, BM_GETCHECK) == BF_CHECKED;
    proposed = d.GetDlgItemText(IDC_SAVE_NAME);
    read_only_name = true;
    d.PostMessage(WM_COMMAND, IDOK, 0);
  });
  run_save_scoretab(frame);
  EXPECT_TRUE(read_only_name);
  EXPECT_FALSE(local);
  EXPECT_TRUE(server);
  char stamp[32];
  make_date_stamp(stamp);
  EXPECT_EQ(proposed, std::string("M") + stamp);
  EXPECT_EQ(get_current_match_name(), proposed);
  char path[PATH_MAX_LEN];
  // The second argument picks the folder: 1 is the exported one, where the file must be, and 0 is
  // the local one, where it must not be.
  make_score_sheet_path(path, 1, proposed.c_str());
  EXPECT_TRUE(file_exists(path));
  make_score_sheet_path(path, 0, proposed.c_str());
  EXPECT_FALSE(file_exists(path));
  EXPECT_TRUE(pump_until([&] { return posted == 1; }, 3000));
}

TEST_F(ScoreWindowsTest, MatchStartRefusesCountsOutsideOneToThirtyTwo) {
  // Static because the hook is a lambda without captures, which cannot reach the test's ordinary
  // local variables.
  static std::vector<std::string> boxes;
  set_message_box_hook([](const char* text, const char*, UINT) {
    boxes.push_back(text);
    return (int)IDOK;
  });
  match_start_data data;
  DialogAnswerer answerer;
  int entries = 0;
  std::string selected;
  answerer.Answer<TMatchStartDlg>(frame, [&](TMatchStartDlg& d) {
    entries = d.Boards()->GetCount();
    selected = d.Boards()->GetText();
    // 33 is just past the limit and 32 is the limit itself. The first command is sent, so the
    // refusal and its message box are over before the text changes; the second is posted and
    // closes the dialog. One box in all shows that 32 was accepted.
    d.Boards()->SetText("33");
    d.SendMessage(WM_COMMAND, CM_START_NEW, 0);
    d.Boards()->SetText("32");
    d.PostMessage(WM_COMMAND, CM_START_NEW, 0);
  });
  EXPECT_TRUE(open_match_start_dialog(frame, data));
  EXPECT_EQ(entries, 5);
  EXPECT_EQ(selected, "16");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], get_text_by_id(456));
  EXPECT_EQ(data.command, CM_START_NEW);
  EXPECT_EQ(data.boards, 32);
  // The hook is global, so it is taken off before another test can show a message box.
  set_message_box_hook(nullptr);
}

// For a comparison over 16 boards the list offers half, 8, and the whole, 16. The callback leaves
// the list as it finds it, so the count of 8 shows that the first offer is the preset one.
TEST_F(ScoreWindowsTest, MatchEndOffersHalfAndWholeLength) {
  set_comparison_params(16, 16);
  match_end_data data;
  data.offer_count = 1;
  DialogAnswerer answerer;
  std::vector<std::string> offers;
  std::string message;
  answerer.Answer<TMatchEndDlg>(frame, [&](TMatchEndDlg& d) {
    for (int i = 0; i < d.Boards()->GetCount(); i++) offers.push_back(d.Boards()->GetString(i));
    message = d.GetDlgItemText(IDC_END_TEXT);
    d.PostMessage(WM_COMMAND, CM_END_MORE, 0);
  });
  EXPECT_TRUE(open_match_end_dialog(frame, data));
  EXPECT_EQ(offers, (std::vector<std::string>{"8", "16"}));
  EXPECT_NE(message.find("16"), std::string::npos);
  EXPECT_EQ(data.answer, 2);
  EXPECT_EQ(data.count, 8);
}

// A rubber saved under its default name comes back through the restore
// dialog, whose list shows the name in capitals.
TEST_F(ScoreWindowsTest, SavedRubberIsRestoredFromTheList) {
  set_scoring_kind(SCORING_RUBBER, 'P');
  enter_rubber_score(0, 120);
  enter_rubber_score(1, 60);
  DialogAnswerer answerer;
  answerer.Answer<TSaveScoreDlg>(frame, [](TSaveScoreDlg& d) {
    // The outer spaces are dropped and the inner one becomes a dash, giving "my-rubber" as both
    // match name and file name.
    d.SetDlgItemText(IDC_SAVE_NAME, "  my rubber ");
    d.PostMessage(WM_COMMAND, IDOK, 0);
  });
  run_save_scoretab(frame);
  EXPECT_EQ(get_current_match_name(), "my-rubber");
  char path[PATH_MAX_LEN];
  make_score_sheet_path(path, 0, "my-rubber");
  ASSERT_TRUE(file_exists(path));

  // With the tables emptied, the points checked at the end can only come from the saved file.
  clear_score_tables();
  EXPECT_TRUE(is_rubber_table_empty());
  std::string item;
  answerer.Answer<TRestoreScoreDlg>(frame, [&](TRestoreScoreDlg& d) {
    ASSERT_EQ(d.List()->GetCount(), 1);
    item = d.List()->GetString(0);
    // This is sent, so it is fully handled while the list has no selection; the posted IDOK then
    // acts on the selected entry.
    d.SendMessage(WM_COMMAND, IDOK, 0);  // nothing chosen: the dialog stays
    d.List()->SetSelIndex(0);
    d.PostMessage(WM_COMMAND, IDOK, 0);
  });
  EXPECT_TRUE(restore_score_table());
  // rfind with position 0 tests only the start of the string, so whatever follows the name, the
  // tab and the spaces is left open.
  EXPECT_EQ(item.rfind("MY-RUBBER\t   ", 0), 0u) << item;
  // The current name takes the spelling of the list, not the one typed when saving.
  EXPECT_EQ(get_current_match_name(), "MY-RUBBER");
  ASSERT_FALSE(is_rubber_table_empty());
  EXPECT_EQ(get_rubber_points(0), 120);
  EXPECT_EQ(get_rubber_points(1), 60);
}


// A board whose result holds a whole auction opens the deal view; a result
// with no stored calls is shown as text.
TEST_F(ScoreWindowsTest, BoardWithAnAuctionOpensTheDealView) {
  fill_team_match(2, false);
  MatchTable* t = get_match_table();
  // Hands run clockwise from North with spades first; West's starts with a dot because it has no
  // spades. The auction has six calls and North bids spades first, hence call_count 6 and declarer
  // 0 below.
  t->boards[0].result[0].deal_log = store_score_text(
      "[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
      "[Deal \"N:AKJ52.Q84.K93.73 Q43.KJ72.AJ8.Q84 T9876.A9.7542.KJ .T653.QT6.AT9652\"]\n"
      "[Auction \"N\"]\n1S Pass 4S Pass\nPass Pass\n");
  t->boards[1].deal_text = store_score_text("N None N:AKJ52.Q84.K93.73 Q43.KJ72.AJ8.Q84 T9876.A9.7542.KJ .T653.QT6.AT9652");
  // The view's play window takes its card pictures from the staged installation's.
  install.copy_staged("LIB");
  int views = count_open_deal_views();
  // Both calls report success, so only the number of open views tells the text display from the
  // deal view. The second argument is not the stored result number: this board answers to 1
  // although its results are numbered 3 and 4.
  EXPECT_TRUE(show_board_deal(&t->boards[1], 1));
  pump_for(100);
  EXPECT_EQ(count_open_deal_views(), views);
  EXPECT_TRUE(show_board_deal(&t->boards[0], 1));
  pump_for(100);
  ASSERT_EQ(count_open_deal_views(), views + 1);
  // The index is zero-based, so the old count is the index of the view just added.
  TDealViewMDIChild* v = get_open_deal_view(views);
  EXPECT_EQ(v->Deal->call_count, 6);
  EXPECT_EQ(v->Deal->declarer, 0);
  EXPECT_NE(std::string(v->GetCaption()).find("Deal 1 (1)"), std::string::npos);
  EXPECT_FALSE(show_board_deal(&t->boards[0], 0));
  // Closes what the test opened while the frame is still there.
  close_all_text_windows();
}

// A result's menu in the match sheet exports the stored deal as an HTML
// page: the hands as text (no hand windows show it), the auction and play
// of its log, the board's score.
TEST_F(ScoreWindowsTest, ResultMenuExportsTheStoredDealAsAPage) {
  install.write("LIB/ENG/D34.xrc", read_file(ZB_SOURCE_DIR_PATH "/data/LIB/ENG/D34.xrc"));
  fill_team_match(2, false);
  MatchTable* t = get_match_table();
  // Each line of play lists the cards in seat order from East. West discards C2 on the second
  // trick because it has no spades.
  t->boards[0].result[0].deal_log = store_score_text(
      "[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
      "[Deal \"N:AKJ52.Q84.K93.73 Q43.KJ72.AJ8.Q84 T9876.A9.7542.KJ .T653.QT6.AT9652\"]\n"
      "[Auction \"N\"]\n1S Pass 4S Pass\nPass Pass\n"
      "[Play \"E\"]\nHK H9 H3 H4\nSQ S6 C2 S2\n");
  open_score_window();
  ASSERT_NE(score_window(false), nullptr);
  TMatchView* view = score_window(false)->GetMatchView();
  ASSERT_TRUE(pump_until([view] { return view->IsShown(); }, 3000));
  pump_for(300);
  // The first board's result at this table.
  TPoint at(-1, -1);
  // The place of the cell depends on the layout, so it is searched for in steps of 4 by 2 pixels.
  // AreaAt also records the board under the point in window_board, counted from 1, so both
  // conditions together mean a result cell of the first board. Setting at ends both loops.
  for (int y = 0; y < view->GetClientRect().Height() && at.x < 0; y += 2)
    for (int x = 0; x < view->GetClientRect().Width() && at.x < 0; x += 4)
      if (view->AreaAt(TPoint(x, y)) == 3 && t->window_board == 1) at = TPoint(x, y);
  ASSERT_GE(at.x, 0);
  // The search left a board number behind; it is cleared so that the check after the export sees
  // only what the menu did.
  t->window_board = 0;

  static std::vector<std::string> items;
  static std::string page;
  page = shot_dir() + "/D-Deal 1 (1).htm";
  // A page left by an earlier run would otherwise satisfy the checks even if nothing were written.
  unlink(page.c_str());
  items.clear();
  // Stands in for the player: it notes the entries offered and answers with the export command.
  // The file dialog hook below does the same with the page's path.
  set_popup_menu_hook([](const TMenu& menu, int, int) {
    for (int i = 0; i < menu.GetMenuItemCount(); i++) items.push_back(menu.GetItemText(i));
    return (int)CM_BOARD_HTML;
  });
  set_file_dialog_hook([](const char*, const char*, std::string* out) {
    *out = page;
    return true;
  });
  DialogAnswerer answerer;
  bool pictures = true;
  int mode = -1;
  answerer.Answer<THtmlExportDlg>(view, [&](THtmlExportDlg& d) {
    pictures = d.ChildWithId(IDC_HE_PICTURES)->IsWindowEnabled();
    mode = d.GetMode();
    d.PostMessage(WM_COMMAND, IDC_HE_EXPORT, 0);
  });
  // The menu, the export dialog and the writing of the page all happen inside this call, so the
  // hooks can be removed and the page read straight after it.
  view->EvRButtonUp(0, at);
  set_popup_menu_hook(nullptr);
  set_file_dialog_hook(nullptr);
  EXPECT_EQ(items, (std::vector<std::string>{"Edit", "HTML export..."}));
  EXPECT_FALSE(pictures);
  EXPECT_EQ(mode, HTML_SYMBOLS);
  std::string html = read_file(page);
  EXPECT_NE(html.find("<td>Deal 1 (1)</td>"), std::string::npos) << html;
  EXPECT_NE(html.find("<td width=\"30\" bgcolor=\"#f0c033\"><font color=\"#FF0000\">&hearts;</font><tt>K</tt>"),
            std::string::npos);
  EXPECT_NE(html.find("North    +1 :   420"), std::string::npos);  // the board's contract and score
  // In symbol mode the suits are character entities, so the page must not refer to any picture.
  EXPECT_EQ(html.find(".gif"), std::string::npos);
  EXPECT_EQ(t->window_board, 0);

  // The dialog as the player sees it over the score window.
  full_deal deal;
  ASSERT_TRUE(load_board_deal(&t->boards[0], 1, &deal));
  THtmlExportDlg d(frame, &deal);
  ASSERT_TRUE(d.Create());
  d.Show(SW_SHOW);
  pump_for(400);
  screen_picture(*frame).SavePng(shot_dir() + "/score-html-export.png");
  d.Destroy();
}

}  // namespace
