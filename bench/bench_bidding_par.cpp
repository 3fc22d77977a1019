// The computer's bidding against the double-dummy par: random deals, all
// four seats computer with the bid simulation off, the side with more high
// cards bidding and the other side passing throughout. Each deal's contract
// stands beside the best contract of the bidding side on the solver's
// tricks (or a pass when nothing scores); the closing line gives the mean
// IMP difference from that par per deal, none vulnerable.
#include <dds/dll.h>

#include <algorithm>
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

// Duplicate score of the declaring side, not doubled, none vulnerable.
int duplicate_score(int level, int strain, int tricks) {
  ContractScore cs = compute_contract_score(level, strain, 1, tricks, false, 0, true);
  if (!cs.made) return -cs.penalty;
  int bonus = cs.trick_points >= 100 ? 300 : 50;
  return cs.trick_points + cs.overtricks + cs.slam_bonus + bonus;
}

// Solver tricks per strain (ours: clubs .. notrump) and seat.
void solve(const std::vector<int> hands[4], int tricks[5][4]) {
  ddTableDeal deal{};
  for (int seat = 0; seat < 4; seat++)
    for (int c : hands[seat]) deal.cards[seat][3 - c % 4] |= 1u << (c / 4 + 2);
  ddTableResults res{};
  CalcDDtable(deal, &res);
  static const int dds_strain[5] = {3, 2, 1, 0, 4};
  for (int s = 0; s < 5; s++)
    for (int seat = 0; seat < 4; seat++) tricks[s][seat] = res.resTable[dds_strain[s]][seat];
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

}  // namespace

int main(int argc, char** argv) {
  int count = argc > 1 ? atoi(argv[1]) : 1000;
  unsigned seed = argc > 2 ? (unsigned)atoi(argv[2]) : 2027;
  bool quiet = argc > 3 && std::string(argv[3]) == "quiet";
  SetMaxThreads(1);
  TempInstall install;
  std::string error;
  if (!ad::start_engine(install, &error)) {
    fprintf(stderr, "engine start failed: %s\n", error.c_str());
    return 1;
  }
  set_log_monitor_sink(count_errors);
  set_log_channel_flags(LOG_SYSERR, 1, true, false, false);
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
    solve(hands, tricks);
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
