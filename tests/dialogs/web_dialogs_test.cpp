// The exchange dialogs: the rules of the own data and the upload questions,
// and on screen the deal management against the loopback exchange server
// (local and server files, a download, a silent server that ends in a
// time-out while the window goes on). Screenshots go below the build folder.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/fileutil.h"
#include "core/log.h"
#include "core/score.h"
#include "core/texts.h"
#include "dialogs/author_search_dialog.h"
#include "dialogs/deal_file_dialog.h"
#include "dialogs/deal_folders.h"
#include "dialogs/deals_manage_dialog.h"
#include "dialogs/dialog_kit.h"
#include "dialogs/file_protection_dialog.h"
#include "files/config_keys.h"
#include "files/config_record.h"
#include "net/own_data_dialog.h"
#include "net/web_request.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/system.h"
#include "scores/match_copy_dialog.h"
#include "scores/matches_manager.h"
#include "scores/save_score.h"
#include "tests/net/web_test_server.h"
#include "tests/platform/window_pictures.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_install.h"

using namespace owl;

namespace {

// Texts of the message boxes since the list was last cleared. answer_box records each one and
// answers Yes at once, so no box waits for a user and a test can count and read them.
std::vector<std::string> boxes;
int answer_box(const char* text, const char*, UINT) {
  boxes.push_back(text);
  return IDYES;
}

std::vector<std::string> lines(TListBox* list) {
  std::vector<std::string> out;
  for (int i = 0; i < list->GetCount(); i++) out.push_back(list->GetString(i));
  return out;
}

const char* const FULL_NAME = "Ann Example-Player Long";
const char* const PBN =
    "[Event \"Club night\"]\n[Board \"1\"]\n[Dealer \"N\"]\n"
    "[Deal \"N:AKQJ.T98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765\"]\n\n"
    "[Event \"Club night\"]\n[Board \"2\"]\n[Dealer \"E\"]\n"
    "[Deal \"N:432.AKQJ.T98.765 AKQJ.T98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98\"]\n\n";

TEST(ExchangeRules, OwnDataBoundaries) {
  // text is the number of the message, 0 for accepted entries. The rows sit on the limits: a full
  // name of 20 to 50 characters, a short name of 4 to 12, a password of 6 to 12 or none at all. An
  // empty short name is refused with 438, but an empty password passes.
  struct Case {
    size_t full, password, shortname;
    int text;
  } cases[] = {
      {20, 6, 4, 0},    {19, 6, 4, 436},  {50, 12, 12, 0}, {51, 6, 4, 437}, {20, 5, 4, 433},
      {20, 13, 4, 434}, {20, 0, 4, 0},    {20, 6, 3, 438}, {20, 6, 13, 439}, {20, 0, 0, 438},
  };
  for (const Case& c : cases) {
    OwnDataEntries e{std::string(c.full, 'n'), std::string(c.password, 'p'), std::string(c.shortname, 's')};
    int kind = 0;
    EXPECT_EQ(check_own_data(&e, &kind), c.text) << c.full << " " << c.password << " " << c.shortname;
  }
  // Blanks: the full name's run of blanks and '_' cleaned; a password blank
  // becomes '-' and is told once.
  OwnDataEntries e{"  Ann__Example   Player Long  ", "ab cdef", "shorty"};
  int kind = 0;
  // The entries are corrected in place, yet 435 still stops this call; the corrected form passes
  // on the second. The outer blanks go, each '_' becomes '-' and the three blanks shrink to one.
  EXPECT_EQ(check_own_data(&e, &kind), 435);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(e.fullname, "Ann--Example Player Long");
  EXPECT_EQ(e.password, "ab-cdef");
  EXPECT_EQ(check_own_data(&e, &kind), 0);
}

TEST(ExchangeRules, ExpiryChoicesKeepTheLastValue) {
  // n is the last value; 0 adds nothing and selects 4. A value outside the fixed choices goes in
  // at its sorted place, 3 between 2 and 4 or 60 at the end, while 13 is already there and is not
  // doubled.
  struct Case {
    int n;
    std::vector<int> list;
    int selected;
  } cases[] = {
      {0, {1, 2, 4, 13, 26, 52}, 4},
      {3, {1, 2, 3, 4, 13, 26, 52}, 3},
      {13, {1, 2, 4, 13, 26, 52}, 13},
      {60, {1, 2, 4, 13, 26, 52, 60}, 60},
  };
  for (const Case& c : cases) {
    int selected = 0;
    EXPECT_EQ(expiry_choices(c.n, &selected), c.list) << c.n;
    EXPECT_EQ(selected, c.selected) << c.n;
  }
}

TEST(ExchangeRules, PasswordsMasksAndServerLines) {
  // The shortest length allowed below is 4, the longest is max. " a b " has five characters but is
  // too short, 432, as its outer blanks do not count. The same 13 characters fail against 12 with
  // 434 and pass against 15.
  struct Case {
    const char* typed;
    size_t max;
    int text;
  } cases[] = {{"abc", 12, 432}, {"abcd", 12, 0}, {"abcdefghijkl", 12, 0}, {"abcdefghijklm", 12, 434},
               {"abcdefghijklm", 15, 0}, {" a b ", 12, 432}, {"ab cd", 12, 435}};
  for (const Case& c : cases) {
    std::string p = c.typed;
    bool dashed = false;
    int kind = 0;
    EXPECT_EQ(check_file_password(&p, 4, c.max, &dashed, &kind), c.text) << c.typed;
  }
  for (auto c : {std::make_pair("*", 0), std::make_pair("ab", 428), std::make_pair("   ", 428),
                 std::make_pair("", 427), std::make_pair("abc", 0)}) {
    // The check takes a pointer, so it gets a string of its own. "ab" and three blanks are refused
    // alike with 428, but a single "*" is enough, and an empty mask has its own text, 427.
    std::string mask = c.first;
    EXPECT_EQ(check_author_mask(&mask), c.second) << c.first;
  }
  ServerFileEntry e;
  e.name = "a.pbn";
  e.description = "d";
  const char* markers = "+!#-";
  int i = 0;
  for (const char* p : {"M", "P", "O", "X"}) {
    e.protection = p;
    EXPECT_EQ(server_file_line(e), std::string("a.pbn\t ") + markers[i++] + "    d");
  }
  // The result is in seconds, with 604800 for a week and 86400 for a day: four weeks after 1000 is
  // 2420200. The unit X adds nothing.
  EXPECT_EQ(file_expiry_time(1000, "W", "4"), 1000 + 4 * 604800L);
  EXPECT_EQ(file_expiry_time(1000, "D", "4"), 1000 + 4 * 86400L);
  EXPECT_EQ(file_expiry_time(1000, "X", "4"), 1000);
}

// gtest builds a new fixture for each test, so each has its own temporary installation and
// loopback server. Settings such as the server address and the message box hook outlive the
// fixture, so SetUp sets them anew each time.
class WebDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform_init_for_tests();
    for (const char* t : {"D63", "D101", "D102", "D104", "D105", "D106", "D103", "D107", "D108"})
      install.write(std::string("LIB/ENG/") + t + ".xrc",
                    read_file(std::string(ZB_SOURCE_DIR_PATH "/data/LIB/ENG/") + t + ".xrc"));
    install.write("LIB/STRINGS/ZT-S-E.INP", read_file(ZB_ROOT_PATH "/LIB/STRINGS/ZT-S-E.INP"));
    set_install_dir(install.dir().c_str());
    // Points the per-user configuration folder into the temporary installation, away from the home
    // of whoever runs the tests.
    setenv("XDG_CONFIG_HOME", (install.dir() + "/home").c_str(), 1);
    static const ConfigKeyTable* const tables[] = {&files_config_keys};
    set_config_tables(tables, 1);
    ASSERT_EQ(load_text_files(), 0);
    reset_log_state();
    reset_deal_folders();
    reset_config_record();
    set_message_box_hook(answer_box);
    boxes.clear();
    set_web_server(server.address().c_str());
    set_web_timeout_ms(3000);
    server.add_account(FULL_NAME, "secret1", "1001");
    // Must come after reset_config_record, which would drop the name again. Name and password
    // match the account just added to the server.
    snprintf(edit_config().exchange.fullname, sizeof edit_config().exchange.fullname, "%s", FULL_NAME);
    set_exchange_password("secret1");
  }
  void TearDown() override {
    // The server ends with the fixture, so its address must not stay behind for later tests.
    set_web_server("");
    set_message_box_hook(nullptr);
  }
  // Runs the message loop until the dialog's request has ended. The 10 seconds exceed the request
  // time-out of 3, so an unanswered request ends first. A failed assertion leaves only this
  // helper, not the calling test.
  void wait(TDealsManageDlg& dlg) { ASSERT_TRUE(pump_until([&] { return !dlg.Busy(); }, 10000)); }
  TempInstall install;
  WebTestServer server;
};

