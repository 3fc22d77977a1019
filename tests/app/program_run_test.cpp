// zbridge itself, started from the installation tree on the test's X
// server: its main frame with menu bar, main child and status bar, a board
// dealt, and a clean end when the frame is closed (the exit command's
// question and saving, TApp::CanClose).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/application.h"
#include "tests/app/program_session.h"
#include "tests/platform/screen_grab.h"

namespace {

double seconds_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

TEST(ProgramRun, StartsToItsMainWindowDealsAndEndsWhenClosed) {
  std::string err_path = build_folder() + "/tests/zbridge-run.err";
  auto start = std::chrono::steady_clock::now();
  ProgramSession program({}, err_path);
  ASSERT_TRUE(program.Started());
  ScreenWindow frame;
  std::vector<unsigned char> shot;
  // The frame is up when it is mapped and its client shows the table.
  double up = -1;
  while (seconds_since(start) < 15) {
    frame = program.Find("Zentor Bridge");
    if (frame && frame.w > 200 && frame.h > 200) {
      shot = grab_screen_rgb(frame.x, frame.y, frame.w, frame.h);
      if (rows_varied(shot, frame.w, frame.h / 3, frame.h / 2)) {
        up = seconds_since(start);
        break;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_GT(up, 0) << "no main frame with its main child";
  printf("zbridge main window after %.3f s\n", up);
  // The first board is dealt and its auction runs to the human's turn.
  std::this_thread::sleep_for(std::chrono::milliseconds(3000));
  shot = grab_screen_rgb(frame.x, frame.y, frame.w, frame.h);
  EXPECT_FALSE(save_screenshot("zbridge-main.png", frame.x, frame.y, frame.w, frame.h).empty());
  // Menu bar at the top, text of the deal in the child, status panes at the bottom.
  EXPECT_TRUE(rows_varied(shot, frame.w, 0, 30));
  EXPECT_TRUE(rows_varied(shot, frame.w, 40, frame.h / 4));
  EXPECT_TRUE(rows_varied(shot, frame.w, frame.h - 30, frame.h));

  program.RequestClose(frame);
  int status = 0;
  ASSERT_TRUE(program.WaitForExit(10000, &status)) << "zbridge did not end when its frame was closed";
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_FALSE(WCOREDUMP(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::ifstream err(err_path);
  std::stringstream text;
  text << err.rdbuf();
  EXPECT_EQ(text.str().find("LeakSanitizer"), std::string::npos) << text.str();
  EXPECT_EQ(text.str().find("Segmentation"), std::string::npos) << text.str();
}
