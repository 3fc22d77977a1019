// The computer's calls in contested and slam auctions: every row of
// scenarios_contested.txt (hand, auction, expected call) runs through the
// real engine with the simulation off, and every mismatch is reported at
// once. A second table shows, per convention switch, a deal where the
// switch changes the call.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bidding/bid_services.h"
#include "bidding/call_meaning.h"
#include "bidding/config_services.h"
#include "bidding/engine_start.h"
#include "bidding/know_blocks.h"
#include "bidding/know_types.h"
#include "core/auction.h"
#include "core/card_table.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/pools.h"
#include "game/call_choice.h"
#include "tests/bidding/pair_conventions.h"
#include "tests/support/temp_install.h"
#include "tests/support/file_text.h"

namespace {

// ZB_LOG_STDERR shows the engine's log (with the rule trace when set to 2).
void quiet(const char* text, bool) {
  if (getenv("ZB_LOG_STDERR")) fputs(text, stderr);
}

const char kStrains[] = "CDHSN";

// "1H", "2NT", "P", "X", "XX" -> call code; 255 when unreadable.
int parse_call(const std::string& t) {
  if (t == "P") return 7;
  if (t == "X") return 5;
  if (t == "XX") return 6;
  if (t.size() < 2 || t[0] < '1' || t[0] > '7') return 255;
  const char* s = strchr(kStrains, t[1]);
  if (!s) return 255;
  return (t[0] - '0') * 16 + (int)(s - kStrains);
}

std::string call_text(int call) {
  if (call == 7) return "P";
  if (call == 5) return "X";
  if (call == 6) return "XX";
  if (call / 16 < 1 || call / 16 > 7 || call % 16 > 4) return "?" + std::to_string(call);
  return std::to_string(call / 16) + (call % 16 == 4 ? std::string("NT") : std::string(1, kStrains[call % 16]));
}

// Cards by text such as "SAKJ74 HK62 DJ53 C84".
std::vector<int> hand_cards(const std::string& text) {
  const char* ranks = "23456789TJQKA";
  std::vector<int> out;
  int suit = -1;
  for (char ch : text) {
    if (ch == ' ') continue;
    const char* s = strchr("CDHS", ch);
    if (s) {
      suit = (int)(s - "CDHS");
      continue;
    }
    const char* r = strchr(ranks, ch);
    if (r && suit >= 0) out.push_back((int)(r - ranks) * 4 + suit);
  }
  return out;
}

std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The calls of an auction text such as "1H P 2H"; 255 for a word unread.
std::vector<int> calls_of(const std::string& text) {
  std::vector<int> calls;
  for (const std::string& w : words(text)) calls.push_back(parse_call(w));
  return calls;
}

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

class ContestedTest : public ::testing::Test {
 protected:
  TempInstall install_;

  void SetUp() override {
    set_log_monitor_sink(quiet);
    const char* trace = getenv("ZB_LOG_STDERR");
    if (trace && atoi(trace) > 1)
      for (int channel : {LOG_BID_EXPL, LOG_SYSERR}) set_log_channel_flags(channel, 4, true, false, false);
    set_install_dir(install_.dir().c_str());
    install_.install_sample_rules();
    set_game_mode(1);
    ASSERT_EQ(1, start_bidding_engine()) << get_bidding_engine_error();
    alloc_player_mem();
    for (int side = 0; side < 2; side++) set_bidsimul_mode(side, 1, 'I');
    for (int seat = 0; seat < 4; seat++) set_player_type(seat, KIND_COMPUTER, 'I');
  }
  void TearDown() override {
    reset_auction();
    free_know_blocks();
    stop_bidding_engine();
    reset_pool_state();
    set_log_monitor_sink(nullptr);
  }

  // Both pairs play the system file's conventions (or the lines given).
  static void play_conventions(const std::string& lines) { play_conventions_both_pairs(lines); }
  static std::string system_file(const std::string& name) {
    return read_file(std::string(ZB_SOURCE_DIR_PATH) + "/data/CONFIG/BIDRULE/" + name + ".RCE");
  }

