// Bookkeeping around one card decision: the averages per candidate and the
// best one, dropping candidates that no longer matter, whether the deals so
// far set the candidates apart, the search budget half-way and at the end,
// the estimate sums per deal and whether the stored check still describes the
// position.
#pragma once
#include <cstdint>

// Index of the best candidate row, 13 when the table is empty. Deal 0 is
// left out from 9 deals on. Mode: the comparison of is_better_result.
int summarize_candidates(int mode, int deals, bool fresh, bool trace);
void remove_from_analyses(int deals, int* removed, int* remaining);
// True when every candidate still analysed (equal cards apart) got the same
// tricks and score as the others in each of the first `deals` deals: more
// deals would not tell them apart.
bool is_every_deal_alike(int deals);
// True when the first `deals` deals set the candidate with the most tricks
// apart from every other one still analysed (equal cards apart): over the
// same deals its lead in tricks is above zero by more than SET_APART_SPREADS
// spreads of the mean lead, and its score is not the lower on average; a
// candidate with its tricks on every deal does not count (more deals would
// not tell them apart either). Never below SET_APART_DEALS deals.
const int SET_APART_DEALS = 16;
const int SET_APART_SPREADS = 4;
bool is_best_set_apart(int deals);
void budget_middle(int run, int removed, int remaining);
// Deals to add after the last planned one (may switch the deal checks off).
int budget_end(int run, int n, int done, bool* deal_checks);
void estimates_to_percent(int deals, int16_t* sums);
// Null when the stored check describes the seat's present position, else
// "NULL", "P", "T", "CH", "TRT" or "TRL".
const char* check_play_info_state(int seat);
