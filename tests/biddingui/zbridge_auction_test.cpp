// zbridge from the installation tree: the bidding box opens for South and
// the human's passes, clicked on the box, carry the auction to its end.
#include <gtest/gtest.h>

#include "platform/application.h"
#include "tests/app/program_session.h"
#include "tests/platform/ui_input.h"

TEST(ZbridgeAuction, HumanPassesThroughTheBiddingBox) {
  ProgramSession program;
  ASSERT_TRUE(program.Started());
  ScreenWindow box = program.WaitFor("Bidding box", 20000);
  owl::pump_for(1500);
  save_screenshot("zbridge-bidding-box.png", 0, 0, 1280, 1024);
  ASSERT_TRUE(box) << "no bidding box for South";
  // A pass the engine would not make brings the call check: "Bid it"
  // (dialog units 6, 62, 50 x 14 of 240 x 82) makes it anyway.
  auto bid_it_anyway = [&program] {
    ScreenWindow check = program.Find("Call check");
    if (!check) return;
    click_screen(check.x + check.w * 31 / 240, check.y + check.h * 69 / 82);
    owl::pump_for(1000);
  };
  // Pass (dialog units 1, 108, 34 x 14 of 108 x 160), clicked twice per turn.
  int turns = 0;
  while (turns < 12) {
    box = program.Find("Bidding box");
    if (!box) break;
    int x = box.x + box.w * 18 / 108, y = box.y + box.h * 115 / 160;
    click_screen(x, y);
    owl::pump_for(700);
    click_screen(x, y);
    owl::pump_for(1500);
    bid_it_anyway();
    turns++;
  }
  save_screenshot("zbridge-after-auction.png", 0, 0, 1280, 1024);
  EXPECT_GE(turns, 1);
  EXPECT_FALSE(program.Find("Bidding box")) << "the box stayed open after " << turns << " turns";
}
