// The computer's bidding system on the table of uncontested auctions: every
// row's hand must make the expected call after the auction so far, and every
// call of the table must have a meaning that the knowledge then holds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bidding/call_meaning.h"
#include "bidding/know_blocks.h"
#include "bidding/know_types.h"
#include "bidding/selection.h"
#include "tests/bidding/auction_driver.h"

namespace ad = auction_driver;

namespace {

struct Row {
  int line;
  std::string hand, auction, expected;
};

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

std::vector<Row> read_table() {
  std::ifstream in(std::string(ZB_SOURCE_DIR_PATH) + "/tests/bidding/scenarios_uncontested.txt");
  std::vector<Row> rows;
  std::string text;
  for (int line = 1; std::getline(in, text); line++) {
    size_t hash = text.find('#');
    if (hash != std::string::npos) text.resize(hash);
    size_t a = text.find('|'), b = a == std::string::npos ? a : text.find('|', a + 1);
    if (b == std::string::npos) continue;
    rows.push_back({line, trim(text.substr(0, a)), trim(text.substr(a + 1, b - a - 1)), trim(text.substr(b + 1))});
  }
  return rows;
}

std::vector<int> calls_of(const std::string& auction) {
  std::vector<int> calls;
  std::istringstream in(auction);
  std::string word;
  while (in >> word)
    if (word != "-") calls.push_back(ad::parse_call(word));
  return calls;
}

class SystemScenarios : public ::testing::Test {
 protected:
  TempInstall install_;
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(ad::start_engine(install_, &error)) << error;
  }
  void TearDown() override { ad::stop_engine(); }

  // Deals `hand` to the seat on turn after `calls` (dealer North) and makes
  // the calls; false when one is illegal.
  bool run(const std::vector<int>& hand, const std::vector<int>& calls, int* unknown) {
    ad::deal_fixed((int)calls.size() % 4, hand, 0);
    for (int c : calls)
      if (c == 255 || !ad::scripted_call(c, unknown)) return false;
    return true;
  }
};

TEST_F(SystemScenarios, EveryRowOfTheTableMakesTheExpectedCall) {
  std::vector<Row> rows = read_table();
  EXPECT_GE(rows.size(), 250u);
  std::string report;
  int wrong = 0, unknown = 0;
  for (const Row& r : rows) {
    std::vector<int> hand = ad::parse_hand(r.hand);
    int expected = ad::parse_call(r.expected);
    int unknown_here = 0;
    if (hand.empty() || expected == 255 || !run(hand, calls_of(r.auction), &unknown_here)) {
      report += "line " + std::to_string(r.line) + ": bad row\n";
      wrong++;
      ad::end_deal();
      continue;
    }
    int seat = (int)calls_of(r.auction).size() % 4;
    int call = ad::proposed_call();
    if (call != expected) {
      report += "line " + std::to_string(r.line) + ": " + r.hand + " | " + r.auction + " | expected " + r.expected +
                ", got " + ad::call_text(call) +
                " (points " + std::to_string(get_best_know(seat, seat)->points) + ")\n";
      wrong++;
    }
    if (unknown_here) {
      report += "line " + std::to_string(r.line) + ": a call of '" + r.auction + "' has no meaning\n";
      unknown++;
    }
    ad::end_deal();
  }
  EXPECT_EQ(0, wrong + unknown) << wrong << " wrong calls, " << unknown << " auctions with unknown calls of "
                                << rows.size() << "\n" << report;
}

