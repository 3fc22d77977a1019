// The judgement of a contract for the call grading and the simulation: the
// pair's best fit, combined points and suit totals against what the
// contract's level needs.
#include "bidding/contract_judgement.h"

namespace {

// The pair's cards in a suit as the fit comparison counts them: a length
// partner showed that is open upwards counts 5 more, an unshown one 5 less;
// a fit of more than 70 cards in the call's own strain counts double above 70.
int fit_count(const player_know* own, const player_know* partner, int suit, int strain) {
  const suit_know& p = partner->suits[suit];
  int len = own->suits[suit].exp_len + p.exp_len;
  if (p.min_len <= 0)
    len -= 5;
  else if (p.max_len >= 130)
    len += 5;
  if (suit == strain && len > 70) len += len - 70;
  return len;
}

}  // namespace

bool judge_poor_contract(const player_know* own, const player_know* partner, int call, bool first_use,
                         int s_value) {
  int level = call / 16, strain = call % 16;
  if (level < 1 || level > 7 || strain > 4) return false;
  int len[4], tp[4];
  int w = 3;
  for (int s = 3; s >= 0; s--) {
    len[s] = own->suits[s].exp_len + partner->suits[s].exp_len;
    tp[s] = own->suits[s].total_points + partner->suits[s].total_points;
    if (tp[s] + len[s] > tp[w] + len[w]) w = s;
  }
  int g = own->dyn_points + partner->dyn_points;
  // From the three level the pair needs 20 more: the same step for the
  // notrump test below and for the points test of a suit that is not the
  // best fit (the one term the rules leave open there, read as this step).
  int step = level >= 3 ? 20 : 0;
  if (strain == 4) {
    if (first_use) {
      if (len[2] < 45 || len[3] < 45 || len[2] >= 80 || len[3] >= 80 || len[1] < 45 || len[0] < 45) return true;
      int nt_points = own->nt_sum + partner->nt_sum;
      if ((len[1] >= 80 || len[0] >= 80) && level >= 2 && nt_points < level * 30 + 140) return true;
    }
    bool enough = g <= level * 30 + 200 + step;
    bool no_suit = len[w] < 80 || g + 60 >= tp[w] - (w >= 2 ? 20 : 0);
    return !(enough && no_suit);
  }
  int h = 175 + (level >= 4 ? 20 : 0) + (level >= 6 ? 20 : 0) + level * 25;
  bool go_higher = h + 25 < tp[strain];
  if (strain != w && (w < strain || len[strain] < 80)) {
    int pa_len = partner->suits[strain].exp_len;
    if (len[strain] <= 65 && (g >= level * 30 + step + 110 || (pa_len >= 11 && pa_len <= 49 && len[strain] <= 60)))
      return true;
    return fit_count(own, partner, w, strain) > fit_count(own, partner, strain, strain);
  }
  return go_higher && !(s_value & 4);
}
