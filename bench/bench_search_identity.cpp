// Result identity of the card search: a fixed set of analyses whose every
// result goes into a checksum, so that a change meant only to make the
// search faster can be shown to leave all results as they were. Random
// positions at tricks 0, 4 and 8 go through the p_q search at its default
// and strongest simulation level and through algorithm r over hidden and
// open hands; per engine level and trick one line gives the checksum of the
// candidate lists and result rows (counts, winners, scores, tree nodes,
// copy marks), the total search work and the time. The closing line is the
// checksum of all lines. Arguments: positions per trick (default 30), the
// memory model (default 4, the program's; it sizes the search's tables).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "core/pools.h"
#include "bench/fresh_analysis.h"
#include "bench/result_checksum.h"

namespace {

using checksum = result_checksum;

void add_results(checksum& c) {
  const possible_cards* pc = get_possible_cards();
  const deal_result_row* row = get_deal_result_row(0);
  c.add(pc->count);
  for (int i = 0; i < 13; i++) {
    const possible_card_entry& e = pc->entry[i];
    c.add(e.card);
    if (e.card == 255) continue;
    c.add(e.equal_mark);
    c.add(e.tree_wish);
    for (int s = 0; s < 4; s++) c.add(e.winner_count[s]);
    c.add(e.low_count);
    c.add(e.average);
    c.add(row->slot[i].result);
    c.add(row->slot[i].copy_mark);
  }
  c.add(row->weight);
  c.add(row->analysed);
  c.add((int64_t)row->work_count);
}

}  // namespace

int main(int argc, char** argv) {
  int count = argc > 1 ? atoi(argv[1]) : 30;
  set_memory_model(argc > 2 ? atoi(argv[2]) : 4, 'T');
  checksum all;
  double total_ms = 0;
  for (int trick : {0, 4, 8}) {
    std::vector<search_position> v = random_positions(trick, count);
    for (const engine_level& e : kLevels) {
      checksum c;
      double work = 0;
      auto t0 = std::chrono::steady_clock::now();
      for (const search_position& p : v) {
        analyse(p, e);
        add_results(c);
        work += (double)get_deal_result_row(0)->work_count;
      }
      double ms = 1000 * std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      total_ms += ms;
      all.add((int64_t)c.h);
      printf("%-14s trick %d  checksum %016llx  work %12.0f  ms %9.1f\n", e.name, trick, (unsigned long long)c.h,
             work, ms);
      fflush(stdout);
    }
  }
  printf("all            checksum %016llx  ms %9.1f\n", (unsigned long long)all.h, total_ms);
  return 0;
}
