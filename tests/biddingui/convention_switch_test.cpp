// A convention switched off through the editor's model changes the computer's
// call once the system is loaded again: the shipped system and convention
// definitions of the staged installation on the real bidding engine over the
// compiled shipped rules. The rewrite drops only the convention's line (the
// section's other lines may change places).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bidding/config_services.h"
#include "biddingui/convention_model.h"
#include "files/bidding_systems.h"
#include "tests/bidding/auction_driver.h"
#include "tests/support/temp_install.h"
#include "tests/support/file_text.h"

namespace ad = auction_driver;

namespace {

const char* const SYSTEM = "A-SAYC-I";

std::string staged(const std::string& relative) { return read_file(std::string(ZB_ROOT_PATH) + "/" + relative); }

// The header as it stands, then the conventions section's lines in order
// (the editor writes them in the order of the definitions).
std::vector<std::string> lines_of(const std::string& text) {
  const std::string mark = "\nConventions\n";
  size_t section = text.find(mark);
  if (section == std::string::npos) return {text};
  size_t body = section + mark.size();
  std::vector<std::string> lines;
  std::istringstream in(text.substr(body));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  lines.insert(lines.begin(), text.substr(0, body));
  return lines;
}

struct ConventionSwitch : ::testing::Test {
  TempInstall install;
  std::string shipped;

  void SetUp() override {
    std::string error;
    ASSERT_TRUE(ad::start_engine(install, &error)) << error;
    shipped = staged(std::string("CONFIG/BIDRULE/") + SYSTEM + ".RCE");
    ASSERT_FALSE(shipped.empty());
    install.write("MANUAL/BID-CNV.HLZ", staged("MANUAL/BID-CNV.HLZ"));
    set_convention_reader(make_convention);
    reset_bidding_systems();
  }
  void TearDown() override {
    free_conventions();
    set_convention_reader(nullptr);
    reset_bidding_systems();
    ad::stop_engine();
  }

  // The system loaded afresh for both pairs; the call that the hand on turn
  // after the auction (dealer North) is given by the rules.
  std::string call_of(const char* hand, const char* auction) {
    EXPECT_EQ(1, load_pair_bidding_system(0, SYSTEM, true));
    EXPECT_EQ(1, load_pair_bidding_system(1, SYSTEM, true));
    std::vector<int> calls;
    std::istringstream words(auction);
    std::string word;
    while (words >> word) calls.push_back(ad::parse_call(word));
    ad::deal_fixed((int)calls.size() % 4, ad::parse_hand(hand), 0);
    int unknown = 0;
    for (int c : calls) EXPECT_TRUE(ad::scripted_call(c, &unknown)) << auction;
    std::string call = ad::call_text(ad::proposed_call());
    ad::end_deal();
    return call;
  }
};

TEST_F(ConventionSwitch, TheCallChangesWhenTheSystemIsLoadedAgain) {
  struct Case {
    const char* convention;
    const char* hand;
    const char* auction;
    const char* with;
  } cases[] = {
      {"stayman", "SKJ72 HQ86 DK43 C872", "1NT P", "2C"},
      {"transfers.jacoby", "S872 HQJ862 D943 C87", "1NT P", "2D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.convention);
    install.write(std::string("CONFIG/BIDRULE/") + SYSTEM + ".RCE", shipped);
    EXPECT_EQ(call_of(c.hand, c.auction), c.with);
    // Off through the model, written back as the editor writes it.
    choose_editor_system(SYSTEM);
    read_conventions();
    int switched = 0;
    for (size_t i = 0; i < conventions().size(); i++)
      if (strcmp(conventions()[i].name, c.convention) == 0 && conventions()[i].state != ' ') {
        set_convention_state(i, 'N');
        switched++;
      }
    ASSERT_EQ(switched, 1);
    ASSERT_TRUE(write_conventions());
    free_conventions();
    std::vector<std::string> want = lines_of(shipped);
    want.erase(std::find(want.begin(), want.end(), std::string("Y ") + c.convention));
    EXPECT_EQ(lines_of(install.read(std::string("CONFIG/BIDRULE/") + SYSTEM + ".RCE")), want);
    EXPECT_NE(call_of(c.hand, c.auction), c.with);
  }
}

}  // namespace
