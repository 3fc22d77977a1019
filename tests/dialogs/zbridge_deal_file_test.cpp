// zbridge from the installation tree: a PBN file chosen in the deal-file
// chooser (menu "Deal files", "Own deal file") is dealt and its first board's
// auction is played through the bidding box; the game log shows the board,
// and "Save deal" writes it into a deal file of the own deals.
#include <gtest/gtest.h>
#include <signal.h>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/application.h"
#include "tests/platform/screen_grab.h"
#include "tests/platform/ui_input.h"
#include "tests/platform/window_pictures.h"

namespace {

const std::string ROOT = ZB_ROOT_PATH;

struct Found {
  Window window = 0;
  int x = 0, y = 0, w = 0, h = 0;
};

Window find_named(Display* d, Window w, const char* prefix) {
  char* name = nullptr;
  if (XFetchName(d, w, &name) && name) {
    bool match = strncmp(name, prefix, strlen(prefix)) == 0;
    XFree(name);
    if (match) return w;
  }
  Window root, parent, *children = nullptr;
  unsigned n = 0;
  Window result = 0;
  if (XQueryTree(d, w, &root, &parent, &children, &n)) {
    for (unsigned i = 0; i < n && !result; i++) result = find_named(d, children[i], prefix);
    if (children) XFree(children);
  }
  return result;
}

Found find_window(Display* d, const char* prefix) {
  Found f;
  f.window = find_named(d, DefaultRootWindow(d), prefix);
  if (!f.window) return f;
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, f.window, &a) || a.map_state != IsViewable) return Found();
  Window child;
  XTranslateCoordinates(d, f.window, DefaultRootWindow(d), 0, 0, &f.x, &f.y, &child);
  f.w = a.width;
  f.h = a.height;
  return f;
}

Found wait_window(Display* d, const char* prefix, int ms) {
  Found f;
  for (int i = 0; i < ms / 50 && !f.window; i++) {
    f = find_window(d, prefix);
    if (!f.window) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return f;
}

void save_screen(const char* name) {
  std::string build = ROOT.substr(0, ROOT.rfind('/'));
  mkdir((build + "/tests").c_str(), 0755);
  mkdir((build + "/tests/screenshots").c_str(), 0755);
  rgb_picture p;
  p.width = 1280;
  p.height = 1024;
  p.rgb = grab_screen_rgb(0, 0, p.width, p.height);
  if (!p.rgb.empty()) p.SavePng(build + "/tests/screenshots/" + name);
}

std::string read_text(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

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
  std::string data = ROOT + "/DATA";
  mkdir(data.c_str(), 0755);
  mkdir((data + "/own-deals").c_str(), 0755);
  std::string deal_path = data + "/own-deals/" + DEAL_FILE;
  { std::ofstream(deal_path) << PBN; }
  char log_dir[] = "/tmp/zb-deal-file-XXXXXX";
  ASSERT_NE(mkdtemp(log_dir), nullptr);

  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    setenv("ZTLOGDIR", log_dir, 1);
    std::string program = ROOT + "/zbridge";
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    execv(argv[0], argv);
    _exit(127);
  }
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  Found frame = wait_window(d, "Zentor Bridge", 20000);
  ASSERT_NE(frame.window, 0u);
  wait_window(d, "Bidding box", 10000);
  owl::pump_for(1000);
  // The menu "Deal files" and its third item, "Own deal file...".
  click_screen(frame.x + 205, frame.y + 14);
  owl::pump_for(800);
  save_screen("zbridge-deal-files-menu.png");
  click_screen(frame.x + 250, frame.y + 95);
  owl::pump_for(800);
  Found chooser = wait_window(d, "Deal file", 5000);
  save_screen("zbridge-deal-file-chooser.png");
  ASSERT_NE(chooser.window, 0u) << "the chooser did not open";
  // Lines: " ..", then the file; the list begins 100 pixels down the dialog.
  click_screen(chooser.x + 60, chooser.y + 129);
  owl::pump_for(300);
  save_screen("zbridge-deal-file-chosen.png");
  click_screen(chooser.x + 185, chooser.y + 406);
  owl::pump_for(1500);
  EXPECT_FALSE(find_window(d, "Deal file").window) << "the chooser stayed open";
  // The board's auction: passes on the bidding box until it closes.
  int turns = 0;
  for (; turns < 12; turns++) {
    Found box = wait_window(d, "Bidding box", 3000);
    if (!box.window) break;
    int x = box.x + box.w * 18 / 108, y = box.y + box.h * 115 / 160;
    click_screen(x, y);
    owl::pump_for(700);
    click_screen(x, y);
    owl::pump_for(1500);
  }
  save_screen("zbridge-deal-file-played.png");
  // Deal files, "Save deal...": the proposal saves the boards played.
  std::vector<std::string> before = own_deal_files(data + "/own-deals");
  click_screen(frame.x + 205, frame.y + 14);
  owl::pump_for(800);
  click_screen(frame.x + 250, frame.y + 64);
  Found save = wait_window(d, "Save deals", 5000);
  owl::pump_for(500);
  save_screen("zbridge-save-deals.png");
  EXPECT_NE(save.window, 0u) << "the save deals dialog did not open";
  if (save.window) click_screen(save.x + 54, save.y + 298);
  owl::pump_for(1000);
  std::string saved;
  for (const std::string& name : own_deal_files(data + "/own-deals"))
    if (std::find(before.begin(), before.end(), name) == before.end()) {
      saved = read_text(data + "/own-deals/" + name);
      unlink((data + "/own-deals/" + name).c_str());
    }
  kill(pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 100 && waitpid(pid, &status, WNOHANG) == 0; i++)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  XCloseDisplay(d);
  std::string log = read_text(std::string(log_dir) + "/log-001.bdl");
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