TEST_F(WebDialogsTest, DealManagerListsLocalAndServerFilesAndDownloads) {
  install.write("data/own-deals/club.pbn", PBN);
  install.write("data/own-deals/older.pbn", PBN);
  server.add_file({FULL_NAME, "weekly.pbn", "Weekly hands", "P", "pw12", PBN});
  server.add_file({FULL_NAME, "public.pbn", "For everyone", "M", "", PBN});
  char path[DEAL_PATH_SIZE] = "";
  // The dialog writes its choice back through these variables. comparison starts at 2 so that the
  // 1 expected after ReadSelection shows as a change.
  int number = 1, mode = 0, comparison = 2;
  set_scoring_kind(SCORING_MP, 'P');
  TDealsManageDlg dlg(nullptr, 1, path, &number, &mode, &comparison);
  ASSERT_TRUE(dlg.Create());
  std::vector<std::string> local = lines(dlg.LocalList);
  ASSERT_EQ(local.size(), 3u);  // "..", two files
  EXPECT_EQ(local[1].substr(0, 9), "club.pbn\t");
  EXPECT_FALSE(is_item_enabled(&dlg, IDC_DM_DOWNLOAD));
  dlg.CmListServer();
  // CmListServer returns with its request still running, so the server list is read only after
  // wait.
  EXPECT_TRUE(dlg.Busy());
  wait(dlg);
  // The streamed boxes[0] is evaluated only when the expectation fails, which means that boxes has
  // an entry.
  EXPECT_TRUE(boxes.empty()) << boxes[0];
  std::vector<std::string> listed = lines(dlg.ServerList);
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0], "weekly.pbn\t !    Weekly hands");
  EXPECT_EQ(listed[1], "public.pbn\t +    For everyone");
  EXPECT_TRUE(is_item_enabled(&dlg, IDC_DM_DOWNLOAD));
  EXPECT_EQ(server.requests()[0].form["userpasswd"], "secret1");
  dlg.LocalList->SetSelIndex(1);
  save_screen_shot(dlg, "deal-manager.png");

  // The download lands in the folder and is selected.
  dlg.ServerList->SetSelIndex(0);
  dlg.CmImportDeals();
  wait(dlg);
  EXPECT_EQ(install.read("data/own-deals/weekly.pbn"), PBN);
  EXPECT_STREQ(path, "data/own-deals/weekly.pbn");
  EXPECT_EQ(lines(dlg.LocalList).size(), 4u);
  EXPECT_EQ(dlg.LocalList->GetString(dlg.LocalList->GetSelIndex()).substr(0, 11), "weekly.pbn\t");

  // Choosing a file does not touch the scoring kind; OK does.
  EXPECT_EQ(dlg.ReadSelection(), 1);
  EXPECT_EQ(get_scoring_kind(), SCORING_MP);
  EXPECT_EQ(comparison, 1);
  dlg.CmOk();
  EXPECT_EQ(get_scoring_kind(), SCORING_IMP);
}

