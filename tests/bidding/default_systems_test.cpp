// The six default bidding systems of the installation over the compiled
// conventions tree: each file loads cleanly, and the interface language
// chooses its system with that system's conventions.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "bidding/bid_context.h"
#include "bidding/config_services.h"
#include "bidding/engine_start.h"
#include "core/fileutil.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/pools.h"
#include "files/bidding_systems.h"
#include "tests/support/temp_install.h"

namespace {

std::string captured;
void capture(const char* text, bool) { captured += text; }

// Names without the extension: SetUp adds ".RCE" to copy the files, while load_pair_bidding_system
// takes the bare name.
const char* const kSystems[] = {"A-SAYC-I", "B-BERN-M", "D-GER-BN", "F-FRA-M", "I-IT5-B", "N-NORD-I"};

// Reads in binary mode, so line ends arrive unchanged. A file that cannot be opened gives an empty
// string and no error, which shows up later in the checks on the text.
std::string data_file(const std::string& path) {
  std::ifstream in(std::string(ZB_SOURCE_DIR_PATH) + "/data/" + path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string source_file(const std::string& name) {
  std::ifstream in(std::string(ZB_SOURCE_DIR_PATH) + "/data/CONFIG/BIDRULE/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the real system files of the source tree in a temporary installation with a started engine.
// Language, convention reader and loaded systems are global and are put back in TearDown.
class DefaultSystemsTest : public ::testing::Test {
 protected:
  TempInstall install_;

  void SetUp() override {
    captured.clear();
    set_log_monitor_sink(capture);
    set_install_dir(install_.dir().c_str());
    install_.install_sample_rules();
    for (const char* name : kSystems)
      install_.write(std::string("CONFIG/BIDRULE/") + name + ".RCE", source_file(std::string(name) + ".RCE"));
    install_.write("CONFIG/BIDRULE/DEFAULT.BRS", source_file("DEFAULT.BRS"));
    // The start declares the conventions tree from the sample rules, so these must be installed
    // before it, and the systems can be loaded only after it.
    ASSERT_EQ(1, start_bidding_engine()) << get_bidding_engine_error();
    // Connects the loading of a system with the registry: the conventions part of its file is read
    // by make_convention.
    set_convention_reader(make_convention);
    reset_bidding_systems();
  }
  void TearDown() override {
    set_convention_reader(nullptr);
    reset_bidding_systems();
    set_language("EN", nullptr);
    end_file_language();
    stop_bidding_engine();
    reset_pool_state();
    set_log_monitor_sink(nullptr);
  }
};

TEST_F(DefaultSystemsTest, EverySystemFileSetsOnlyDeclaredLeaves) {
  for (const char* name : kSystems) {
    std::string text = source_file(std::string(name) + ".RCE");
    // The heading must stand alone on its line with plain newlines around it; a carriage return
    // before the newline would fail here.
    ASSERT_NE(std::string::npos, text.find("\nConventions\n")) << name;
    for (const char* key : {"eng", "deu", "fra", "ita", "dan", "pol"})
      EXPECT_NE(std::string::npos, text.find(std::string(".description.") + key + " = \"")) << name << " " << key;
    captured.clear();
    EXPECT_EQ(1, load_pair_bidding_system(0, name, true)) << name;
    // An unknown name or a path that stops above a leaf is logged, so an empty log shows that the
    // switches fit the tree.
    EXPECT_EQ("", captured) << name;
  }
}

TEST_F(DefaultSystemsTest, EachLanguageChoosesItsSystemAndConventions) {
  struct Case {
    const char* language;
    const char* variant;
    const char* system;
    bool (*check)(const bid_context&);
  } cases[] = {
      {"EN-US", nullptr, "A-SAYC-I",
       [](const bid_context& c) { return c.rkcb_1403 && c.weak_2D && c.weak_2MA && !c.multi_2D && c.nt3_gambling; }},
      {"EN", "2", "B-BERN-M",
       [](const bid_context& c) { return c.rkcb_0314 && !c.weak_2D && !c.multi_2D && c.preempt == 7; }},
      {"DE", nullptr, "D-GER-BN",
       [](const bid_context& c) { return c.five_aces && c.multi_2D && c.multi_2D_weak_only && c.q_for_5 && c.overcall == 3; }},
      {"FR", nullptr, "F-FRA-M",
       [](const bid_context& c) { return c.rkcb_0314 && c.weak_2D && !c.q_for_5 && c.overcall == 5; }},
      {"IT", nullptr, "I-IT5-B",
       [](const bid_context& c) { return c.roman && c.multi_2D && !c.multi_2D_weak_only && c.style == 3 && c.preempt == 3; }},
      {"DA", nullptr, "N-NORD-I",
       [](const bid_context& c) {
         // Gambling must be off as well, so a file that switched on both meanings of the 3NT
         // opening would fail.
         return c.majors && c.mi4_sa_texas && c.ma4_6_cards && c.nt3_minor_preempt && !c.nt3_gambling &&
                c.overcall == 7 && c.style == 7 && c.style_3mi == 3;
       }},
      {"PL", nullptr, "A-SAYC-I", [](const bid_context& c) { return c.rkcb_1403 && c.weak_2D; }},
  };
  for (const Case& c : cases) {
    // Forgets the systems of the case before, so that the names read below come from this
    // language's choice. Polish has no system of its own in the list and gets A-SAYC-I.
    reset_bidding_systems();
    set_language(c.language, c.variant);
    end_file_language();
    captured.clear();
    load_default_bidding_systems(false);
    EXPECT_STREQ(c.system, get_pair_bidsys_name(0)) << c.language;
    EXPECT_STREQ(c.system, get_pair_bidsys_name(1)) << c.language;
    EXPECT_EQ(std::string::npos, captured.find("missing")) << captured;
    // The checks read the contexts, not the registry, so these are filled again after each load.
    fill_bid_context();
    for (int pair = 0; pair < 2; pair++) EXPECT_TRUE(c.check(*get_bid_context(pair))) << c.language << " " << pair;
  }
}

// The convention definitions name only switches of the tree, and every
// switch a default system turns on has its definition and help.
TEST_F(DefaultSystemsTest, TheConventionDefinitionsMatchTheTree) {
  std::istringstream in(data_file("MANUAL/BID-CNV.HLZ"));
  std::string defined, lines;
  for (std::string line; std::getline(in, line);)
    if (line[0] == '.') {
      // Takes the text between the dot and the first space: ".B-2D.Multi text" has its space at
      // 11, so 10 characters from 1 give "B-2D.Multi".
      std::string name = line.substr(1, line.find(' ') - 1);
      // The spaces on both sides make the later search match whole names; without them a name
      // would also be found as the beginning of a longer one.
      defined += " " + name + " ";
      // Turns the definition into a switch line, so that make_convention itself checks the name
      // against the tree.
      lines += "1 " + name + "\n";
    }
  FILE* f = tmpfile();
  fputs(lines.c_str(), f);
  rewind(f);
  captured.clear();
  make_convention(0, f);
  fclose(f);
  EXPECT_EQ("", captured);
  for (const char* name : kSystems) {
    std::istringstream system(source_file(std::string(name) + ".RCE"));
    for (std::string line; std::getline(system, line);)
      if (line.rfind("1 ", 0) == 0 || line.rfind("Y ", 0) == 0) {
        // The opposite direction: what a system switches on must be defined. Both prefixes are two
        // characters long, so the name starts at 2.
        EXPECT_NE(std::string::npos, defined.find(" " + line.substr(2) + " ")) << name << ": " << line;
      }
  }
}

}  // namespace