// What each scripted call leaves in its partner's knowledge.
TEST_F(SystemScenarios, TheKnowledgeHoldsWhatTheCallsShow) {
  std::vector<int> hand = ad::parse_hand("S8642 H9753 D642 C43");
  int unknown = 0;
  // North opens 1NT: South knows 15..17 points and a balanced hand.
  ASSERT_TRUE(run(hand, calls_of("1NT P"), &unknown));
  const player_know* n = get_best_know(2, 0);
  EXPECT_EQ(150, n->min_points);
  EXPECT_EQ(170, n->max_points);
  for (int s = 0; s < 4; s++) {
    EXPECT_GE(n->suits[s].min_len, 20) << s;
    EXPECT_LE(n->suits[s].max_len, 50) << s;
  }
  ad::end_deal();
  // A transfer shows five cards in the next suit up; Texas six.
  struct Case {
    const char* auction;
    int seat, suit, min_len;
  } cases[] = {{"1NT P 2D P", 2, 2, 50}, {"1NT P 2H P", 2, 3, 50}, {"1NT P 4D P", 2, 2, 60},
               {"1NT P 4H P", 2, 3, 60}, {"P 1S P", 1, 3, 50},  {"2NT P 3D P", 2, 2, 50},
               {"1H P 3H P", 2, 2, 30}, {"1NT P 2C P 2D", 0, 2, 0}};
  for (const Case& c : cases) {
    ASSERT_TRUE(run(hand, calls_of(c.auction), &unknown)) << c.auction;
    EXPECT_GE(get_best_know((c.seat + 2) & 3, c.seat)->suits[c.suit].min_len, c.min_len) << c.auction;
    ad::end_deal();
  }
  // After 1NT - 2C - 2D opener has denied four cards in either major.
  ASSERT_TRUE(run(hand, calls_of("1NT P 2C P 2D P"), &unknown));
  EXPECT_LE(get_best_know(2, 0)->suits[2].max_len, 30);
  EXPECT_LE(get_best_know(2, 0)->suits[3].max_len, 30);
  ad::end_deal();
  EXPECT_EQ(0, unknown);
}

// Past the five level only the rules may bid a suit that neither partner
// has shown four cards in: after 1S - 2C - 2H - 3C the opener's six of
// diamonds is such a bid, his six of a shown suit, 5D and 6NT are not.
TEST_F(SystemScenarios, APastFiveBidInAnUnshownSuitIsTheRulesAlone) {
  int unknown = 0;
  ASSERT_TRUE(run(ad::parse_hand("SAKQ52 HAQ74 D3 CK52"), calls_of("1S P 2C P 2H P 3C P"), &unknown));
  struct Case {
    const char* call;
    bool unshown;
  } cases[] = {{"6D", true}, {"7D", true}, {"6C", false}, {"6H", false}, {"7S", false}, {"5D", false}, {"6NT", false}};
  for (const Case& c : cases) EXPECT_EQ(c.unshown, bids_unshown_suit_past_five(0, ad::parse_call(c.call))) << c.call;
  ad::end_deal();
  EXPECT_EQ(0, unknown);
}

// Partner's cue-bid raise over their overcall shows the trumps it asks for:
// five in a minor (so a slam in it is no unshown suit), three in a major.
TEST_F(SystemScenarios, ACueBidRaiseShowsPartnersTrumps) {
  std::vector<int> hand = ad::parse_hand("S8642 H9753 D642 C43");
  struct Case {
    const char* auction;
    int suit, min_len;
  } cases[] = {{"1D 2H 3H P", 1, 50}, {"1C 1S 2S P", 0, 50}, {"1S 2H 3H P", 3, 30}, {"1H 2C 3C P", 2, 30}};
  for (const Case& c : cases) {
    int unknown = 0;
    ASSERT_TRUE(run(hand, calls_of(c.auction), &unknown)) << c.auction;
    EXPECT_EQ(c.min_len, get_best_know(0, 2)->suits[c.suit].min_len) << c.auction;
    ad::end_deal();
    EXPECT_EQ(0, unknown) << c.auction;
  }
}

// At the five level the simulation may not bid its own suit again over
// partner's unsupported suit (the "preference war"); a raise of
// partner's suit, 6NT, a bid below the five level and a suit partner raised
// stay open to it.
TEST_F(SystemScenarios, TheSimulationWagesNoPreferenceWar) {
  struct Case {
    const char* auction;
    const char* call;
    bool war;
  } cases[] = {
      {"1D P 1H P 2D P 2H P", "5D", true},  {"1D P 1H P 2D P 2H P", "6D", true},
      {"1D P 1H P 2D P 2H P", "5H", false}, {"1D P 1H P 2D P 2H P", "6NT", false},
      {"1D P 1H P 2D P 2H P", "4D", false}, {"1D P 1H P 2H P 3H P", "5D", false},
      {"1D P 2D P", "5D", false},
  };
  for (const Case& c : cases) {
    int unknown = 0;
    ASSERT_TRUE(run(ad::parse_hand("S5 HK3 DAKQJ985 CA42"), calls_of(c.auction), &unknown)) << c.auction;
    EXPECT_EQ(c.war, bids_own_suit_over_partners(0, ad::parse_call(c.call))) << c.auction << " " << c.call;
    ad::end_deal();
    EXPECT_EQ(0, unknown) << c.auction;
  }
}

