// The sure tricks of p_q's estimate beyond the exact horizon (via_tt) against
// the solver on random endings: the endings in which either side gets more
// sure tricks than the solver allows it with the given leader on lead.
// Arguments: the fewest and most cards a hand (default 4 and 8, taken in
// turn), the number of seeds of 6,000 endings each (default 5) and "list"
// to print those endings in the form the tests' fixtures take, or "shrink"
// to print each of them cut down to its smallest form that still shows the
// fault (one card off every hand at a time).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>
#include "tests/search/search_fixture.h"

namespace {

bool over_solver(const card_layout& l, int trump, int leader, const dd_scores& dd) {
  trick_pair out = sure_tricks_of(l, trump, leader);
  int side = side_of(leader);
  return tp_get(out, side) > dd.best || tp_get(out, 1 - side) > l.cards_per_hand - dd.best;
}

card_layout shrink(card_layout l, int trump, int leader) {
  for (bool shrunk = true; shrunk && l.cards_per_hand > 1;) {
    shrunk = false;
    std::vector<int> h[4];
    for (int k = 0; k < 52; k++)
      if (l.holder[k] < 4) h[l.holder[k]].push_back(k);
    for (size_t i = 0; !shrunk && i < h[0].size() * h[1].size() * h[2].size() * h[3].size(); i++) {
      card_layout m = l;
      size_t rest = i;
      for (int seat = 0; seat < 4; seat++) {
        m.holder[h[seat][rest % h[seat].size()]] = 255;
        rest /= h[seat].size();
      }
      m.cards_per_hand--;
      if (over_solver(m, trump, leader, solve_position(m, trump, leader, nullptr, 0))) {
        l = m;
        shrunk = true;
      }
    }
  }
  return l;
}

}  // namespace

int main(int argc, char** argv) {
  int lo = argc > 1 ? atoi(argv[1]) : 4;
  int hi = argc > 2 ? atoi(argv[2]) : 8;
  int seeds = argc > 3 ? atoi(argv[3]) : 5;
  bool small = argc > 4 && strcmp(argv[4], "shrink") == 0;
  bool list = small || (argc > 4 && strcmp(argv[4], "list") == 0);
  if (lo < 1 || hi > 13 || lo > hi || seeds < 1) {
    fprintf(stderr, "usage: bench_sure_tricks [fewest 1-13] [most 1-13] [seeds] [list | shrink]\n");
    return 2;
  }
  int endings = 0, leader_over = 0, other_over = 0, over = 0;
  for (int seed = 1; seed <= seeds; seed++) {
    std::mt19937 rng(seed);
    for (int iter = 0; iter < 6000; iter++) {
      int n = lo + iter % (hi - lo + 1);
      card_layout l = random_layout(rng, n);
      int trump = (int)(rng() % 5), leader = (int)(rng() % 4);
      dd_scores dd = solve_position(l, trump, leader, nullptr, 0);
      trick_pair out = sure_tricks_of(l, trump, leader);
      endings++;
      int side = side_of(leader);
      int mine = tp_get(out, side), theirs = tp_get(out, 1 - side);
      bool a = mine > dd.best, b = theirs > n - dd.best;
      if (!a && !b) continue;
      over++;
      leader_over += a;
      other_over += b;
      if (list) {
        if (small) {
          l = shrink(l, trump, leader);
          dd = solve_position(l, trump, leader, nullptr, 0);
          out = sure_tricks_of(l, trump, leader);
        }
        print_layout(l);
        printf("trump %d, leader %d: leader's side %d, the solver %d; other side %d, the solver %d\n", trump, leader,
               tp_get(out, side), dd.best, tp_get(out, 1 - side), l.cards_per_hand - dd.best);
      }
    }
  }
  printf("endings of %d to %d cards %d: sure tricks above the solver's in %d (leader's side %d, other side %d)\n", lo,
         hi, endings, over, leader_over, other_over);
  return 0;
}
