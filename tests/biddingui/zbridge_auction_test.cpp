// zbridge from the installation tree: the bidding box opens for South and
// the human's passes, clicked on the box, carry the auction to its end.
#include <gtest/gtest.h>

#include "platform/application.h"
#include "tests/app/program_session.h"

TEST(ZbridgeAuction, HumanPassesThroughTheBiddingBox) {
  ProgramSession program;
  ASSERT_TRUE(program.Started());
  ScreenWindow box = program.WaitFor("Bidding box", 20000);
  owl::pump_for(1500);
  save_screenshot("zbridge-bidding-box.png", 0, 0, 1280, 1024);
  ASSERT_TRUE(box) << "no bidding box for South";
  int turns = pass_until_the_bidding_box_closes(program, 120000);
  save_screenshot("zbridge-after-auction.png", 0, 0, 1280, 1024);
  EXPECT_GE(turns, 1);
  EXPECT_FALSE(program.Find("Bidding box")) << "the box stayed open after " << turns << " turns; windows: "
                                             << program.Titles();
}
