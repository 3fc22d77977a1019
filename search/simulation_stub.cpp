// Stand-in for the rule-driven simulation of the remaining play: the tricks
// the estimate left open are shared, the side on lead taking the odd one.
#include "search/search_control.h"

bool simulate_remaining_play(int leader, int n, trick_pair so_far, trick_pair* out, int node) {
  (void)so_far;
  (void)node;
  int s = side_of(leader);
  int mine = tp_get(*out, s), theirs = tp_get(*out, 1 - s);
  if (mine < 0) mine = 0;
  if (theirs < 0) theirs = 0;
  int open = n - mine - theirs;
  if (open < 0) open = 0;
  tp_set(*out, s, mine + (open + 1) / 2);
  tp_set(*out, 1 - s, n - mine - (open + 1) / 2);
  out->marks = 0;
  return true;
}
