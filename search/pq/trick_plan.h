// Trick plans of the suits (the records are in search/search.h).
#pragma once
#include <cstdint>
#include "core/types.h"
#include "search/search.h"

void plan_suit_tricks(trick_plan* out, int count, int side, int mode, int suit, int trump);
// The plan read from the side's weight records (eval_tm) of the suit.
void plan_suit_tricks_by_weights(trick_plan* out, int count, int side, int to_move, int suit, int trump,
                                 const byte request[10]);
void clear_lohi_cache();
void alloc_lohi_cache();
void log_trick_plan(int channel, int strain, const trick_plan* p, char mark);
void log_trick_plan_row(int channel, const plan_row* r);
// Plans computed (not taken from the cache) since the start (tests).
uint64_t plan_computations();
