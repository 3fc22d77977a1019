// A temporary installation, the log lines of the run and a contract with
// declarer and dummy for the card-play inference tests.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/auction.h"
#include "core/log.h"
#include "tests/fakes/fake_journal.h"
#include "tests/support/temp_install.h"

inline std::string play_log;
inline void capture_play_line(const char* text, bool) { play_log += text; }

class PlayTest : public ::testing::Test {
 protected:
  TempInstall install;

  void SetUp() override {
    set_log_monitor_sink(capture_play_line);
    play_log.clear();
    fake_journal.clear();
    for (int channel : {LOG_DEBUG, LOG_SYSERR, LOG_PLAY_KNOW, LOG_PLAY_GENER})
      set_log_channel_flags(channel, 1, true, false, false);
  }
  bool logged(const std::string& part) const { return play_log.find(part) != std::string::npos; }
  bool noted(const std::string& line) const {
    for (const std::string& l : fake_journal)
      if (l == line) return true;
    return false;
  }
  void contract(int declarer, int level, int strain) {
    set_declarer(declarer);
    set_contract_level(level);
    set_contract_strain(strain);
  }
};
