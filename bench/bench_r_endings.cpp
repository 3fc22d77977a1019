// Algorithm r against the double-dummy solver on random endings of k cards a
// hand, all hands seen, at budget level 6 over open hands (as the endings
// tests run it): the endings in which the count of some candidate differs
// from the solver's, apart for the endings whose search cut a choice list
// and those where every list was complete (there only an estimate taken as
// sure can differ). Arguments: cards a hand (default 5), the number of
// seeds of 3,000 endings each (default 8) and "list" to print the endings
// that differ with complete lists, in the form the tests' fixtures take.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include "search/r/algo_r.h"
#include "search/search.h"
#include "tests/search/search_fixture.h"

int main(int argc, char** argv) {
  int k = argc > 1 ? atoi(argv[1]) : 5;
  int seeds = argc > 2 ? atoi(argv[2]) : 8;
  bool list = argc > 3 && strcmp(argv[3], "list") == 0;
  if (k < 1 || k > 13 || seeds < 1) {
    fprintf(stderr, "usage: bench_r_endings [cards 1-13] [seeds] [list]\n");
    return 2;
  }
  int endings = 0, complete_wrong = 0, cut_wrong = 0, candidates = 0;
  for (int seed = 0; seed < seeds; seed++) {
    std::mt19937 rng(1000 + seed);
    for (int iter = 0; iter < 3000; iter++) {
      card_layout l = random_layout(rng, k);
      int trump = (int)(rng() % 5), leader = (int)(rng() % 4), declarer = (int)(rng() % 4);
      int played[3], pc = (int)(rng() % 4);
      play_random_cards(rng, l, leader, pc, played);
      int player = (leader + pc) & 3;
      dd_scores dd = solve_position(l, trump, leader, played, pc);
      uint64_t before = get_r_incomplete_lists();
      analyse_open_ending_r(l, trump, declarer, leader, played, pc);
      bool cut = get_r_incomplete_lists() != before;
      const possible_cards* cands = get_possible_cards();
      const deal_result_row* row = get_deal_result_row(0);
      int wrong = -1;
      for (int i = 0; i < 13; i++) {
        int c = cands->entry[i].card;
        if (c == 255) continue;
        const search_result& r = row->slot[i].result;
        candidates++;
        if ((side_of(player) ? r.sum_ew : r.sum_ns) != dd.score[c] && wrong < 0) wrong = i;
      }
      endings++;
      if (wrong < 0) continue;
      (cut ? cut_wrong : complete_wrong)++;
      if (list && !cut) {
        const search_result& r = row->slot[wrong].result;
        int c = cands->entry[wrong].card;
        print_layout(l);
        printf("trump %d, declarer %d, leader %d, played", trump, declarer, leader);
        for (int j = 0; j < pc; j++) printf(" %s", card_text(played[j]));
        printf(": %s counts %d, the solver %d\n", card_text(c), side_of(player) ? r.sum_ew : r.sum_ns,
               dd.score[c]);
      }
    }
  }
  printf("%d-card endings %d (candidates %d): differ with complete lists %d, with a cut list %d\n", k, endings,
         candidates, complete_wrong, cut_wrong);
  return 0;
}
