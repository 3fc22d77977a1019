// Questions the rules, the estimates and the call grading ask the active
// viewpoint's knowledge. Values in tenths; view 0 best record, 1 the mirror
// record for the viewpoint itself (else best, or mirror when that is sure),
// 2 mirror record. A suit above 3 answers 0.
#pragma once
#include "bidding/know_types.h"

int know_min_len(int player, int suit, int view);
int know_max_len(int player, int suit, int view);
int know_exp_len(int player, int suit, int view);
int know_exp_len_gap(int player, int suit);
int know_min_points(int player, int view);
int know_max_points(int player, int view);
int know_dyn_points(int player, int view, int* flag);
int know_dyn_points_gap(int player);
int know_suit_points(int player, int suit, int view);
int know_suit_points_gap(int player, int suit);
int know_suit_strength(int player, int suit);
int suit_card_values(int player, int suit, bool high);
int know_strain_points(int player, int strain, int view, int* flag);
int know_strain_points_gap(int player, int strain);
int know_strain_min(int player, int strain, int view);
int know_strain_max(int player, int strain, int view);
int own_strain_points(int strain);

// Losers of a partnership suit; the two other cases (without and with
// partner's uncertain ace) go to the record.
struct loser_cases {
  bool uncertain_ace;
  int without_ace;
  int with_ace;
};
int suit_losers(const suit_know* own, const suit_know* partner, loser_cases* out);
