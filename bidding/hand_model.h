// The hand model: turns the card probabilities and the stated values of one
// knowledge block into consistent lengths, points, controls and counts of the
// four hands (13 cards per suit and hand, 40 points, 4 aces, 4 kings).
// Integer arithmetic on the records in place; no allocation.
#pragma once
#include "bidding/know_types.h"

// Kind 1 best block, 2 mirror block, 4 one seat made exact (255: the whole
// table balanced only).
void calc_know_hands(player_know* block, int kind, int seat);
// After a change of the seat's knowledge: kind 1 best, 2 mirror, 3 after the lead.
void update_know_hands(player_know* block, int kind, int seat);

// Total points correction of a strain (0..4) for a player, in hundredths.
int strain_adjustment(int strain, const player_know* block, int player);
// The deviation sum of the last calculation (tests).
int get_model_deviation();
