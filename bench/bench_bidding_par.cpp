// The computer's bidding against the double-dummy par: random deals, all
// four seats computer with the bid simulation off, none vulnerable. By
// default the side with more high cards bids and the other side passes
// throughout; each deal's contract stands beside the best contract of the
// bidding side on the solver's tricks (or a pass when nothing scores). With
// `four` all four seats bid freely and the contract stands beside the
// deal's par (both sides, the solver's par for the dealer); the closing
// line gives the mean IMP difference from par per deal.
#include <dds/dll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/auction.h"
#include "core/log.h"
#include "core/match_table.h"
#include "core/score.h"
#include "core/types.h"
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

std::string contract_text(int level, int strain, int declarer) {
  if (level == 0) return "pass";
  return std::to_string(level) + kStrains[strain] + " " + kSeats[declarer];
}

// All four seats bid freely: each deal's contract beside the deal's par,
// the IMPs of North/South against it, the auctions where both sides bid.
int run_four_seats(int count, unsigned seed, bool quiet) {
  std::mt19937 rng(seed);
  long imp_sum = 0, imp_abs = 0;
  int at_par = 0, passed_out = 0, contested = 0, calls = 0;
  double call_ms = 0;
  for (int d = 0; d < count; d++) {
    std::vector<int> cards(52);
    for (int i = 0; i < 52; i++) cards[i] = i;
    std::shuffle(cards.begin(), cards.end(), rng);
    std::vector<int> hands[4];
    for (int i = 0; i < 52; i++) hands[i / 13].push_back(cards[i]);
    int dealer = d & 3;
    ad::deal_hands(hands, dealer);
    std::string auction;
    bool side_bid[2] = {false, false};
    while (!is_bidding_complete() && get_last_call_index() < 60) {
      int seat = get_bidder();
      auto start = std::chrono::steady_clock::now();
      int call = ad::computer_call();
      call_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      if (call / 16 >= 1 && call / 16 <= 7) side_bid[side_of(seat)] = true;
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
    if (!quiet) {
      std::string contract = contract_text(level, strain, declarer);
      if (level && get_double_state() > 1) contract += get_double_state() == 2 ? "X" : "XX";
      printf("deal %4d  dealer %c  %-48s  %-9s NS %+5d  par %-10s NS %+5d  imps %+3d\n", d + 1, kSeats[dealer],
             auction.c_str(), contract.c_str(), score, par_text.c_str(), par, imps);
    }
    ad::end_deal();
  }
  printf("four seats: deals %d, calls %d (%.1f ms per call): mean %.2f IMPs per deal from par (North/South "
         "%+.2f), %d at par (%.1f%%), %d contested, %d passed out; %d illegal calls, %d rule errors, %d "
         "convention names missing\n",
         count, calls, calls ? call_ms / calls : 0.0, count ? (double)imp_abs / count : 0.0,
         count ? (double)imp_sum / count : 0.0, at_par, count ? 100.0 * at_par / count : 0.0, contested,
         passed_out, illegal, errors, missing_names);
  return illegal || errors ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  int count = 1000;
  unsigned seed = 2027;
  bool quiet = false, four = false;
  for (int i = 1, number = 0; i < argc; i++) {
    std::string arg(argv[i]);
    if (arg == "quiet") quiet = true;
    else if (arg == "four") four = true;
    else if (number++ == 0) count = atoi(argv[i]);
    else seed = (unsigned)atoi(argv[i]);
  }
  SetMaxThreads(1);
  TempInstall install;
  std::string error;
  if (!ad::start_engine(install, &error)) {
    fprintf(stderr, "engine start failed: %s\n", error.c_str());
    return 1;
  }
  set_log_monitor_sink(count_errors);
  set_log_channel_flags(LOG_SYSERR, 1, true, false, false);
  if (four) {
    int rc = run_four_seats(count, seed, quiet);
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
