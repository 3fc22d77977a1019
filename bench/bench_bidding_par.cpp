// The computer's bidding against the double-dummy par: random deals, all
// four seats computer with the bid simulation off (`sim`: on), none
// vulnerable. By
// default the side with more high cards bids and the other side passes
// throughout; each deal's contract stands beside the best contract of the
// bidding side on the solver's tricks (or a pass when nothing scores). With
// `four` all four seats bid freely and the contract stands beside the
// deal's par (both sides, the solver's par for the dealer); the closing
// line gives the mean IMP difference from par per deal, then the figures
// of the auction patterns that cost most (see `auction_patterns`).
// "--threads N" caps the threads of the simulation's analyses (default:
// every core).
#include <dds/dll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_engine.h"
#include "bidding/config_services.h"
#include "bidding/know_blocks.h"
#include "core/auction.h"
#include "core/log.h"
#include "core/match_table.h"
#include "core/score.h"
#include "core/types.h"
#include "core/worker_pool.h"
#include "tests/bidding/auction_driver.h"

namespace ad = auction_driver;

namespace {

const char* const kSeats = "NESW";
const char* const kStrains[] = {"C", "D", "H", "S", "NT"};

// The bid context looks up the conventions tree of the system's conventions
// file; names it lacks are counted apart from the rule errors.
int errors = 0, illegal = 0, missing_names = 0;
void count_errors(const char* text, bool) {
  std::string line(text);
  if (line.find("not possible") != std::string::npos) illegal++;
  else if (line.find("id for") != std::string::npos && line.find("not found") != std::string::npos) missing_names++;
  else errors++;
  if (getenv("ZB_BENCH_VERBOSE")) fputs(text, stderr);
}

// Duplicate score of the declaring side, none vulnerable; double state 1
// none, 2 doubled, 4 redoubled.
int duplicate_score(int level, int strain, int tricks, int double_state = 1) {
  ContractScore cs = compute_contract_score(level, strain, double_state, tricks, false, 0, true);
  if (!cs.made) return -cs.penalty;
  int bonus = cs.trick_points >= 100 ? 300 : 50;
  return cs.trick_points + cs.overtricks + cs.insult + cs.slam_bonus + bonus;
}

// Solver tricks per strain (ours: clubs .. notrump) and seat.
// The solver's par of the deal for North/South and its first contract.
int solve(const std::vector<int> hands[4], int tricks[5][4], int dealer, std::string* par_text) {
  ddTableDeal deal{};
  for (int seat = 0; seat < 4; seat++)
    for (int c : hands[seat]) deal.cards[seat][3 - c % 4] |= 1u << (c / 4 + 2);
  ddTableResults res{};
  CalcDDtable(deal, &res);
  static const int dds_strain[5] = {3, 2, 1, 0, 4};
  for (int s = 0; s < 5; s++)
    for (int seat = 0; seat < 4; seat++) tricks[s][seat] = res.resTable[dds_strain[s]][seat];
  parResultsDealer par{};
  DealerPar(&res, &par, dealer, 0);
  if (par_text) *par_text = par.number > 0 ? par.contracts[0] : "pass";
  return par.score;
}

int hcp(const std::vector<int>& hand) {
  int sum = 0;
  for (int c : hand) sum += std::max(0, c / 4 - 8);
  return sum;
}

// "SAK3 HKQ4 DQJ52 C872", as the scenario tables write a hand.
std::string hand_text(const std::vector<int>& hand) {
  std::string out;
  for (int suit = 3; suit >= 0; suit--) {
    out += std::string(out.empty() ? "" : " ") + "CDHS"[suit];
    for (int rank = 12; rank >= 0; rank--)
      if (std::find(hand.begin(), hand.end(), rank * 4 + suit) != hand.end()) out += "23456789TJQKA"[rank];
  }
  return out;
}

std::string contract_text(int level, int strain, int declarer) {
  if (level == 0) return "pass";
  return std::to_string(level) + kStrains[strain] + " " + kSeats[declarer];
}

// The auction patterns of the four-seat mode, counted per deal:
// - a cue bid (a bid of a suit the other side named first, up to the four
//   level) that partner passes or raises as if natural, and a 2NT overcall
//   of a one-level suit opening that partner passes;
// - contracts in a suit the other side named first, redoubled contracts;
// - deals where a hand of 16 or more high-card points only passed;
// - slams bid on deals whose par is a slam, grand slams that fail;
// - bids past the five level in a suit neither the bidder nor his partner
//   had shown four cards in (what each has shown: his own mirror record).
struct auction_patterns {
  int cue_bids = 0, cue_passed = 0, two_suited_nt = 0, two_suited_nt_passed = 0;
  int in_their_suit = 0, redoubled = 0, silent_strong = 0;
  long in_their_suit_imps = 0, redoubled_imps = 0;
  int par_slams = 0, par_slams_bid = 0, slams = 0, grands = 0, grands_failed = 0, unshown_past_five = 0;

