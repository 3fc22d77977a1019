// zbridge plays a whole deal with a person at South: the deal comes from a
// deal file named on the command line, the computers bid with the bidding
// engine over a small rule set of the test's own (North opens 1C, every
// other computer call is a pass, so the script's auction does not depend on
// the installed bidding system), the person calls through the
// bidding box with the mouse and plays his own and dummy's cards with the
// mouse and the keys; the result box shows the score at the end, and the
// game log holds the play as it was made.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/application.h"
#include "tests/app/program_session.h"
#include "tests/platform/screen_grab.h"
#include "tests/platform/ui_input.h"
#include "tests/support/file_text.h"

namespace {

// Every hand one suit: any card is legal at any time, so the person's cards
// can be chosen without watching the computers' ones. North opens 1C, South
// calls 1D and declares; West leads a club, South ruffs and runs the diamonds.
const char* const DEAL_FILE =
    "[Board \"1\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
    "[Deal \"N:AKQJT98765432... .AKQJT98765432.. ..AKQJT98765432. ...AKQJT98765432\"]\n\n";
const char RANKS[] = "23456789TJQKA";

// Rules under which North, holding every spade, opens 1C and every other call
// is a pass; compiled by the rule compiler and put
// into the installation's rule folder under a name of their own (option -r).
// The conventions file stays the installed one: the fixture compiles the same
// conventions source so that their identifiers agree.
bool install_passing_rules(const std::string& name) {
  namespace fs = std::filesystem;
  const std::string folder = build_folder() + "/tests/" + name + "-rules";
  fs::remove_all(folder);
  fs::create_directories(folder + "/out");
  std::ofstream(folder + "/bas.rul") << "# North opens 1C, every other call is a pass.\n"
                                         "sit bidround >= 1\n  bid 1 : pass\n"
                                         "  bid 2 : 1C hand : bidround = 1 and length(spades) >= 100\nend\n";
  fs::copy_file(std::string(ZB_SOURCE_DIR) + "/data/BIDRULE/SRC/bico.rul", folder + "/bico.rul");
  std::string compile = build_folder() + "/tools/rulec " + folder + " " + folder + "/out";
  if (system(compile.c_str()) != 0) return false;
  const std::string rules = installation_root() + "/BIDRULE/CMP/";
  bool copied = true;
  for (const char* ext : {"rl", "idx", "ide", "idd", "idf", "idi", "ida", "idp"}) {
    std::error_code error;
    fs::copy_file(folder + "/out/bas." + ext, rules + name + "." + ext, fs::copy_options::overwrite_existing, error);
    copied = copied && !error;
  }
  return copied;
}

double seconds_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// What the frame shows, with the places of the cards found by their white faces.
struct Frame {
  ScreenWindow w;
  std::vector<unsigned char> rgb;
  void Grab() { rgb = grab_screen_rgb(w.x, w.y, w.w, w.h); }
  bool White(int x, int y) const {
    const unsigned char* p = &rgb[3 * (y * w.w + x)];
    return p[0] == 255 && p[1] == 255 && p[2] == 255;
  }
  // The row of the band [y0, y1) with the most card-face pixels; its count.
  int CardRow(int y0, int y1, int* count) const {
    int best = y0, most = -1;
    for (int y = y0; y < y1; y++) {
      int n = 0;
      for (int x = 0; x < w.w; x++) n += White(x, y);
      if (n > most) most = n, best = y;
    }
    *count = most;
    return best;
  }
  int RightmostWhite(int y) const {
    for (int x = w.w - 1; x >= 0; x--)
      if (White(x, y)) return x;
    return -1;
  }
  // Clicks the last (lowest) card of the cards in the band twice: select, play.
  bool PlayLastCard(int y0, int y1) {
    Grab();
    int count = 0, y = CardRow(y0, y1, &count);
    int x = RightmostWhite(y);
    if (count < 20 || x < 20) return false;
    for (int i = 0; i < 2; i++) {
      click_screen(w.x + x - 12, w.y + y);
      owl::pump_for(600);
    }
    return true;
  }
  int WhiteIn(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; y++)
      for (int x = x0; x < x1; x++) n += White(x, y);
    return n;
  }
  // The light buttons of the control line's row y, left to right (the
  // letters of a caption do not split a button).
  std::vector<std::pair<int, int>> Buttons(int y) const {
    std::vector<std::pair<int, int>> out;
    for (int x = 0; x < w.w; x++) {
      const unsigned char* p = &rgb[3 * (y * w.w + x)];
      bool light = p[0] > 200 && p[1] > 200 && p[2] > 200;
      if (light && (out.empty() || out.back().second < x - 20)) out.push_back({x, x});
      if (light) out.back().second = x;
    }
    return out;
  }
  // Clicks the k-th button of the control line.
  bool ClickButton(int y, size_t k) {
    Grab();
    auto buttons = Buttons(y);
    if (buttons.size() <= k) return false;
    click_screen(w.x + (buttons[k].first + buttons[k].second) / 2, w.y + y);
    return true;
  }
  std::string Save(const char* name) const { return save_screenshot(name, w.x, w.y, w.w, w.h); }
};

}  // namespace