TEST_F(WebDialogsTest, ImportModeListsAnAuthorsFiles) {
  server.add_file({"Bob Author", "bobs.pbn", "From Bob", "-", "", PBN});
  char path[DEAL_PATH_SIZE] = "";
  int number = 1, mode = 0, comparison = 0;
  // With 2 instead of 1 the dialog works on imported deals: listing needs an author, and downloads
  // go to data/imported-deals.
  TDealsManageDlg dlg(nullptr, 2, path, &number, &mode, &comparison);
  ASSERT_TRUE(dlg.Create());
  dlg.CmListServer();  // no author yet
  ASSERT_EQ(boxes.size(), 1u);
  dlg.Author->SetText("Bob Author");
  dlg.CmListServer();
  wait(dlg);
  ASSERT_EQ(lines(dlg.ServerList).size(), 1u);
  EXPECT_EQ(get_config().exchange.authors[0], std::string("Bob Author"));
  dlg.ServerList->SetSelIndex(0);
  dlg.CmImportDeals();
  wait(dlg);
  EXPECT_EQ(install.read("data/imported-deals/bobs.pbn"), PBN);
  save_screen_shot(dlg, "deal-manager-import.png");
}

// Browse: the file chosen in the desktop's file dialog sets the local
// side's folder (kept relative below the installation) and pattern, and is
// selected; a cancelled dialog changes nothing.
TEST_F(WebDialogsTest, DealManagerBrowseTakesTheChosenFilesFolder) {
  install.write("data/elsewhere/Hands.PBN", PBN);
  install.write("data/elsewhere/other.pbn", PBN);
  // Static, so the lambda below reaches them without a capture. An empty chosen makes the hook act
  // as a cancelled dialog.
  static std::string chosen, started_in;
  chosen = install.dir() + "/data/elsewhere/Hands.PBN";
  set_file_dialog_hook([](const char*, const char* start, std::string* out) {
    started_in = start;
    if (chosen.empty()) return false;
    *out = chosen;
    return true;
  });
  char path[DEAL_PATH_SIZE] = "";
  int number = 1, mode = 0, comparison = 2;
  TDealsManageDlg dlg(nullptr, 1, path, &number, &mode, &comparison);
  ASSERT_TRUE(dlg.Create());
  dlg.SendMessage(WM_COMMAND, IDC_DM_BROWSE, 0);
  EXPECT_EQ(started_in, install.dir() + "/data/own-deals");
  EXPECT_EQ(dlg.Folder->GetText(), "data/elsewhere");
  EXPECT_EQ(dlg.Pattern->GetText(), "*.PBN");
  std::vector<std::string> local = lines(dlg.LocalList);
  ASSERT_EQ(local.size(), 3u);  // "..", both files (the pattern matches any case)
  EXPECT_EQ(dlg.LocalList->GetString(dlg.LocalList->GetSelIndex()).substr(0, 10), "Hands.PBN\t");
  save_screen_shot(dlg, "deal-manager-browsed.png");
  chosen.clear();
  dlg.SendMessage(WM_COMMAND, IDC_DM_BROWSE, 0);
  EXPECT_EQ(dlg.Folder->GetText(), "data/elsewhere");
  // The folder field holds a relative path, but the file dialog is started with it joined to the
  // installation folder.
  EXPECT_EQ(started_in, install.dir() + "/data/elsewhere");
  set_file_dialog_hook(nullptr);
  EXPECT_EQ(dlg.ReadSelection(), 1);
  EXPECT_STREQ(path, "data/elsewhere/Hands.PBN");
}