// Whatever a human partner calls, uncontested, the system gives it a meaning.
TEST_F(SystemScenarios, EveryLegalCallHasAMeaning) {
  std::vector<int> hand = ad::parse_hand("S8642 H9753 D642 C43");
  std::string report;
  for (const char* auction : {"", "1C P", "1NT P", "1H P 1S P", "2C P 2D P", "1D P 1S P 2C P"}) {
    for (int call = 16; call <= 7 * 16 + 4; call++) {
      if (call % 16 > 4) continue;
      int unknown = 0;
      ASSERT_TRUE(run(hand, calls_of(auction), &unknown)) << auction;
      if (ad::scripted_call(call, &unknown) && unknown)
        report += std::string(auction) + " " + ad::call_text(call) + "\n";
      ad::end_deal();
    }
  }
  EXPECT_EQ("", report);
}

// The names a player sees (the conventions, the forcing states and the
// names of conventional calls) have a display text in all six languages.
TEST(SystemDisplayTexts, EveryShownNameHasATextInEachLanguage) {
  std::set<std::string> named;
  std::regex meaning("bid (exempt(-2)? )?[0-9]+ ([A-Za-z][A-Za-z0-9-]*) :");
  for (const auto& entry : std::filesystem::directory_iterator(std::string(ZB_SOURCE_DIR_PATH) + "/data/BIDRULE/SRC")) {
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);)
      for (std::sregex_iterator m(line.begin(), line.end(), meaning), end; m != end; ++m) named.insert((*m)[3]);
  }
  EXPECT_GE(named.size(), 10u);
  std::string dir = std::string(ZB_ROOT_PATH) + "/BIDRULE/CMP/bas.id";
  std::vector<std::string> kinds, names;
  std::ifstream ids(dir + "x");
  for (std::string line; std::getline(ids, line);) {
    std::istringstream f(line);
    std::string kind, type, name;
    f >> kind >> type >> name;
    kinds.push_back(kind);
    names.push_back(name);
  }
  ASSERT_GT(names.size(), 300u);
  std::string report;
  for (char letter : std::string("edfiap")) {
    std::ifstream in(dir + letter);
    std::vector<std::string> texts;
    for (std::string line; std::getline(in, line);) {
      std::istringstream f(line);
      std::string kind, type, text;
      f >> kind >> type >> text;
      texts.push_back(text);
    }
    ASSERT_EQ(names.size(), texts.size()) << letter;
    for (size_t i = 0; i < names.size(); i++) {
      bool shown = kinds[i] == "a" || kinds[i] == "s" || named.count(names[i]);
      if (shown && (texts[i].empty() || texts[i][0] == '-')) report += names[i] + " " + letter + "\n";
    }
  }
  EXPECT_EQ("", report);
}

// The control cue-bid below game belongs to a major raised to the three
// level: the cheapest bid in a new suit elsewhere (an advance of a take-out
// double, the doubler's own suit) keeps its natural meaning, which the
// partner's grading of a pass then reads.
TEST_F(SystemScenarios, TheCheapestNewSuitIsNaturalWithoutARaisedMajor) {
  std::vector<int> hand = ad::parse_hand("S8642 H9753 D642 C43");
  const int kNatural = 2;
  struct Case {
    const char* auction;
    int bidder, reader, kind;
  } cases[] = {{"P 1C X P 1S P", 0, 2, kNatural},
               {"P 1C X P 1S P 2H P", 2, 0, kNatural},
               {"1C P 1H P 1S P", 0, 2, kNatural}};
  for (const Case& c : cases) {
    int unknown = 0;
    ASSERT_TRUE(run(hand, calls_of(c.auction), &unknown)) << c.auction;
    const player_mem* m = get_player_mem(c.reader, c.bidder, 0);
    ASSERT_NE(nullptr, m) << c.auction;
    EXPECT_EQ(c.kind, m->kind) << c.auction;
    ad::end_deal();
  }
}

}  // namespace
