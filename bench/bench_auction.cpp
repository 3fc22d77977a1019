// Saving and restoring the auction record, as the call simulation does around
// every simulated deal: pairs of save_auction and restore_auction per second
// on a long auction whose every call carries an explanation (argument: the
// number of calls).
#include <benchmark/benchmark.h>
#include <string>
#include "core/auction.h"
#include "core/game_state.h"

namespace {

// Bids rising a step every third call, each followed by a double and a
// redouble; every call explained.
void build_auction(int calls) {
  reset_game_state();
  reset_auction_state();
  set_dealer_seat(NORTH);
  reset_auction();
  std::string text(200, 'x');
  for (int n = 0, step = 0; n < calls; step++) {
    int bid = make_call(1 + (step + 1) / 5, (step + 1) % 5);
    const int round[3] = {bid, CALL_DOUBLE, CALL_REDOUBLE};
    for (int k = 0; k < 3 && n < calls; k++, n++) {
      add_call(call_level(round[k]), call_strain(round[k]), 0);
      text[0] = (char)('A' + n % 26);
      set_call_explanation(text.c_str(), nullptr, 0);
    }
  }
}

void BM_SaveRestoreAuction(benchmark::State& state) {
  build_auction((int)state.range(0));
  for (auto _ : state) {
    save_auction();
    restore_auction();
    benchmark::DoNotOptimize(get_last_call_index());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveRestoreAuction)->Arg(12)->Arg(40);

}  // namespace

BENCHMARK_MAIN();
