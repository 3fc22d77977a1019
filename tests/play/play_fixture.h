// A temporary installation, the log lines of the run and a contract with
// declarer and dummy for the card-play inference tests. Each test starts
// from the log's, the card table's and the play records' start state, so
// that the tests also pass one after another in one process.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/auction.h"
#include "core/card_table.h"
#include "core/tricks.h"
#include "core/log.h"
#include "play/conventions.h"
#include "play/hidden_hands.h"
#include "play/play_params.h"
#include "play/play_services.h"
#include "play/strength.h"
#include "play/views.h"
#include "tests/fakes/fake_journal.h"
#include "tests/support/temp_install.h"

inline std::string play_log;
inline void capture_play_line(const char* text, bool) { play_log += text; }

class PlayTest : public ::testing::Test {
 protected:
  TempInstall install;

  void SetUp() override {
    reset_log_state();
    set_log_monitor_sink(capture_play_line);
    play_log.clear();
    fake_journal.clear();
    reset_cards(false, NONE);
    clear_tricks();
    reset_conventions();
    reset_play_params();
    reset_play_strength();
    clear_play_views();
    end_silent();
    reset_deal_statistics();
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
