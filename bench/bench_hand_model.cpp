// The hand model as a simulated deal costs it: one seat's full recalculation
// (both blocks calculated from the card probabilities, then the seat's
// update) from a mid-auction knowledge state, in calls per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "bidding/bid_services.h"
#include "bidding/hand_model.h"
#include "bidding/know_blocks.h"
#include "bidding/know_updates.h"
#include "core/card_table.h"
#include "core/game_state.h"

namespace {

// A random deal, the new-deal knowledge of every seat and four calls' worth
// of statements (points and a long suit of each bidder) from every viewpoint.
void mid_auction_state() {
  alloc_know_blocks();
  std::mt19937 rng(11);
  int cards[52];
  for (int i = 0; i < 52; i++) cards[i] = i;
  std::shuffle(cards, cards + 52, rng);
  init_card_state();
  for (int i = 0; i < 52; i++) put_card_in_hand(i / 13, cards[i], false);
  for (int v = 0; v < 4; v++) fill_adv_know(v);
  for (int v = 0; v < 4; v++) {
    for (int bidder = 0; bidder < 4; bidder++) {
      aktiv_adv_know(v);
      set_know_points(bidder, 90 + 20 * bidder, true, false);
      raise_know_min_points(bidder, 80 + 20 * bidder, false);
      set_know_length(bidder, bidder, 50, false);
      raise_know_length_min(bidder, bidder, 40, false, false);
      calc_adv_know(bidder);
    }
  }
  aktiv_adv_know(NORTH);
}

void BM_SeatRecalculation(benchmark::State& state) {
  mid_auction_state();
  know_block best, mirr, work_best, work_mirr;
  memcpy(best, get_best_know(NORTH, 0), sizeof best);
  memcpy(mirr, get_mirr_record(NORTH, 0), sizeof mirr);
  for (auto _ : state) {
    memcpy(work_best, best, sizeof best);
    memcpy(work_mirr, mirr, sizeof mirr);
    calc_know_hands(work_best, 1, 255);
    calc_know_hands(work_mirr, 2, 255);
    update_know_hands(work_best, 1, EAST);
    benchmark::DoNotOptimize(work_best[EAST].dyn_points);
  }
  state.SetItemsProcessed(state.iterations());
  free_know_blocks();
}
BENCHMARK(BM_SeatRecalculation);

}  // namespace

BENCHMARK_MAIN();
