// Per-trick analysis beside the double-dummy solver on the same positions.
// Counters: agree = share of candidate cards whose trick count equals the
// solver's, err = mean absolute difference in tricks. For full deals at
// trick 0 with the simulation at a given level: deal_eq = share of analyses
// whose best card's tricks equal the solver's best, deal_err = their mean
// absolute difference (over kFullDeals deals).
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <vector>
#include "core/pools.h"
#include "search/pq/simul.h"
#include "search/search.h"
#include "tests/search/search_fixture.h"

namespace {

const int kDeals = 24;
const int kFullDeals = 96;   // full deals compared with the solver

using position = search_position;

std::vector<position> positions_at(int trick, int deals = kDeals) { return random_positions(trick, deals); }

// The tables are set up once per series, as the play driver does per analysis.
void start_series() {
  setup_search(NOTRUMP, SOUTH);
  set_trick_rm_alpha(6, 0);
  set_first_choices(2);
}

void analyse(const position& p) {
  prepare_analysis(p.layout, p.trump, p.declarer, p.leader, nullptr, 0);
  search_deal d = deal_from_layout(p.layout);
  analyse_trick_p_q(&d);
}

void agreement(benchmark::State& state, const std::vector<position>& v) {
  int equal = 0, total = 0;
  long err = 0;
  start_series();
  for (const position& p : v) {
    analyse(p);
    dd_scores dd = solve_position(p.layout, p.trump, p.leader, nullptr, 0);
    const possible_cards* pc = get_possible_cards();
    const deal_result_row* row = get_deal_result_row(0);
    for (int i = 0; i < 13; i++) {
      int c = pc->entry[i].card;
      if (c == 255 || dd.score[c] < 0) continue;
      const search_result& r = row->slot[i].result;
      int mine = side_of(p.leader) ? r.sum_ew : r.sum_ns;
      equal += mine == dd.score[c];
      err += std::abs(mine - dd.score[c]);
      total++;
    }
  }
  state.counters["agree"] = total ? (double)equal / total : 0;
  state.counters["err"] = total ? (double)err / total : 0;
}

// Each timed analysis starts on fresh tables, as the play driver sets them up
// for a new position: the time is what the user waits for.
void BM_AnalyseTrick(benchmark::State& state) {
  set_memory_model(2, 'T');
  std::vector<position> v = positions_at((int)state.range(0));
  size_t i = 0;
  for (auto _ : state) {
    start_series();
    analyse(v[i++ % v.size()]);
    benchmark::DoNotOptimize(get_deal_result_row(0)->slot[0].result.sum_ns);
  }
  agreement(state, v);
}

// Tricks the analysis gives the side on turn with its best card.
int best_tricks(const position& p) {
  const possible_cards* pc = get_possible_cards();
  const deal_result_row* row = get_deal_result_row(0);
  int best = -1;
  for (int i = 0; i < 13; i++) {
    if (pc->entry[i].card == 255) continue;
    const search_result& r = row->slot[i].result;
    int mine = side_of(p.leader) ? r.sum_ew : r.sum_ns;
    if (mine > best) best = mine;
  }
  return best;
}

void BM_FullDealSimulation(benchmark::State& state) {
  set_memory_model(2, 'T');
  std::vector<position> v = positions_at(0);
  int level = (int)state.range(0);
  size_t i = 0;
  uint64_t runs = simul_runs();
  for (auto _ : state) {
    start_series();
    set_simul_budget(level, 0, 0);
    analyse(v[i++ % v.size()]);
    benchmark::DoNotOptimize(get_deal_result_row(0)->slot[0].result.sum_ns);
  }
  state.counters["simuls"] = (double)(simul_runs() - runs) / (double)i;
  // The solver's best tricks of the full deals, once for all levels.
  static std::vector<position> w = positions_at(0, kFullDeals);
  static std::vector<int> solved;
  if (solved.empty())
    for (const position& p : w) solved.push_back(solve_position(p.layout, p.trump, p.leader, nullptr, 0).best);
  int equal = 0;
  long err = 0;
  for (size_t k = 0; k < w.size(); k++) {
    start_series();
    set_simul_budget(level, 0, 0);
    analyse(w[k]);
    int mine = best_tricks(w[k]);
    equal += mine == solved[k];
    err += std::abs(mine - solved[k]);
  }
  state.counters["deal_eq"] = (double)equal / (double)w.size();
  state.counters["deal_err"] = (double)err / (double)w.size();
}

void BM_SolveBoard(benchmark::State& state) {
  std::vector<position> v = positions_at((int)state.range(0));
  size_t i = 0;
  for (auto _ : state) {
    const position& p = v[i++ % v.size()];
    dd_scores dd = solve_position(p.layout, p.trump, p.leader, nullptr, 0);
    benchmark::DoNotOptimize(dd.best);
  }
}

}  // namespace

BENCHMARK(BM_AnalyseTrick)->Arg(0)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullDealSimulation)->Arg(0)->Arg(4)->Arg(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveBoard)->Arg(0)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
