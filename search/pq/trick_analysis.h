// Per-trick analysis of one deal: a result per candidate card of the player on turn.
#pragma once
#include "search/base/search_types.h"
#include "search/base/suit_state.h"
#include "search/search_inputs.h"

// 0: every candidate has its slot; 1: deal rejected; 2: analysis abandoned
// (the caller falls back to a legal card).
int analyse_trick_p_q(const search_deal* deal);
void calc_local_tricks(int player, int card, int winner, search_result* r);
// Log heading of an analysis: the trick so far, the contract, the open
// tricks and the declaring side's tricks, then the four hands.
void log_analysis_heading(const trick_view* tv, const search_deal* deal, int open, int dcl);
// The tricks each side takes locally in one suit, seen from the side with the
// longer holding (the player's side on equal lengths).
void local_tricks_of_suit(const suit_state* s, const lohi_block* l, int player, search_result* r);
