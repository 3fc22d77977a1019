// The closed room: a second zbridge started over the private channel plays
// the boards of a team match in a copy of the installation and reports each
// one; the main side's handling of its reports, of a lost closed room and of
// a deal given up.
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/closed_room.h"
#include "app/closed_room_link.h"
#include "core/game_state.h"
#include "files/deal_reader.h"
#include "platform/application.h"
#include "platform/window.h"
#include "tests/game/game_fixture.h"
// X11 last: its macros clash with the test framework.
#include "tests/app/program_session.h"

namespace {

// The main instance's window: it keeps the closed room's reports.
class ReportWindow : public owl::TWindow {
 public:
  ReportWindow() : owl::TWindow(nullptr) {
    Attr.Style = 0;
    OnMessage(WM_USER + CR_TO_MAIN, [this](WPARAM wp, LPARAM lp) {
      reports.push_back({(int)wp, (long)lp});
      return (LRESULT)1;
    });
  }
  struct Report {
    int what;
    long value;
  };
  std::vector<Report> reports;
  int count(int what) const {
    int n = 0;
    for (const Report& r : reports) n += r.what == what;
    return n;
  }
};

// A copy of the installation whose closed-room configuration plays n boards.
struct CopiedInstallation : InstallationCopy {
  explicit CopiedInstallation(int boards) {
    EXPECT_FALSE(dir().empty());
    // A quick card play keeps the boards short.
    AddConfig("B-CLOSED.CFB", "general.scoring = T\ngeneral.comparison = Closed." + std::to_string(boards) +
                                  "\nstrength.N/S = 10\nstrength.E/W = 10\n");
  }
};

bool wait_until(ReportWindow& w, int what, int n, int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (w.count(what) < n && std::chrono::steady_clock::now() < end) owl::pump_for(50);
  return w.count(what) >= n;
}

bool process_ends(long pid, int ms) {
  for (int waited = 0; waited < ms; waited += 50) {
    if (waitpid((pid_t)pid, nullptr, WNOHANG) == (pid_t)pid) return true;
    owl::pump_for(50);
  }
  return false;
}

TEST(ClosedRoomProcess, PlaysTheTeamMatchBoardsReportsEachAndTakesMoreAndQuit) {
  owl::platform_init_for_tests();
  CopiedInstallation install(4);
  ReportWindow main;
  ASSERT_TRUE(main.Create());
  ASSERT_TRUE(start_closed_room_process(install.program(), 7, main.GetSerial()));
  long pid = get_closed_room_pid();
  ASSERT_TRUE(wait_until(main, CR_UP, 1, 20000));
  ASSERT_TRUE(wait_until(main, CR_DEAL_DONE, 4, 240000)) << main.reports.size();
  // The target is reached: no fifth deal comes.
  owl::pump_for(1500);
  EXPECT_EQ(main.count(CR_DEAL_DONE), 4);
  for (int i = 0; i < 4; i++) EXPECT_EQ(main.reports[i + 1].value, i + 1);
  EXPECT_EQ(main.count(CR_DEAL_GIVEN_UP), 0);
  Display* display = XOpenDisplay(nullptr);
  ScreenWindow room = find_screen_window(display, "Z Closed Room");
  if (room) {
    EXPECT_NE(save_screenshot("closed_room.png", room.x, room.y, room.w, room.h), "");
  }
  if (display) XCloseDisplay(display);
  // Its log holds the four boards with their results (a passed-out board
  // among them counts as one).
  std::string log = install.dir() + "/DATA/LOG/log-007.cdl";
  int line = 1, boards = 0;
  full_deal d;
  d.remarks = nullptr;
  while (boards < 10 && read_deal_at_line(log.c_str(), &line, &d)) boards++;
  EXPECT_EQ(boards, 4) << log;
  // Two more boards, then the order to quit.
  ASSERT_TRUE(send_closed_room_order(CR_MORE_DEALS, 2));
  EXPECT_TRUE(wait_until(main, CR_DEAL_DONE, 6, 120000));
  ASSERT_TRUE(send_closed_room_order(CR_QUIT, 0));
  EXPECT_TRUE(process_ends(pid, 10000));
  end_closed_room_link();
}

TEST(ClosedRoomProcess, AKilledClosedRoomIsReportedAsLost) {
  owl::platform_init_for_tests();
  CopiedInstallation install(16);
  ReportWindow main;
  ASSERT_TRUE(main.Create());
  ASSERT_TRUE(start_closed_room_process(install.program(), 8, main.GetSerial()));
  long pid = get_closed_room_pid();
  ASSERT_TRUE(wait_until(main, CR_DEAL_DONE, 1, 30000));
  kill((pid_t)pid, SIGKILL);
  EXPECT_TRUE(wait_until(main, CR_LOST, 1, 10000));
  EXPECT_TRUE(process_ends(pid, 5000));
  end_closed_room_link();
}

class ClosedRoomMainTest : public GameTest {};

TEST_F(ClosedRoomMainTest, OnlyTheChannelIsTheClosedRoomsAddress) {
  // Not started: an "up" report is no address.
  CmFromClosedRoom(CR_UP, 12345);
  EXPECT_EQ(get_closed_room_window(), 0u);
  set_closed_room_opened("DATA/LOG/none.cdl");
  CmFromClosedRoom(CR_UP, 12345);
  EXPECT_EQ(get_closed_room_window(), CLOSED_ROOM_LINK_TOKEN);
  // The closed room ended without being told: the match goes on without it.
  CmFromClosedRoom(CR_LOST, 0);
  EXPECT_FALSE(is_closed_room_open());
  EXPECT_EQ(get_closed_room_window(), 0u);
  // An endpoint that is no inherited socket is refused.
  for (const char* endpoint : {"", "123", "fd:", "fd:0", "fd:2", "fd:99999999", "fd:7x"})
    EXPECT_FALSE(connect_main_instance(endpoint, 0)) << endpoint;
  FILE* f = tmpfile();
  EXPECT_FALSE(connect_main_instance(("fd:" + std::to_string(fileno(f))).c_str(), 0));
  fclose(f);
}

TEST_F(ClosedRoomMainTest, AGivenUpDealIsSkippedSoTheNextReportReadsItsOwnBoard) {
  // The closed room's log: board 1 given up (no play), board 2 played.
  std::string path = install.dir() + "/closed.cdl";
  std::string sample = std::string(ZB_SOURCE_DIR_PATH) + "/data/DATA/TEAM-TOURN/TEAM-TOURN.bdl";
  ASSERT_EQ(system(("cp " + sample + " " + path).c_str()), 0);
  set_closed_room_opened(path.c_str());
  int line = 1;
  full_deal d;
  d.remarks = nullptr;
  ASSERT_TRUE(read_deal_at_line(path.c_str(), &line, &d));
  int second_board = line;
  CmFromClosedRoom(CR_DEAL_GIVEN_UP, 1);
  EXPECT_EQ(get_closed_room_line(), second_board);
  CmFromClosedRoom(CR_DEAL_DONE, 2);
  EXPECT_GT(get_closed_room_line(), second_board);
}

}  // namespace