TEST_F(WebDialogsTest, SilentServerTimesOutWhileTheWindowGoesOn) {
  server.set_silent(true);
  set_web_timeout_ms(2000);
  char path[DEAL_PATH_SIZE] = "";
  int number = 1, mode = 0, comparison = 0;
  TDealsManageDlg dlg(nullptr, 1, path, &number, &mode, &comparison);
  ASSERT_TRUE(dlg.Create());
  dlg.CmListServer();
  // The loop runs on while the request waits.
  int turns = 0;
  // The condition is false on every turn, so the loop runs its full 300 ms while turns counts.
  // That is well below the 2000 ms time-out, so the request must still be busy afterwards.
  pump_until([&] { return ++turns > 1 && false; }, 300);
  EXPECT_GT(turns, 1);
  EXPECT_TRUE(dlg.Busy());
  wait(dlg);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("time-out"), std::string::npos) << boxes[0];
  EXPECT_FALSE(is_item_enabled(&dlg, IDC_DM_DOWNLOAD));
}

TEST_F(WebDialogsTest, OwnDataFetchFillsThePasswordMasked) {
  // Drops the name SetUp stored, so the dialog opens empty and the name seen later must come from
  // the fetch.
  reset_config_record();
  TOwnDataDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ(dlg.Fullname->GetText(), "");
  dlg.CmFetch();
  ASSERT_TRUE(pump_until([&] { return !dlg.Busy(); }, 10000));
  EXPECT_EQ(dlg.Fullname->GetText(), FULL_NAME);
  EXPECT_EQ(dlg.Password->GetText(), "secret1");
  dlg.Shortname->SetText("anne");
  save_screen_shot(dlg, "own-data.png");
  dlg.CmOk();
  EXPECT_STREQ(get_config().exchange.fullname, FULL_NAME);
  EXPECT_STREQ(get_config().exchange.password, "secret1");
  // Stored sealed, never in the clear.
  std::string stored = read_file(install.dir() + "/CONFIG/B-EXCHANGE.CFB");
  // The key must be present, otherwise a file without any password entry would also pass the next
  // check.
  EXPECT_NE(stored.find("exchange.password"), std::string::npos) << stored;
  EXPECT_EQ(stored.find("secret1"), std::string::npos) << stored;
}

