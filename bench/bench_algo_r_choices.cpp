// Choice lists of algorithm r on bench_algo_r's positions: per kind of list
// (lead, follow, void) the mean number of choices, and over the weighed lists
// the mean number of choices before and after the weighting cut. Fewer
// choices per node make the search cheaper.
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "core/pools.h"
#include "search/r/algo_r_choice_ctx.h"
#include "search/search.h"
#include "tests/search/search_fixture.h"

namespace {

const int kDeals = 24;

using position = search_position;

// The same positions as bench_algo_r.
std::vector<position> positions_at(int trick) { return random_positions(trick, kDeals); }

double ratio(uint64_t a, uint64_t b) { return b ? (double)a / (double)b : 0; }

// Arguments: trick, budget level, open hands.
void BM_AlgoRChoices(benchmark::State& state) {
  set_memory_model(2, 'T');
  std::vector<position> v = positions_at((int)state.range(0));
  r_choice_stats* st = get_r_choice_stats();
  for (auto _ : state) {
    memset(st, 0, sizeof(*st));
    for (const position& p : v) {
      // Fresh tables for each position, as the play driver sets them up.
      setup_search(NOTRUMP, SOUTH);
      set_trick_rm_alpha(6, 0);
      set_first_choices(2);
      reset_r_state();
      prepare_analysis(p.layout, p.trump, p.declarer, p.leader, nullptr, 0);
      get_trick_view()->sees_all_hands = 1;
      search_deal d = deal_from_layout(p.layout);
      set_r_budget((int)state.range(1), 13 - p.layout.cards_per_hand, (int)state.range(2));
      analyse_trick_r(&d);
    }
  }
  uint64_t lists = st->lists[0] + st->lists[1] + st->lists[2];
  state.counters["nodes"] = (double)lists;
  state.counters["lead"] = ratio(st->choices[0], st->lists[0]);
  state.counters["follow"] = ratio(st->choices[1], st->lists[1]);
  state.counters["void"] = ratio(st->choices[2], st->lists[2]);
  state.counters["all"] = ratio(st->choices[0] + st->choices[1] + st->choices[2], lists);
  state.counters["weighed"] = ratio(st->weighed_choices, st->weighed);
  state.counters["kept"] = ratio(st->relevant, st->weighed);
}

}  // namespace

BENCHMARK(BM_AlgoRChoices)
    ->Args({4, 3, 0})
    ->Args({4, 6, 1})
    ->Args({8, 6, 1})
    ->Args({9, 6, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
