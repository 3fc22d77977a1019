// Sure-trick estimates of a position beyond the exact horizon.
#pragma once
#include "search/search_types.h"

void trump_tricks(int leader, int n, trick_pair* out);
int via_tt(int leader, int n, int dcl_so_far, trick_pair* out);
int old_dcl_tops(int exact, int tricks_to_play, int dcl_tricks);