TEST(WholeGame, PersonCallsAndPlaysADealToTheScore) {
  namespace fs = std::filesystem;
  const std::string folder = build_folder() + "/tests";
  const std::string deal_path = folder + "/whole-game.pbn", log_folder = folder + "/whole-game-log";
  std::ofstream(deal_path) << DEAL_FILE;
  fs::remove_all(log_folder);
  fs::create_directories(log_folder);
  setenv("ZTLOGDIR", log_folder.c_str(), 1);
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(install_passing_rules("wgame"));
  ProgramSession program({"-r", "wgame", deal_path}, folder + "/zbridge-whole-game.err");
  unsetenv("ZTLOGDIR");
  ASSERT_TRUE(program.Started());
  ScreenWindow box = program.WaitFor("Bidding box", 20000);
  ASSERT_TRUE(box) << "no bidding box for South";
  Frame frame{program.Find("Zentor Bridge"), {}};
  ASSERT_TRUE(frame.w);
  owl::pump_for(500);
  EXPECT_FALSE(frame.Save("whole-game-start.png").empty());
  // South's thirteen cards face up below the table, the others' backs.
  frame.Grab();
  const int h = frame.w.h;
  int count = 0;
  frame.CardRow(h / 2, h, &count);
  EXPECT_GT(count, 500) << "South's hand is not shown";

  // 1D: the bid buttons stand in columns clubs..notrump 22 dialog units
  // apart, the one-level row at 92 of the box's 108 x 173 units; a button
  // shows the call, a second click confirms it.
  int x = box.x + box.w * 33 / 108, y = box.y + box.h * 98 / 173;
  click_screen(x, y);
  owl::pump_for(500);
  click_screen(x, y);
  for (int i = 0; i < 100 && program.Find("Bidding box"); i++) owl::pump_for(100);
  ASSERT_FALSE(program.Find("Bidding box")) << "the auction did not end after 1D";
  printf("play at %.1f s\n", seconds_since(start));

  // West's opening lead follows the auction. The control line is the row
  // of several buttons below South's hand.
  owl::pump_for(2000);
  frame.Grab();
  int south_row = frame.CardRow(h / 2, h, &count);
  int button_y = -1;
  for (int yy = south_row + 40; yy < h && button_y < 0; yy++)
    if (frame.Buttons(yy).size() >= 3 && frame.Buttons(yy).front().first < frame.w.w / 4) button_y = yy + 8;
  ASSERT_GT(button_y, 0) << "no control line below South's hand";
  // Trick 1 with the mouse: dummy's lowest spade, then South's lowest diamond.
  ASSERT_TRUE(frame.PlayLastCard(0, h / 4)) << "dummy's cards are not shown";
  owl::pump_for(600);
  ASSERT_TRUE(frame.PlayLastCard(h / 2, h));
  owl::pump_for(900);
  // The rest with the keys: suit and rank letter select, Enter plays.
  int spade = 1, diamond = 1;
  auto play = [&](char suit, int& next) {
    char keys[3] = {suit, (char)tolower(RANKS[next++]), 0};
    type_text(keys, true);
    owl::pump_for(900);
  };
  for (int trick = 1; trick < 13; trick++) {
    play('d', diamond);
    play('s', spade);
    if (trick == 6) {
      EXPECT_FALSE(frame.Save("whole-game-mid.png").empty());
      frame.Grab();
      frame.CardRow(0, h / 4, &count);
      EXPECT_GT(count, 150) << "dummy's remaining cards are not shown";
    }
  }
  // At the end every hand is shown again, the opponents' too.
  for (int i = 0; i < 50; i++) {
    frame.Grab();
    frame.CardRow(h / 4, h / 2, &count);
    if (count > 500) break;
    owl::pump_for(100);
  }
  EXPECT_GT(count, 500) << "the hands are not shown at the end";
  owl::pump_for(300);
  printf("end at %.1f s\n", seconds_since(start));
  EXPECT_FALSE(frame.Save("whole-game-end.png").empty());
  // The review: its start shows the auction, "==>" the first trick's cards.
  const int table_x0 = frame.w.w * 37 / 100, table_x1 = frame.w.w * 61 / 100;
  const int table_y0 = h * 26 / 100, table_y1 = h * 55 / 100;
  EXPECT_LT(frame.WhiteIn(table_x0, table_y0, table_x1, table_y1), 2000);
  ASSERT_TRUE(frame.ClickButton(button_y, 1)) << "no review button";
  owl::pump_for(800);
  ASSERT_TRUE(frame.ClickButton(button_y, 0)) << "no review row";
  owl::pump_for(2000);
  frame.Grab();
  EXPECT_GT(frame.WhiteIn(table_x0, table_y0, table_x1, table_y1), 20000) << "no trick shown";
  EXPECT_FALSE(frame.Save("whole-game-review.png").empty());
  program.Stop();

  // The game log: the person's cards in the order played, and the score.
  std::string log;
  for (const auto& e : fs::directory_iterator(log_folder))
    if (e.path().extension() == ".bdl") log += read_file(e.path().string());
  EXPECT_NE(log.find("------------------\n             :  1c"), std::string::npos) << log;
  EXPECT_NE(log.find("Contract     :  1d    South"), std::string::npos) << log;
  // (the computers' cards of a one-suit hand are any of that suit)
  EXPECT_NE(log.find(" 1  W    cA   s2   h"), std::string::npos) << log;
  EXPECT_NE(log.find("13  S    dA+  c"), std::string::npos) << log;
  EXPECT_NE(log.find("Result       :  1d    South    +6      190"), std::string::npos) << log;
}