  // Per deal: the side that first named each suit, the calls by seat.
  int first_side[4];
  std::vector<int> calls, seats;
  bool acted[4];

  void start() {
    for (int& f : first_side) f = -1;
    for (bool& a : acted) a = false;
    calls.clear();
    seats.clear();
  }
  static bool shown_four(int seat, int suit) { return get_mirr_record(seat, seat)->suits[suit].min_len >= 40; }
  // Before the call: the suits the seat's side has shown four cards in.
  bool shown[4];
  void before_call(int seat) {
    for (int suit = 0; suit < 4; suit++) shown[suit] = shown_four(seat, suit) || shown_four((seat + 2) & 3, suit);
  }
  void after_call(int seat, int call) {
    int level = call / 16, strain = call % 16;
    if (level >= 6 && level <= 7 && strain < 4 && !shown[strain]) unshown_past_five++;
    bool bid = level >= 1 && level <= 7 && strain <= 4;
    if (bid || call == CALL_DOUBLE || call == CALL_REDOUBLE) acted[seat] = true;
    int n = (int)calls.size();
    // Partner's answer to a cue bid or a 2NT overcall two calls before.
    if (n >= 2 && seats[n - 2] == ((seat + 2) & 3)) {
      int cue = calls[n - 2], between = calls[n - 1];
      int cue_strain = cue % 16;
      bool still = between == CALL_PASS;
      if (is_cue(n - 2) && ((call == CALL_PASS && still) || (bid && strain == cue_strain))) cue_passed++;
      if (is_two_suited_nt(n - 2) && call == CALL_PASS && still) two_suited_nt_passed++;
    }
    calls.push_back(call);
    seats.push_back(seat);
    if (is_cue(n)) cue_bids++;
    if (is_two_suited_nt(n)) two_suited_nt++;
    if (bid && strain < 4 && first_side[strain] < 0) first_side[strain] = side_of(seat);
  }
  bool is_cue(int i) const {
    int level = calls[i] / 16, strain = calls[i] % 16;
    return level >= 1 && level <= 4 && strain < 4 && first_side_before(i, strain) == 1 - side_of(seats[i]);
  }
  // 2NT right after a one-level suit opening, the first bid of the auction.
  bool is_two_suited_nt(int i) const {
    if (calls[i] != make_call(2, 4) || i < 1) return false;
    int opening = calls[i - 1];
    if (opening / 16 != 1 || opening % 16 >= 4) return false;
    for (int j = 0; j < i - 1; j++)
      if (calls[j] != CALL_PASS) return false;
    return true;
  }
  int first_side_before(int i, int strain) const {
    for (int j = 0; j < i; j++)
      if (calls[j] / 16 >= 1 && calls[j] / 16 <= 7 && calls[j] % 16 == strain) return side_of(seats[j]);
    return -1;
  }
  void finish(const std::vector<int> hands[4], int level, int strain, int declarer, int tricks, int par_level,
              int imps_abs) {
    for (int seat = 0; seat < 4; seat++)
      if (hcp(hands[seat]) >= 16 && !acted[seat]) {
        silent_strong++;
        break;
      }
    if (par_level >= 6) par_slams++;
    if (!level) return;
    if (strain < 4 && first_side[strain] == 1 - side_of(declarer)) {
      in_their_suit++;
      in_their_suit_imps += imps_abs;
    }
    if (get_double_state() == 4) {
      redoubled++;
      redoubled_imps += imps_abs;
    }
    if (level >= 6) {
      slams++;
      if (par_level >= 6) par_slams_bid++;
    }
    if (level == 7) {
      grands++;
      if (tricks < 13) grands_failed++;
    }
  }
  void print(int count) const {
    printf("patterns: cue bids %d, passed or raised by partner %d; 2NT overcalls %d, passed by partner %d; "
           "contracts in their suit %d (%.1f IMPs from par), redoubled %d (%.1f IMPs); 16+ HCP silent on %d "
           "deals (%.1f%%); slams bid %d, of %d slams at par %d; grand slams %d, failing %d; bids past the five "
           "level in an unshown suit %d\n",
           cue_bids, cue_passed, two_suited_nt, two_suited_nt_passed, in_their_suit,
           in_their_suit ? (double)in_their_suit_imps / in_their_suit : 0.0, redoubled,
           redoubled ? (double)redoubled_imps / redoubled : 0.0, silent_strong,
           count ? 100.0 * silent_strong / count : 0.0, slams, par_slams, par_slams_bid, grands, grands_failed,
           unshown_past_five);
  }
};

// All four seats bid freely: each deal's contract beside the deal's par,
// the IMPs of North/South against it, the auctions where both sides bid.
// `hands`: each deal's four hands under its line, North first.
int run_four_seats(int count, unsigned seed, int first, bool quiet, bool show_hands) {
  std::mt19937 rng(seed);
  long imp_sum = 0, imp_abs = 0;
  int at_par = 0, passed_out = 0, contested = 0, calls = 0;
  double call_ms = 0;
  auction_patterns patterns;
  for (int d = 0; d < first + count; d++) {
    std::vector<int> cards(52);
    for (int i = 0; i < 52; i++) cards[i] = i;
    std::shuffle(cards.begin(), cards.end(), rng);
    if (d < first) continue;
    std::vector<int> hands[4];
    for (int i = 0; i < 52; i++) hands[i / 13].push_back(cards[i]);
    int dealer = d & 3;
    ad::deal_hands(hands, dealer);
    std::string auction;
    bool side_bid[2] = {false, false};
    patterns.start();
    while (!is_bidding_complete() && get_last_call_index() < 60) {
      int seat = get_bidder();
      auto start = std::chrono::steady_clock::now();
      patterns.before_call(seat);
      int call = ad::computer_call();
      call_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      if (call / 16 >= 1 && call / 16 <= 7) side_bid[side_of(seat)] = true;
      patterns.after_call(seat, call);
      auction += (auction.empty() ? "" : " ") + ad::call_text(call);
      calls++;
    }
    int level = get_contract_level(), strain = get_contract_strain(), declarer = get_declarer();
    if (level < 1 || level > 7) level = 0;
    int tricks[5][4];
    std::string par_text;
    int par = solve(hands, tricks, dealer, &par_text);
    int score = level ? duplicate_score(level, strain, tricks[strain][declarer], get_double_state()) : 0;
    if (level && side_of(declarer) == 1) score = -score;
    int imps = points_to_imps(score - par);
    imp_sum += imps;
    imp_abs += imps < 0 ? -imps : imps;
    if (imps == 0) at_par++;
    if (!level) passed_out++;
    if (side_bid[0] && side_bid[1]) contested++;
    int par_level = par_text[0] >= '1' && par_text[0] <= '7' ? par_text[0] - '0' : 0;
    patterns.finish(hands, level, strain, declarer, level ? tricks[strain][declarer] : 0, par_level,
                    imps < 0 ? -imps : imps);
    if (!quiet) {
      std::string contract = contract_text(level, strain, declarer);
      if (level && get_double_state() > 1) contract += get_double_state() == 2 ? "X" : "XX";
      printf("deal %4d  dealer %c  %-48s  %-9s NS %+5d  par %-10s NS %+5d  imps %+3d\n", d + 1, kSeats[dealer],
             auction.c_str(), contract.c_str(), score, par_text.c_str(), par, imps);
      if (show_hands)
        for (int seat = 0; seat < 4; seat++) printf("      %c %s\n", kSeats[seat], hand_text(hands[seat]).c_str());
    }
    ad::end_deal();
  }
  printf("four seats%s: deals %d, calls %d (%.1f ms per call): mean %.2f IMPs per deal from par (North/South "
         "%+.2f), %d at par (%.1f%%), %d contested, %d passed out; %d illegal calls, %d rule errors, %d "
         "convention names missing\n",
         get_bidsimul_mode(0) == 0 ? " (simulation on)" : "", count, calls, calls ? call_ms / calls : 0.0, count ? (double)imp_abs / count : 0.0,
         count ? (double)imp_sum / count : 0.0, at_par, count ? 100.0 * at_par / count : 0.0, contested,
         passed_out, illegal, errors, missing_names);
  patterns.print(count);
  return illegal || errors ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  int count = 1000, first = 0;
  unsigned seed = 2027;
  bool quiet = false, four = false, simulation = false, show_hands = false;
  for (int i = 1, number = 0; i < argc; i++) {
    std::string arg(argv[i]);
    if (arg == "quiet") quiet = true;
    else if (arg == "--threads" && i + 1 < argc) set_worker_cap(atoi(argv[++i]));
    else if (arg == "four") four = true;
    else if (arg == "hands") show_hands = true;
    else if (arg == "sim") simulation = true;
    else if (number++ == 0) count = atoi(argv[i]);
    else if (number == 2) seed = (unsigned)atoi(argv[i]);
    else first = atoi(argv[i]);
  }
  SetMaxThreads(1);
  TempInstall install;
  if (!start_bench_engine(install)) return 1;
  if (simulation)
    for (int side = 0; side < 2; side++) set_bidsimul_mode(side, 0, 'I');
  set_log_monitor_sink(count_errors);
  set_log_channel_flags(LOG_SYSERR, 1, true, false, false);
  if (four) {
    int rc = run_four_seats(count, seed, first, quiet, show_hands);
    set_log_monitor_sink(nullptr);
    ad::stop_engine();
    return rc;
  }
  std::mt19937 rng(seed);
  long imp_sum = 0;
  int at_par = 0, passed_out = 0, games = 0, slams = 0, par_games = 0, calls = 0;
  for (int d = 0; d < count; d++) {
    std::vector<int> cards(52);
    for (int i = 0; i < 52; i++) cards[i] = i;
    std::shuffle(cards.begin(), cards.end(), rng);
    std::vector<int> hands[4];
    for (int i = 0; i < 52; i++) hands[i / 13].push_back(cards[i]);
    int dealer = d & 3;
    int side = hcp(hands[0]) + hcp(hands[2]) >= hcp(hands[1]) + hcp(hands[3]) ? 0 : 1;
    ad::deal_hands(hands, dealer);
    std::string auction;
    while (!is_bidding_complete() && get_last_call_index() < 60) {
      int seat = get_bidder();
      int call = side_of(seat) == side ? ad::computer_call() : (ad::scripted_call(CALL_PASS, nullptr), CALL_PASS);
      auction += (auction.empty() ? "" : " ") + ad::call_text(call);
      calls++;
    }
    int level = get_contract_level(), strain = get_contract_strain(), declarer = get_declarer();
    if (level < 1 || level > 7) level = 0;
    int tricks[5][4];
    solve(hands, tricks, dealer, nullptr);
    int score = level ? duplicate_score(level, strain, tricks[strain][declarer]) : 0;
    int par = 0, par_level = 0, par_strain = 0, par_declarer = 0;
    for (int s = 0; s < 5; s++)
      for (int seat = side; seat < 4; seat += 2)
        for (int l = 1; l <= 7; l++) {
          int v = duplicate_score(l, s, tricks[s][seat]);
          if (v > par) {
            par = v;
            par_level = l;
            par_strain = s;
            par_declarer = seat;
          }
        }
    int imps = points_to_imps(score - par);
    imp_sum += imps;
    if (imps == 0) at_par++;
    if (!level) passed_out++;
    if (level && score >= 300) games++;
    if (level >= 6) slams++;
    if (par >= 300) par_games++;
    if (!quiet)
      printf("deal %4d  dealer %c  %s  %-40s  %-8s %+5d  par %-8s %+5d  imps %+3d\n", d + 1, kSeats[dealer],
             side ? "EW" : "NS", auction.c_str(), contract_text(level, strain, declarer).c_str(), score,
             contract_text(par_level, par_strain, par_declarer).c_str(), par, imps);
    ad::end_deal();
  }
  printf("deals %d, calls %d: mean %.2f IMPs per deal against par, %d at par, %d passed out, %d games "
         "made or bid (%d par games), %d slams bid; %d illegal calls, %d rule errors, %d convention names "
         "missing\n",
         count, calls, count ? (double)imp_sum / count : 0.0, at_par, passed_out, games, par_games, slams, illegal,
         errors, missing_names);
  set_log_monitor_sink(nullptr);
  ad::stop_engine();
  return illegal || errors ? 1 : 0;
}
