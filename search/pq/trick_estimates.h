// Sure-trick estimates of a position beyond the exact horizon, and the test
// that a deal fits the declaring side's earlier play.
#pragma once
#include "search/base/search_types.h"
#include "search/base/trump_counts.h"
#include "search/pq/trick_plan.h"
#include "search/search.h"

// The tables of the position last estimated.
trick_estimate_table& estimate_table();

void trump_tricks(int leader, int n, trick_pair* out);
int via_tt(int leader, int n, int dcl_so_far, trick_pair* out);
void set_trump_views(int views_only);
void mark_prefer_win(byte* flags, int suit);
// 1 when the deal is rejected; fills the request bytes of the four suits.
int old_dcl_tops(int exact, int tricks_to_play, int dcl_tricks);

// Algorithm r's table of a deal into the same sum.
struct r_estimate_table;
void add_trick_estimates_r(trick_estimate_table* sum, const r_estimate_table* deal);
void log_trick_counts(int channel, int seat, const int16_t* counts);