  // The call of seat 0 holding the hand after the auction (calls from the
  // dealer, seat 0 next to call); vulnerability 0 none, 1 we, 2 they, 3 both.
  static int call_after(const std::string& hand, const std::vector<int>& calls, int vulnerable) {
    int call = deal_and_choose(hand, calls, vulnerable);
    reset_engine_state(2);
    return call;
  }
  // The same without the reset: the knowledge of the auction stays.
  // The other seats' hands may be given (seat 1 first), else they take the
  // remaining cards in order.
  static int deal_and_choose(const std::string& hand, const std::vector<int>& calls, int vulnerable,
                             const std::vector<std::string>& others = {}) {
    int n = (int)calls.size();
    set_dealer_seat((4 - n % 4) % 4);
    set_vulnerability(vulnerable);
    reset_auction();
    init_card_state();
    std::vector<bool> taken(52, false);
    for (int c : hand_cards(hand)) {
      put_card_in_hand(0, c, false);
      taken[c] = true;
    }
    for (size_t seat = 0; seat < others.size(); seat++)
      for (int c : hand_cards(others[seat])) {
        put_card_in_hand(1 + (int)seat, c, false);
        taken[c] = true;
      }
    int next = (int)others.size() * 13;
    for (int c = 0; c < 52; c++)
      if (!taken[c]) put_card_in_hand(1 + next++ / 13, c, false);
    for (int v = 0; v < 4; v++) fill_adv_know(v);
    for (int call : calls) make_call(call);
    return find_bid(0, 0, 1, 255);
  }
  // The seat on turn makes the call and every seat reads it.
  static void make_call(int call) {
    int seat = get_bidder();
    add_call(call / 16, call % 16, 0);
    find_bid(seat, seat, 2, 255);
    for (int v = 1; v < 4; v++) find_bid(seat, (seat + v) & 3, 4, 255);
  }
};

TEST_F(ContestedTest, EveryScenarioRowGivesItsCall) {
  // ZB_SCENARIOS names another table (a few rows while writing rules).
  const char* other = getenv("ZB_SCENARIOS");
  std::ifstream in(other ? std::string(other)
                         : std::string(ZB_SOURCE_DIR_PATH) + "/tests/bidding/scenarios_contested.txt");
  ASSERT_TRUE(in.good());
  std::string line, loaded, report;
  int rows = 0, wrong = 0;
  for (int number = 1; std::getline(in, line); number++) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    for (size_t start = 0;;) {
      size_t bar = line.find('|', start);
      fields.push_back(trim(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
    ASSERT_GE(fields.size(), 3u) << "line " << number;
    std::string system = "A-SAYC-I";
    int vulnerable = 0;
    if (fields.size() > 3)
      for (const std::string& w : words(fields[3])) {
        if (w.rfind("sys=", 0) == 0) system = w.substr(4);
        if (w == "vul=we") vulnerable = 1;
        if (w == "vul=they") vulnerable = 2;
        if (w == "vul=both") vulnerable = 3;
      }
    if (system != loaded) {
      play_conventions(system_file(system));
      loaded = system;
    }
    std::vector<int> calls;
    for (const std::string& w : words(fields[1])) {
      calls.push_back(parse_call(w));
      ASSERT_NE(255, calls.back()) << "line " << number << ": " << w;
    }
    ASSERT_EQ(13u, hand_cards(fields[0]).size()) << "line " << number;
    int expected = parse_call(fields[2]);
    ASSERT_NE(255, expected) << "line " << number;
    int got = call_after(fields[0], calls, vulnerable);
    rows++;
    if (got != expected) {
      wrong++;
      report += "line " + std::to_string(number) + ": " + fields[0] + " | " + fields[1] + " -> " + call_text(got) +
                ", expected " + fields[2] + "\n";
    }
  }
  if (!other) {
    EXPECT_GE(rows, 150);
  }
  EXPECT_EQ(0, wrong) << wrong << " of " << rows << " rows differ:\n" << report;
}

// Per switch: the convention, lines that hold for both runs (a sibling
// switched off), a hand and auction where it matters, the call with the
// switch on and the call with it off, over A-SAYC-I.
TEST_F(ContestedTest, EachSwitchChangesTheCallItNames) {
  struct Case {
    const char* on;
    const char* also;
    const char* hand;
    const char* auction;
    const char* with;
    const char* without;
  } cases[] = {
#include "tests/bidding/convention_cases.inc"
  };
  std::string base = system_file("A-SAYC-I"), report;
  for (const Case& c : cases) {
    ASSERT_EQ(13u, hand_cards(c.hand).size()) << c.on;
    for (bool on : {true, false}) {
      std::string lines = base + c.also + (on ? "1 " : "0 ") + c.on + "\n";
      play_conventions(lines);
      int got = call_after(c.hand, calls_of(c.auction), 0);
      std::string want = on ? c.with : c.without;
      if (call_text(got) != want)
        report += std::string(c.on) + (on ? " on: " : " off: ") + c.hand + " | " + c.auction + " -> " +
                  call_text(got) + ", expected " + want + "\n";
    }
  }
  EXPECT_EQ("", report);
}

// What the other seats read of a call holds the hand the rules made it
// with: its points and its suit lengths stay inside the reading, also
// after the calls that follow it.
TEST_F(ContestedTest, TheReadingOfACallHoldsTheHandThatMadeIt) {
  // The deal from the seat that makes the call, the next seat after it
  // following.
  struct Case {
    const char* deal;
    const char* before;
    const char* call;
    const char* after;
  } cases[] = {
      {"SQ63 HK9 DAKT83 CJ83, S987 HQ7653 DQ7 CQ42, SJ54 HJT8 DJ6 CAK975, SAKT2 HA42 D9542 CT6", "P 1D", "P",
       "P X P"},
      {"SJ54 HJT8 DJ6 CAK975, SAKT2 HA42 D9542 CT6, SQ63 HK9 DAKT83 CJ83, S987 HQ7653 DQ7 CQ42", "P 1D P P", "X",
       "P P"},
      {"SAQ52 HK983 D4 CKJ52, SJ93 HT764 DAQ5 CQT8, ST6 HQJ5 DJT932 C643, SK874 HA2 DK876 CA97", "1D", "X", "P"},
      {"SKJ984 HA3 D762 C852, SAT62 H82 DT43 CT964, SQ75 HQ94 DAQ8 CAJ73, S3 HKJT765 DKJ95 CKQ", "1H", "1S", "P"},
      {"SAQ52 HK983 D4 CKJ52, SJT9 HT72 DA63 CT973, SK4 HAQJ54 DKT9 CQ86, S8763 H6 DQJ8752 CA4", "2D", "X", "P"},
      {"S4 H2 DKQ8632 CKJ874, SJT862 HJT4 DA4 C652, SQ975 HK85 DJT7 CA93, SAK3 HAQ9763 D95 CQT", "1H", "2NT", "P"},
      {"SKQJ973 H64 D82 C743, SAT5 HJ9875 DT974 C6, S62 HT32 DAQ653 CK98, S84 HAKQ DKJ CAQJT52", "1C", "2S", "P"},
      {"S82 HKJ74 DQ9632 CK4, SKJ HT532 DJT CQJT62, ST6 HA96 DA854 CA973, SAQ97543 HQ8 DK7 C85", "1C 1S", "X", "P"},
  };
  play_conventions(system_file("A-SAYC-I"));
  std::string report;
  for (const Case& c : cases) {
    std::vector<std::string> hands;
    std::stringstream deal(c.deal);
    for (std::string h; std::getline(deal, h, ',');) hands.push_back(trim(h));
    ASSERT_EQ(4u, hands.size()) << c.deal;
    std::string row = hands[0] + " | " + c.before + " " + c.call;
    int got = deal_and_choose(hands[0], calls_of(c.before), 0, {hands[1], hands[2], hands[3]});
    if (call_text(got) != c.call) {
      report += row + ": the rules bid " + call_text(got) + "\n";
      reset_engine_state(2);
      continue;
    }
    make_call(got);
    for (int call : calls_of(c.after)) make_call(call);
    int points = get_best_know(0, 0)->points;
    int length[4] = {0, 0, 0, 0};
    for (int card : hand_cards(hands[0])) length[card % 4] += 10;
    for (int v = 1; v < 4; v++) {
      const player_know* k = get_best_know(v, 0);
      if (points < k->min_points || points > k->max_points)
        report += row + ": seat " + std::to_string(v) + " reads " + std::to_string(k->min_points) + "-" +
                  std::to_string(k->max_points) + " points, the hand holds " + std::to_string(points) + "\n";
      for (int s = 0; s < 4; s++)
        if (length[s] < k->suits[s].min_len || length[s] > k->suits[s].max_len)
          report += row + ": seat " + std::to_string(v) + " reads " + kStrains[s] + " " +
                    std::to_string(k->suits[s].min_len) + "-" + std::to_string(k->suits[s].max_len) +
                    ", the hand holds " + std::to_string(length[s]) + "\n";
    }
    reset_engine_state(2);
  }
  EXPECT_EQ("", report);
}

}  // namespace
