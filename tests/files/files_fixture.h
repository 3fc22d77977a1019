// A fixture for the configuration files: a temporary installation with the
// base configuration, a private user configuration folder, the program's key
// tables, channel-2 lines collected and the fakes' journal cleared.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/config_tables.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "files/config_keys.h"
#include "files/config_reader.h"
#include "files/config_record.h"
#include "files/config_writer.h"
#include "tests/fakes/fake_config_hooks.h"
#include "tests/fakes/fake_journal.h"
#include "tests/support/temp_install.h"

inline std::string log_text;  // every Screen line of the run

inline void capture_line(const char* text, bool) { log_text += text; }

class FilesTest : public ::testing::Test {
 protected:
  TempInstall install;

  void SetUp() override {
    setenv("XDG_CONFIG_HOME", (install.dir() + "/xdg").c_str(), 1);
    unsetenv("ZTUSERCFG");
    connect_configuration();
    set_log_monitor_sink(capture_line);
    log_text.clear();
    reset_fakes();
    use_fake_call_choice();
    use_fake_card_play();
    use_fake_convention_reader();
    use_fake_app_config();
    use_fake_table_config();
    use_fake_net_config();
  }

  // Applies lines as if they came from the user's own file.
  int apply(const char* line) {
    ConfigLine l;
    if (!split_config_line(line, &l)) return -1;
    return process_config_line(l);
  }

  bool logged(const std::string& part) const { return log_text.find(part) != std::string::npos; }

  ino_t inode(const std::string& relative) const {
    struct stat st;
    return stat((install.dir() + "/" + relative).c_str(), &st) == 0 ? st.st_ino : 0;
  }
};
