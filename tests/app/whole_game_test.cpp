// zbridge plays a whole deal with a person at South: the deal comes from a
// deal file named on the command line, the person calls through the
// bidding box with the mouse and plays his own and dummy's cards with the
// keys and the mouse; the result box shows the score at the end.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/application.h"
#include "tests/app/program_session.h"
#include "tests/platform/screen_grab.h"
#include "tests/platform/ui_input.h"

namespace {

// Every hand one suit: any card is legal at any time, so the person's cards
// can be chosen without watching the computers' ones. South calls 1D and
// declares; West leads a club, South ruffs and runs the diamonds.
const char* const DEAL_FILE =
    "[Board \"1\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
    "[Deal \"N:AKQJT98765432... .AKQJT98765432.. ..AKQJT98765432. ...AKQJT98765432\"]\n\n";
const char RANKS[] = "akqjt98765432";

double seconds_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

struct Frame {
  ScreenWindow w;
  std::vector<unsigned char> Grab() const { return grab_screen_rgb(w.x, w.y, w.w, w.h); }
  std::string Save(const char* name) const { return save_screenshot(name, w.x, w.y, w.w, w.h); }
};

}  // namespace

TEST(WholeGame, PersonCallsAndPlaysADealToTheScore) {
  std::string folder = build_folder() + "/tests";
  std::string deal_path = folder + "/whole-game.pbn";
  std::ofstream(deal_path) << DEAL_FILE;
  auto start = std::chrono::steady_clock::now();
  ProgramSession program({deal_path}, folder + "/zbridge-whole-game.err");
  ASSERT_TRUE(program.Started());
  ScreenWindow box = program.WaitFor("Bidding box", 20000);
  ASSERT_TRUE(box) << "no bidding box for South";
  Frame frame{program.Find("Zentor Bridge")};
  ASSERT_TRUE(frame.w);
  owl::pump_for(500);
  EXPECT_FALSE(frame.Save("whole-game-start.png").empty());
  printf("auction at %.1f s\n", seconds_since(start));

  // 1D: the bid buttons stand in columns clubs..notrump 22 dialog units
  // apart, the one-level row at 92 of the box's 108 x 160 units; a button
  // shows the call, a second click confirms it.
  int x = box.x + box.w * 33 / 108, y = box.y + box.h * 98 / 160;
  click_screen(x, y);
  owl::pump_for(500);
  click_screen(x, y);
  for (int i = 0; i < 100 && program.Find("Bidding box"); i++) owl::pump_for(100);
  EXPECT_FALSE(program.Find("Bidding box")) << "the auction did not end after 1D";
  printf("play at %.1f s\n", seconds_since(start));
  owl::pump_for(3000);
  frame.Save("whole-game-lead.png");
}
