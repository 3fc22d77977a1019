// Best-card accuracy of both searches against the double-dummy solver on
// fresh analyses of random deals at tricks 0, 4 and 8. For each engine and
// level: eq = share of deals whose best card has the solver's count, card =
// share whose best card is one of the solver's best cards, err = mean error
// of the best card's count, over / under = deals counted above / below the
// solver, all = mean signed error of every candidate's count, chosen = mean
// signed error of the best card's own count (their difference is what
// ranking the candidates by counts that err both ways adds), ms = time per analysis (fresh tables each time, as the play driver
// sets them up for a new position), work = mean search work per analysis
// (a count, the same on any machine and load). The solver's time per deal closes the
// table. Arguments: number of deals (default 200), optional trick (-1 all),
// optional engine ("pq", "r" or "all") and the first deal of the seeded set
// (default 0; e.g. 200 gives a second set of deals beside the first 200).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>
#include "core/pools.h"
#include "bench/fresh_analysis.h"

namespace {

using clock_type = std::chrono::steady_clock;

// Mean signed error of the candidates' counts against the solver's.
double candidates_error(const search_position& p, const dd_scores& dd) {
  const possible_cards* pc = get_possible_cards();
  const deal_result_row* row = get_deal_result_row(0);
  double sum = 0;
  int n = 0;
  for (int i = 0; i < 13; i++) {
    int card = pc->entry[i].card;
    if (card == 255 || dd.score[card] < 0) continue;
    const search_result& r = row->slot[i].result;
    sum += (side_of(p.leader) ? r.sum_ew : r.sum_ns) - dd.score[card];
    n++;
  }
  return n ? sum / n : 0;
}

// The candidate the analysis ranks first (the earlier one on ties) and its count.
int best_card(const search_position& p, int* tricks) {
  const possible_cards* pc = get_possible_cards();
  const deal_result_row* row = get_deal_result_row(0);
  int best = -1, card = 255;
  for (int i = 0; i < 13; i++) {
    if (pc->entry[i].card == 255) continue;
    const search_result& r = row->slot[i].result;
    int mine = side_of(p.leader) ? r.sum_ew : r.sum_ns;
    if (mine > best) { best = mine; card = pc->entry[i].card; }
  }
  *tricks = best;
  return card;
}

}  // namespace

int main(int argc, char** argv) {
  int deals = argc > 1 ? atoi(argv[1]) : 200;
  int only = argc > 2 ? atoi(argv[2]) : -1;
  const char* engine = argc > 3 ? argv[3] : "";
  int first = argc > 4 ? atoi(argv[4]) : 0;
  if (deals <= 0 || first < 0) return 1;
  set_memory_model(2, 'T');
  printf("%-14s %5s %6s %6s %6s %5s %5s %6s %6s %9s %10s\n", "engine", "trick", "eq", "card", "err", "over", "under", "all",
         "chosen", "ms", "work");
  for (int trick : {0, 4, 8}) {
    if (only >= 0 && trick != only) continue;
    std::vector<search_position> v = random_positions(trick, first + deals);
    v.erase(v.begin(), v.begin() + first);
    std::vector<dd_scores> dd;
    auto t0 = clock_type::now();
    for (const search_position& p : v) dd.push_back(solve_position(p.layout, p.trump, p.leader, nullptr, 0));
    double solver_ms = 1000 * std::chrono::duration<double>(clock_type::now() - t0).count() / deals;
    std::vector<engine_level> levels(std::begin(kProgramLevels), std::end(kProgramLevels));
    levels.insert(levels.end(), std::begin(kLevels), std::end(kLevels));
    for (const engine_level& e : levels) {
      bool one_row = *engine && strcmp(engine, "pq") && strcmp(engine, "r") && strcmp(engine, "all");
      if ((!strcmp(engine, "pq") && e.algo_r) || (!strcmp(engine, "r") && !e.algo_r)) continue;
      if (one_row && strcmp(engine, e.name)) continue;
      int equal = 0, card_ok = 0, over = 0, under = 0;
      long err = 0;
      double seconds = 0, work = 0, all = 0, chosen = 0;
      for (size_t k = 0; k < v.size(); k++) {
        auto a = clock_type::now();
        analyse(v[k], e);
        seconds += std::chrono::duration<double>(clock_type::now() - a).count();
        work += (double)get_deal_result_row(0)->work_count;
        int mine;
        int card = best_card(v[k], &mine);
        int solved = dd[k].best;
        equal += mine == solved;
        card_ok += card != 255 && dd[k].score[card] == solved;
        over += mine > solved;
        under += mine < solved;
        err += std::abs(mine - solved);
        all += candidates_error(v[k], dd[k]);
        if (card != 255) chosen += mine - dd[k].score[card];
      }
      double n = (double)v.size();
      printf("%-14s %5d %6.3f %6.3f %6.3f %5d %5d %+6.2f %+6.2f %9.3f %10.0f\n", e.name, trick, equal / n, card_ok / n,
             (double)err / n, over, under, all / n, chosen / n, 1000 * seconds / n, work / n);
      fflush(stdout);
    }
    printf("%-14s %5d %6s %6s %6s %5s %5s %6s %6s %9.3f\n", "solver", trick, "", "", "", "", "", "", "", solver_ms);
  }
  return 0;
}
