// Algorithm r beside the p_q search on the same positions, both against the
// double-dummy solver. Counters: agree = share of candidate cards whose trick
// count equals the solver's, err = mean absolute difference in tricks, work =
// mean search work per analysis, ms = mean time per analysis. Each timed
// analysis starts on fresh tables, as the play driver sets them up for a new
// position; the agreement figures come from one series over the positions.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <vector>
#include "core/pools.h"
#include "search/search.h"
#include "tests/search/search_fixture.h"

namespace {

const int kDeals = 24;

struct position : search_position {
  dd_scores dd;
};

std::vector<position> positions_at(int trick) {
  std::vector<position> v;
  for (const search_position& s : random_positions(trick, kDeals)) {
    position p;
    static_cast<search_position&>(p) = s;
    p.dd = solve_position(p.layout, p.trump, p.leader, nullptr, 0);
    v.push_back(p);
  }
  return v;
}

void start_series() {
  setup_search(NOTRUMP, SOUTH);
  set_trick_rm_alpha(6, 0);
  set_first_choices(2);
  reset_r_state();
  set_r_run_phase(1);   // a single pass, as the play driver runs it
}

int g_level = 6, g_open = 1;

void analyse(const position& p, bool algo_r) {
  prepare_analysis(p.layout, p.trump, p.declarer, p.leader, nullptr, 0);
  get_trick_view()->sees_all_hands = 1;
  search_deal d = deal_from_layout(p.layout);
  if (algo_r) {
    set_r_budget(g_level, 13 - p.layout.cards_per_hand, g_open);
    analyse_trick_r(&d);
  } else {
    analyse_trick_p_q(&d);
  }
}

void agreement(benchmark::State& state, const std::vector<position>& v, bool algo_r) {
  int equal = 0, total = 0;
  long err = 0;
  double work = 0;
  start_series();
  for (const position& p : v) {
    analyse(p, algo_r);
    work += (double)get_deal_result_row(0)->work_count;
    const possible_cards* pc = get_possible_cards();
    const deal_result_row* row = get_deal_result_row(0);
    for (int i = 0; i < 13; i++) {
      int c = pc->entry[i].card;
      if (c == 255 || p.dd.score[c] < 0) continue;
      const search_result& r = row->slot[i].result;
      int mine = side_of(p.leader) ? r.sum_ew : r.sum_ns;
      equal += mine == p.dd.score[c];
      err += std::abs(mine - p.dd.score[c]);
      total++;
    }
  }
  state.counters["agree"] = total ? (double)equal / total : 0;
  state.counters["err"] = total ? (double)err / total : 0;
  state.counters["work"] = v.empty() ? 0 : work / (double)v.size();
}

void run(benchmark::State& state, bool algo_r) {
  set_memory_model(2, 'T');
  std::vector<position> v = positions_at((int)state.range(0));
  size_t i = 0;
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    start_series();
    analyse(v[i++ % v.size()], algo_r);
    benchmark::DoNotOptimize(get_deal_result_row(0)->slot[0].result.sum_ns);
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  state.counters["ms"] = i ? 1000 * seconds / (double)i : 0;
  agreement(state, v, algo_r);
}

// Arguments: trick, budget level, open hands.
void BM_AlgoR(benchmark::State& state) {
  g_level = (int)state.range(1);
  g_open = (int)state.range(2);
  run(state, true);
}
void BM_PQ(benchmark::State& state) { run(state, false); }

}  // namespace

BENCHMARK(BM_AlgoR)
    ->Args({0, 3, 0})
    ->Args({0, 6, 0})
    ->Args({0, 6, 1})
    ->Args({4, 3, 0})
    ->Args({4, 6, 1})
    ->Args({8, 6, 1})
    ->Args({9, 6, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PQ)->Arg(0)->Arg(4)->Arg(8)->Arg(9)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
