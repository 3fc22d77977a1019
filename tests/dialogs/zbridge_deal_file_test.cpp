// zbridge from the installation tree: a PBN file chosen in the deal manager
// (menu "Deal files", "Own deal file") is dealt and its first board's
// auction is played through the bidding box; the game log shows the board,
// and "Save deal" writes it into a deal file of the own deals.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/application.h"
#include "tests/app/program_session.h"
#include "tests/platform/ui_input.h"
#include "tests/support/file_text.h"

namespace {


void save_screen(const char* name) { save_screenshot(name, 0, 0, 1280, 1024); }

// The names of the folder's files.
std::vector<std::string> own_deal_files(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* e = readdir(dir))
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(dir);
  }
  return names;
}

const char* const DEAL_FILE = "zz-chooser-test.pbn";
const char* const PBN =
    "[Event \"Chooser test\"]\n[Board \"1\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
    "[Deal \"N:AKQJ.T98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765\"]\n\n";

}  // namespace

TEST(ZbridgeDealFile, ChosenPbnFileIsDealtAndItsAuctionPlayed) {
  owl::platform_init_for_tests();
  // The own-deals folder of the installation tree holds the file; the logs
  // go to a folder of this test.
  std::string data = installation_root() + "/DATA";
  mkdir(data.c_str(), 0755);
  mkdir((data + "/own-deals").c_str(), 0755);
  std::string deal_path = data + "/own-deals/" + DEAL_FILE;
  { std::ofstream(deal_path) << PBN; }
  char log_dir[] = "/tmp/zb-deal-file-XXXXXX";
  ASSERT_NE(mkdtemp(log_dir), nullptr);

  setenv("ZTLOGDIR", log_dir, 1);
  ProgramSession program;
  unsetenv("ZTLOGDIR");
  ASSERT_TRUE(program.Started());
  ScreenWindow frame = program.WaitFor("Zentor Bridge", 20000);
  ASSERT_TRUE(frame);
  program.WaitFor("Bidding box", 10000);
  owl::pump_for(1000);
  // The menu "Deal files" and its third item, "Own deal file...".
  click_screen(frame.x + 205, frame.y + 14);
  owl::pump_for(800);
  save_screen("zbridge-deal-files-menu.png");
  click_screen(frame.x + 250, frame.y + 95);
  owl::pump_for(800);
  ScreenWindow manager = program.WaitFor("Deal files: own deals", 5000);
  save_screen("zbridge-deal-manager.png");
  ASSERT_TRUE(manager) << "the deal manager did not open";
  // The local list on the right: " ..", then the file; then OK.
  click_screen(manager.x + 605, manager.y + 146);
  owl::pump_for(300);
  save_screen("zbridge-deal-manager-chosen.png");
  click_screen(manager.x + 52, manager.y + 611);
  owl::pump_for(1500);
  EXPECT_FALSE(program.Find("Deal files: own deals")) << "the deal manager stayed open";
  // The board is shown; "Start bidding" below the table opens the auction.
  click_screen(frame.x + 123, frame.y + 727);
  owl::pump_for(1000);
  // The board's auction: passes on the bidding box until it closes.
  program.WaitFor("Bidding box", 3000);
  int turns = pass_until_the_bidding_box_closes(program, 120000);
  save_screen("zbridge-deal-file-played.png");
  // Deal files, "Save deal...": the proposal saves the boards played.
  std::vector<std::string> before = own_deal_files(data + "/own-deals");
  click_screen(frame.x + 205, frame.y + 14);
  owl::pump_for(800);
  click_screen(frame.x + 250, frame.y + 64);
  ScreenWindow save = program.WaitFor("Save deals", 5000);
  owl::pump_for(500);
  save_screen("zbridge-save-deals.png");
  EXPECT_TRUE(save) << "the save deals dialog did not open";
  if (save) click_screen(save.x + 54, save.y + 298);
  owl::pump_for(1000);
  std::string saved;
  for (const std::string& name : own_deal_files(data + "/own-deals"))
    if (std::find(before.begin(), before.end(), name) == before.end()) {
      saved = read_file(data + "/own-deals/" + name);
      unlink((data + "/own-deals/" + name).c_str());
    }
  program.Stop();
  std::string log = read_file(std::string(log_dir) + "/log-001.bdl");
  unlink(deal_path.c_str());
  std::string clean = std::string("rm -rf ") + log_dir;
  EXPECT_EQ(system(clean.c_str()), 0);
  // The file's board in the game log: deal 1 with North's spades AKQJ, and its auction.
  size_t board = log.find("Deal         :   1\n");
  ASSERT_NE(board, std::string::npos) << log;
  EXPECT_EQ(log.find("Cards        :                  A K Q J", board), log.find("Cards", board)) << log;
  EXPECT_NE(log.find("Bids", board), std::string::npos);
  EXPECT_GE(turns, 1);
  size_t saved_board = saved.find("Deal         :   1\n");
  ASSERT_NE(saved_board, std::string::npos) << saved;
  EXPECT_EQ(saved.find("Cards        :                  A K Q J", saved_board), saved.find("Cards", saved_board));
}
