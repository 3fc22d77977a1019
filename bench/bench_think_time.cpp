// How long the computer thinks: whole random deals with four computer seats
// at the program's start strength, bidding with the shipped bid-simulation
// setting and the sample system, then the card play by the play driver.
// Every computer call (the choice and the other seats' reading of it) and
// every computer card is timed, wall clock and processor time. Prints per
// thread setting the lines
//   card threads=T median_ms=... p95_ms=... worst_ms=... cpu_ms=...
//   call threads=T median_ms=... p95_ms=... worst_ms=... cpu_ms=...
// (cpu_ms the mean processor time of the process per card or call).
// Arguments: deals (20 by default), seed (2027 by default), and "trace"
// for the time of every card; "--no-ceiling" thinks without the shipped
// time budget (as before the ceiling).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <time.h>
#include <vector>

#include "app/config_tables.h"
#include "bench/bench_engine.h"
#include "bench/game_auction.h"
#include "bidding/bid_services.h"
#include "bidding/config_services.h"
#include "core/auction.h"
#include "core/card_table.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/play_delay.h"
#include "core/score.h"
#include "core/tricks.h"
#include "core/worker_pool.h"
#include "game/game_driver.h"
#include "game/player_messages.h"
#include "game/startup.h"
#include "play/config_services.h"
#include "play/think_ceiling.h"
#include "tests/bidding/auction_driver.h"
#include "tests/fakes/fake_journal.h"

namespace ad = auction_driver;

namespace {

// The start strength and bid-simulation mode of the shipped base
// configuration.
const char* const kStartStrength = "40";
const int kShippedBidSimulation = 0;  // auto

bool g_trace = false;

double cpu_ms() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

struct timing {
  std::vector<double> wall_ms;
  double cpu_sum = 0;
};

// Runs `step` and adds its wall-clock and processor time to `t`.
template <class Step>
void timed(timing& t, Step step) {
  double cpu = cpu_ms();
  auto start = std::chrono::steady_clock::now();
  step();
  t.wall_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  t.cpu_sum += cpu_ms() - cpu;
}

void print_line(const char* what, int threads, timing t) {
  std::vector<double>& v = t.wall_ms;
  if (v.empty()) v.push_back(0);
  std::sort(v.begin(), v.end());
  double median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  double p95 = v[std::min(v.size() - 1, (size_t)(0.95 * (v.size() - 1) + 0.5))];
  printf("%s threads=%d median_ms=%.0f p95_ms=%.0f worst_ms=%.0f cpu_ms=%.0f\n", what, threads, median, p95,
         v.back(), t.cpu_sum / t.wall_ms.size());
}

// The auction as the game runs it: the seat on turn chooses, the others are
// told. False when the deal is passed out.
bool bid_deal(timing& calls) {
  bool contract = run_game_auction([&calls](auto call) { timed(calls, call); });
  end_bidding(contract ? 'Y' : 'N');
  return contract;
}

// The card play as the game runs it, every card chosen by the computer.
void play_deal(timing& cards) {
  advance_trick_turn(false);
  for (int n = 0; n < 52; n++) {
    int seat = get_seat_to_play();
    timed(cards, [seat] { send_player_msg(seat, MSG_CHOOSE_CARD, ""); });
    if (g_trace)
      fprintf(stderr, "trick %d seat %d card %d: %.0f ms\n", get_trick_number(), seat, n, cards.wall_ms.back());
    if (n == 0) start_card_play();
    for (int s = 0; s < 4; s++)
      if (s != get_dummy()) send_player_msg(s, MSG_CARD_PLAYED, "");
    if (is_trick_complete()) close_trick();
    if (get_trick_number() < 12 || !is_trick_complete()) advance_trick_turn(false);
  }
  end_play();
}

void deal_cards(std::mt19937& rng, int dealer) {
  std::vector<int> cards(52);
  for (int i = 0; i < 52; i++) cards[i] = i;
  std::shuffle(cards.begin(), cards.end(), rng);
  reset_deal(true, false, false);
  for (int i = 0; i < 52; i++) put_card_in_hand(i / 13, cards[i], true);
  for (int s = 0; s < 4; s++) check_hand(s, true);
  set_dealer_seat(dealer);
  set_gstat(GSTAT_DEAL_SHOWN);
}

// Plays the deals of the seed; returns the time of every card and call.
void run_deals(int count, unsigned seed, timing& cards, timing& calls) {
  std::mt19937 rng(seed);
  for (int d = 0; d < count; d++) {
    deal_cards(rng, d & 3);
    size_t calls_before = calls.wall_ms.size(), cards_before = cards.wall_ms.size();
    bool played = bid_deal(calls);
    if (played) play_deal(cards);
    double worst_call = *std::max_element(calls.wall_ms.begin() + calls_before, calls.wall_ms.end());
    double worst_card = 0;
    for (size_t i = cards_before; i < cards.wall_ms.size(); i++) worst_card = std::max(worst_card, cards.wall_ms[i]);
    printf("deal %d: %s, %zu calls (worst %.0f ms), %zu cards (worst %.0f ms)\n", d + 1,
           played ? "played" : "passed out", calls.wall_ms.size() - calls_before, worst_call,
           cards.wall_ms.size() - cards_before, worst_card);
    fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<const char*> args;
  bool ceiling = true;
  for (int i = 1; i < argc; i++) {
    if (!strcmp(argv[i], "--no-ceiling")) ceiling = false;
    else args.push_back(argv[i]);
  }
  int count = args.size() > 0 ? atoi(args[0]) : 20;
  unsigned seed = args.size() > 1 ? (unsigned)atoi(args[1]) : 2027;
  g_trace = args.size() > 2 && !strcmp(args[2], "trace");
  if (ceiling) set_think_budget(kShippedThinkBudget);
  TempInstall install;
  if (!start_bench_engine(install)) return 1;
  set_game_mode(0);  // a practice game, as shipped
  set_play_delay(0, 'U');
  set_scoring_kind(SCORING_IMP, 'P');
  connect_game_services();
  connect_configuration();
  reset_fakes();
  for (int side = 0; side < 2; side++) {
    set_bidsimul_mode(side, kShippedBidSimulation, 'I');
    parse_play_strength(side, kStartStrength, 9, 'I');
  }
  for (int s = 0; s < 4; s++) set_player_type(s, KIND_COMPUTER, 'I');
  // The same deals on one thread, then on every core.
  int cores = core_count();
  for (int threads : {1, cores}) {
    set_worker_cap(threads);
    timing cards, calls;
    run_deals(count, seed, cards, calls);
    print_line("card", threads, cards);
    print_line("call", threads, calls);
    fflush(stdout);
  }
  ad::stop_engine();
  return 0;
}
