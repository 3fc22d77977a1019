// Exact search of the last tricks, card by card.
#pragma once
#include "search/base/search_types.h"

void do_init_alpha(int tricks_left);
// Forgets the bounds kept between exact searches (each analysis starts afresh).
void clear_alpha_cache();
trick_pair alpha_search(int leader, int n, trick_pair so_far, int node);
