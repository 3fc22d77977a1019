// The judgement of a contract for the call grading: the pair's best fit,
// combined points and suit totals against what the contract's level needs.
#include "bidding/contract_judgement.h"

namespace {

// Partner's length in a suit as it counts in the fit comparison: a shown
// length that is open upwards counts 5 more, an unshown one 5 less.
int counted_partner_length(const suit_know& s) {
  if (s.min_len <= 0) return s.exp_len - 5;
  if (s.max_len >= 130) return s.exp_len + 5;
  return s.exp_len;
}

// The fit total of a suit: suit total points and length together, a fit of
// 70 or more in the call's own strain counting double above 70.
int fit_total(const player_know* own, const player_know* partner, int suit, int strain) {
  int len = own->suits[suit].exp_len + counted_partner_length(partner->suits[suit]);
  if (suit == strain && len > 70) len += len - 70;
  return own->suits[suit].total_points + partner->suits[suit].total_points + len;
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
  // best fit (the term written there as J).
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
    return fit_total(own, partner, w, strain) > fit_total(own, partner, strain, strain);
  }
  return go_higher && !(s_value & 4);
}
