// zbridge from the installation tree: during the auction the control line's
// Evaluate (command 285) leads through the choice of seats to the bid
// evaluation of the seat to call, filled from the real bidding engine.
#include <gtest/gtest.h>

#include "platform/application.h"
#include "tests/app/program_session.h"
#include "tests/platform/ui_input.h"

TEST(ZbridgeEvaluation, EvaluateDuringTheAuctionOpensTheBidEvaluation) {
  ProgramSession program;
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(program.WaitFor("Bidding box", 20000)) << "no bidding box for South";
  owl::pump_for(1500);
  ScreenWindow frame = program.Find("Zentor Bridge");
  ASSERT_TRUE(frame);
  // Evaluate: the third of the control line's six buttons during the
  // auction, in the row below South's hand.
  click_screen(frame.x + 617, frame.y + 728);
  ScreenWindow choice = program.WaitFor("Evaluation", 5000);
  save_screenshot("zbridge-evaluation-choice.png", 0, 0, 1280, 1024);
  ASSERT_TRUE(choice) << "Evaluate opened no choice of seats";
  // Best knowledge (dialog units 57, 87 of 215 x 118) with the seats as
  // they stand: the engine's full view, every expected value shown.
  owl::pump_for(500);
  click_screen(choice.x + choice.w * 57 / 215, choice.y + choice.h * 87 / 118);
  ScreenWindow eval = program.WaitFor("Bid evaluation", 5000);
  owl::pump_for(800);
  save_screenshot("zbridge-bid-evaluation.png", 0, 0, 1280, 1024);
  ASSERT_TRUE(eval) << "the choice of seats opened no bid evaluation";
  program.RequestClose(eval);
  owl::pump_for(800);
  EXPECT_FALSE(program.Find("Bid evaluation"));
  EXPECT_TRUE(program.Find("Bidding box")) << "the auction goes on";
}
