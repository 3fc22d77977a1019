/*
 * Wraps the bidding engine for tests, so that a test can start it, deal hands, run an auction and
 * turn calls and cards into text and back. The engine, the card table and the auction are global
 * state, so one driver runs at a time: start_engine comes first, then a deal, then calls, and
 * stop_engine last. A call enters the auction either through add_call, when scripted, or through
 * find_bid in mode 0, when the computer chooses it. After both, the other three seats read it with
 * find_bid in mode 4, so their knowledge keeps up with the auction.
 */
#include "tests/bidding/auction_driver.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "bidding/bid_services.h"
#include "bidding/call_meaning.h"
#include "bidding/candidates.h"
#include "bidding/config_services.h"
#include "bidding/conventions.h"
#include "bidding/engine_start.h"
#include "bidding/know_blocks.h"
#include "bidding/rule_files.h"
#include "core/auction.h"
#include "core/card_table.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/pools.h"
#include "core/types.h"
#include "game/call_choice.h"
#include "tests/bidding/pair_conventions.h"
#include "tests/support/file_text.h"

namespace auction_driver {

namespace {

// A pass of a side that has only passed is not interpreted after its
// second round (the engine leaves its meaning open).
bool interpreted_pass_skipped(int seat, int call) {
  return call == CALL_PASS && has_side_only_passed(seat) && get_bid_round_after_passes(seat) >= 2;
}

// Returns 1 when the bidder's own reading (mode 2) finds no meaning, which find_bid reports as
// 255, else 0. The other seats' results are not counted.
int interpret_last(int seat, int call) {
  int unknown = 0;
  if (find_bid(seat, seat, 2, 255) == 255 && !interpreted_pass_skipped(seat, call)) unknown++;
  for (int v = 1; v < 4; v++) find_bid(seat, (seat + v) & 3, 4, 255);
  return unknown;
}

}  // namespace

bool start_engine(TempInstall& install, std::string* error, const std::string& system_name) {
  set_install_dir(install.dir().c_str());
  // The rule files must be in the temporary installation before start_bidding_engine runs.
  for (const char* f : {"bas.idx", "bas.rl", "bico.rl", "bas.ide"})
    install.write(std::string("BIDRULE/CMP/") + f, read_file(std::string(ZB_ROOT_PATH) + "/BIDRULE/CMP/" + f));
  set_game_mode(1);
  if (getenv("ZB_BID_TRACE")) {
    set_log_monitor_sink([](const char* text, bool) { fputs(text, stderr); });
    // The variable's number becomes the flag value of channels 2 to 5; text that is no number
    // counts as 0.
    for (int ch = 2; ch <= 5; ch++) set_log_channel_flags(ch, atoi(getenv("ZB_BID_TRACE")), true, false, false);
  }
  if (start_bidding_engine() != 1) {
    if (error) *error = get_bidding_engine_error();
    return false;
  }
  alloc_player_mem();
  for (int side = 0; side < 2; side++) set_bidsimul_mode(side, 1, 'I');
  for (int seat = 0; seat < 4; seat++) set_player_type(seat, KIND_COMPUTER, 'I');
  // Both pairs play the conventions of the system file.
  std::string system = read_file(std::string(ZB_SOURCE_DIR_PATH) + "/data/CONFIG/BIDRULE/" + system_name + ".RCE");
  if (system.empty()) {
    if (error) *error = "no system file " + system_name;
    return false;
  }
  play_conventions_both_pairs(system);
  return true;
}

void stop_engine() {
  reset_candidates();
  free_know_blocks();
  stop_bidding_engine();
  reset_pool_state();
}

int parse_call(const std::string& text) {
  if (text == "P" || text == "pass") return CALL_PASS;
  if (text == "X") return CALL_DOUBLE;
  if (text == "XX") return CALL_REDOUBLE;
  if (text.size() < 2 || text[0] < '1' || text[0] > '7') return 255;
  static const char* strains[] = {"C", "D", "H", "S", "NT"};
  // The whole rest of the text must match, so "1NT" gives level 1, strain 4, while "1N" falls
  // through to 255.
  for (int s = 0; s < 5; s++)
    if (text.substr(1) == strains[s]) return make_call(text[0] - '0', s);
  return 255;
}

std::string call_text(int call) {
  if (call == CALL_PASS) return "P";
  if (call == CALL_DOUBLE) return "X";
  if (call == CALL_REDOUBLE) return "XX";
  static const char* strains[] = {"C", "D", "H", "S", "NT"};
  // The level is in the high part and the strain in the low four bits: 20 is 1 * 16 + 4, "1NT".
  if (call / 16 >= 1 && call / 16 <= 7 && call % 16 <= 4) return std::to_string(call / 16) + strains[call % 16];
  return "?";
}

std::vector<int> parse_hand(const std::string& text) {
  const char* suits = "CDHS";
  const char* ranks = "23456789TJQKA";
  std::vector<int> out;
  int suit = -1;
  for (char ch : text) {
    if (ch == ' ') continue;
    const char* s = strchr(suits, ch);
    const char* r = strchr(ranks, ch);
    // strchr also finds the terminating zero, hence the test of ch. A rank before the first suit
    // letter makes the hand invalid.
    if (s && ch) suit = (int)(s - suits);
    else if (r && ch && suit >= 0) out.push_back((int)(r - ranks) * 4 + suit);
    else return {};
  }
  if (out.size() != 13) return {};
  return out;
}

void deal_fixed(int seat, const std::vector<int>& cards, int dealer) {
  std::vector<int> hands[4];
  std::vector<bool> taken(52, false);
  for (int c : cards) taken[c] = true;
  hands[seat] = cards;
  int next = 0;
  // With seat 2 given, the first 13 free cards go to seat 3, the next 13 to seat 0 and the last 13
  // to seat 1.
  for (int c = 0; c < 52; c++)
    if (!taken[c]) hands[(seat + 1 + next++ / 13) & 3].push_back(c);
  deal_hands(hands, dealer);
}

void deal_hands(const std::vector<int> hands[4], int dealer) {
  init_card_state();
  for (int seat = 0; seat < 4; seat++)
    for (int c : hands[seat]) put_card_in_hand(seat, c, false);
  for (int v = 0; v < 4; v++) fill_adv_know(v);
  set_dealer_seat(dealer);
  reset_auction();
}

bool scripted_call(int call, int* unknown) {
  // Read before add_call, which passes the turn on.
  int seat = get_bidder();
  if (!add_call(call / 16, call % 16, 0)) return false;
  int u = interpret_last(seat, call);
  // Adds to the caller's count, which must be initialised before the first call.
  if (unknown) *unknown += u;
  return true;
}

int proposed_call() {
  int seat = get_bidder();
  return find_bid(seat, seat, 1, 255);
}

int computer_call() {
  int seat = get_bidder();
  int call = find_bid(seat, seat, 0, 255);
  for (int v = 1; v < 4; v++) find_bid(seat, (seat + v) & 3, 4, 255);
  return call;
}

void end_deal() { reset_engine_state(2); }

}  // namespace auction_driver