const char* const SHEET =
    "# score sheet\n\nSM I\nMS I\nPO Bob Partner\nPI Ann\nBD 1 N:AKQJ.T98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98\nME\n";

TEST_F(WebDialogsTest, MatchesManagerFetchesAnInvitationAndReportsAnEmptyList) {
  server.add_match({"Bob Partner", FULL_NAME, "m1", "T", "I", "SM I\nMS I\nPO Ann\nME\n", "Play well"});
  std::string name;
  // Cleared so that the "m1" expected below can only come from the fetch.
  set_current_match_name("");
  TMatchesManageDlg dlg(nullptr, 2, &name);
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ(dlg.LocalList->GetCount(), 0);
  EXPECT_FALSE(is_item_enabled(&dlg, IDOK));
  dlg.CmListServer();
  ASSERT_TRUE(pump_until([&] { return !dlg.Busy(); }, 10000));
  ASSERT_EQ(dlg.ServerList->GetCount(), 1);
  EXPECT_EQ(dlg.ServerList->GetString(0).substr(0, 6), "m1\t   ");
  EXPECT_NE(dlg.ServerList->GetString(0).find("Bob Partner"), std::string::npos) << dlg.ServerList->GetString(0);
  dlg.ServerList->SetSelIndex(0);
  dlg.CmFetch();
  ASSERT_TRUE(pump_until([&] { return !dlg.Busy(); }, 10000));
  ASSERT_TRUE(pump_until([&] { return !dlg.Busy(); }, 10000));
  // The stored sheet is the one sent plus a PI line with the other player's name, put in before
  // ME.
  EXPECT_EQ(install.read("DATA/IMPORTED-MATCHES/m1.zss"), "SM I\nMS I\nPO Ann\nPI Bob Partner\nME\n");
  EXPECT_EQ(get_current_match_name(), "m1");
  EXPECT_EQ(get_config().exchange.partners[0], std::string("Bob Partner"));
  ASSERT_EQ(dlg.LocalList->GetCount(), 1);
  EXPECT_EQ(dlg.LocalList->GetSelIndex(), 0);
  save_screen_shot(dlg, "matches-imported.png");
  // A list answer of 100 without entries tells the same as 101.
  boxes.clear();
  server.set_raw_answer(WebTestServer::http_answer("#situation = 100\n"));
  dlg.CmListServer();
  ASSERT_TRUE(pump_until([&] { return !dlg.Busy(); }, 10000));
  ASSERT_EQ(boxes.size(), 1u);
  char expected[256];
  // The expected text is looked up by its number, so the test does not depend on the wording.
  copy_text_by_id(457, expected, 255);
  EXPECT_EQ(boxes[0], expected);
  EXPECT_FALSE(is_item_enabled(&dlg, IDC_MM_FETCH));
}

TEST_F(WebDialogsTest, CopiedMatchIsNewAndHasNoPartner) {
  install.write("DATA/EXPORTED-MATCHES/m1.zss", SHEET);
  ASSERT_TRUE(copy_match_sheet("DATA/EXPORTED-MATCHES/m1.zss", "DATA/EXPORTED-MATCHES/m2.zss"));
  std::string copy = install.read("DATA/EXPORTED-MATCHES/m2.zss");
  EXPECT_NE(copy.find("MS N\n"), std::string::npos) << copy;
  EXPECT_EQ(copy.find("PO "), std::string::npos) << copy;
  EXPECT_NE(copy.find("BD 1 "), std::string::npos) << copy;
  std::string proposal = propose_copy_name("DATA/EXPORTED-MATCHES");
  EXPECT_EQ(proposal[0], 'M');
  // Once a file has the proposed name, the next proposal is that name with 1 added.
  install.write("DATA/EXPORTED-MATCHES/" + proposal + ".zss", SHEET);
  EXPECT_EQ(propose_copy_name("DATA/EXPORTED-MATCHES"), proposal + "1");
}

}  // namespace
