// Per-trick analysis of one deal: a result per candidate card of the player on turn.
#pragma once
#include "search/search_types.h"

// 0: every candidate has its slot; 1: deal rejected; 2: analysis abandoned
// (the caller falls back to a legal card).
int analyse_trick_p_q(const search_deal* deal);
void calc_local_tricks(int player, int card, int winner, search_result* r);
