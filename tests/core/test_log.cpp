/*
 * Drives the message log through its channels and checks where each message ends up: the monitor,
 * the deal log, the error file or the startup file. Two capture functions stand in for the monitor
 * and the deal log and append to file-level vectors that the fixture clears before each test.
 * Files are read back through the fixture's TempInstall. One test outside the fixture checks the
 * process exit code.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/log.h"
#include "tests/support/temp_install.h"

namespace {

std::vector<std::pair<std::string, bool>> screen_lines;
std::vector<std::string> deal_log_lines;
bool deal_log_open = false;

void monitor(const char* text, bool show) { screen_lines.push_back({text, show}); }
// Returning false tells the log that no deal log took the text. The startup log tests clear
// deal_log_open so that messages head for TEMP/log-bridge-start.txt instead.
bool deal_log(const char* text) {
  if (!deal_log_open) return false;
  deal_log_lines.push_back(text);
  return true;
}

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_log_state();
    screen_lines.clear();
    deal_log_lines.clear();
    deal_log_open = true;
    set_log_monitor_sink(monitor);
    set_log_deal_log_sink(deal_log);
  }
  TempInstall install;
};

TEST_F(LogTest, DefaultRoutingByChannel) {
  open_error_log("/err.brr");
  log_message(LOG_USER, "user %d\n", 1);
  log_message(LOG_SYSERR, "error %s\n", "x");
  log_message(LOG_BID_KNOW, "nowhere\n");
  close_error_log();

  // Only the error reaches the monitor. The user message goes to the deal log alone, and the
  // LOG_BID_KNOW one to no output.
  ASSERT_EQ(screen_lines.size(), 1u);
  EXPECT_EQ(screen_lines[0].first, "error x\n");
  EXPECT_TRUE(screen_lines[0].second);  // channel 2 brings the monitor into view
  EXPECT_EQ(deal_log_lines, (std::vector<std::string>{"user 1\n", "error x\n"}));
  EXPECT_EQ(install.read("err.brr"), "error x\n");
}

TEST_F(LogTest, EmptyErrorLogIsDeletedOnClose) {
  open_error_log("/quiet.brr");
  EXPECT_TRUE(install.exists("quiet.brr"));
  close_error_log();
  EXPECT_FALSE(install.exists("quiet.brr"));
}

TEST_F(LogTest, StartupLogReplacedOncePerRunThenAppended) {
  install.write("TEMP/log-bridge-start.txt", "old run\n");
  deal_log_open = false;
  log_message(LOG_USER, "one\n");
  log_message(LOG_USER, "two\n");
  EXPECT_EQ(install.read("TEMP/log-bridge-start.txt"), "one\ntwo\n");
}

TEST_F(LogTest, QuietModeWritesNoStartupLog) {
  deal_log_open = false;
  set_game_logging(false);
  log_message(LOG_USER, "hidden\n");
  EXPECT_FALSE(install.exists("TEMP/log-bridge-start.txt"));
}

TEST_F(LogTest, MonitorConfigurationLines) {
  struct Case {
    const char *group, *item, *keyword, *value;
    bool handled;
  } cases[] = {
      {"Bid", "Expl", "Screen", "1", true},
      {"Syserr", "Log", nullptr, "0", true},
      {"Bid", "Amount", nullptr, "3", false},  // "Bid" has only channels with items
      {"Play", "Gener", "Amount", "7", true},
      {"Nope", "Log", nullptr, "1", false},
      {"Debug", "Colour", nullptr, "1", false},
  };
  // The accepted rows change channel state that the checks below read, while a refused row must
  // leave its channels alone.
  for (const Case& c : cases)
    EXPECT_EQ(handle_monitor(c.group, c.item, c.keyword, c.value), c.handled) << c.group << c.item;

  EXPECT_EQ(get_log_channel_raw_flags(LOG_BID_EXPL), (unsigned)LOGF_SCREEN);
  EXPECT_EQ(get_log_channel_raw_flags(LOG_BID_PROT), 0u);
  EXPECT_EQ(get_log_channel_raw_flags(LOG_SYSERR), (unsigned)(LOGF_SCREEN | LOGF_WAIT | LOGF_ERROR));
  EXPECT_EQ(get_log_amount(LOG_PLAY_GENER), 0);  // amount is 0 while the channel is off
  set_log_channel_flags(LOG_PLAY_GENER, 7, false, true, false);
  EXPECT_EQ(get_log_amount(LOG_PLAY_GENER), 7);
}

TEST_F(LogTest, SeatFilterAndWaitFlagKept) {
  handle_monitor("Syserr", "Wait", nullptr, "1");
  set_log_channel_flags(LOG_SYSERR, 4, false, false, true);
  // The call above passes no wait setting, so LOGF_WAIT has to survive from the "Wait" line.
  EXPECT_EQ(get_log_channel_raw_flags(LOG_SYSERR), (unsigned)(LOGF_WAIT | LOGF_ERROR));
  set_monitor_seat(2);
  EXPECT_EQ(get_log_amount_for_seat(LOG_SYSERR, 2), 4);
  EXPECT_EQ(get_log_amount_for_seat(LOG_SYSERR, 1), 0);
}

TEST(LogExit, ExitProgramEndsWithCode) {
  // EXPECT_EXIT runs the call in a child process, so the test program itself goes on.
  EXPECT_EXIT(exit_program(8), ::testing::ExitedWithCode(8), "");
}

}  // namespace
