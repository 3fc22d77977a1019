// Search limits of one analysis from the side's play strength, and the
// declarer's score by tricks.
#include <cstring>

#include "core/auction.h"
#include "core/types.h"
#include "play/strength.h"
#include "play/think_ceiling.h"
#include "search/search.h"

namespace {
// Each thread analyses with scores of its own (worker threads score
// simulated deals).
thread_local int32_t score_by_tricks[14];
}

void set_analysis_budget(int side, int trick, int change, int deep, int sees_all_hands) {
  set_contract_analysis_budget(side, get_contract_level(), get_contract_strain(), trick, change, deep,
                               sees_all_hands);
}

void set_contract_analysis_budget(int side, int level, int strain, int trick, int change, int deep,
                                  int sees_all_hands) {
  int c = get_play_strength(side, 'C')->c;
  bool game = level >= 4 || (level == 3 && strain == NOTRUMP);
  int l = change + 2 * c - 2;
  if (l < 2) l = 2;
  int x = l;
  if (game) x += l >= 9 ? 2 : 1;
  if (level >= 6) x += x >= 13 ? 2 : 1;
  set_r_budget(x, trick, sees_all_hands);
  if (sees_all_hands) l += 4;
  if (level > 5) l += 2;
  set_first_choices((l - 4) / 4 + (level > 5 ? 1 : 0));
  if (trick >= 2) {
    l += trick - 1;
    if (!sees_all_hands) {
      if (c < 3) l -= 1;
      if (c == 1 && trick > 2) l -= 1;
    }
  }
  int a = 3;
  if (l >= 20) a = 3 + (game || l > 29 ? 1 : 0) + (l > 29 && deep ? 1 : 0);
  a += sees_all_hands ? 1 : 0;
  if (a > 6) a = 6;
  // Under a think budget the exact horizon is one trick shorter where it
  // would take all the tricks after the one in play: run from every line of
  // that trick with its selection tree, the exact search can cost most of
  // the card's budget on one deal, and the card would rest on a deal or two
  // (or on none). Without a budget the limits stay the strength's.
  if (get_think_budget().card_ms > 0 && !sees_all_hands && 12 - trick == a && a > 3) a--;
  set_trick_rm_alpha(a, l > 19);
  set_simul_budget(l, trick, sees_all_hands);
}

void set_tricks_scores(const int32_t scores[14]) { memcpy(score_by_tricks, scores, sizeof score_by_tricks); }

int get_tricks_score(int k) { return score_of_tricks(score_by_tricks, k); }
