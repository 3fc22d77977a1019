// Trick plan of a suit: round by round the tricks and ruffs of each seat when
// a side plays the suit against the current trump suit.
#pragma once
#include <cstdint>
#include "core/types.h"

enum PlanCounter { PC_T = 0, PC_N = 1, PC_L = 2, PC_P = 3, PC_R = 4, PC_S = 5 };

struct plan_row {
  byte c[4][6];        // per seat: t, n, l, p, r, s
  int8_t plus, minus, s, n;
  uint16_t b;          // 255 = none
};
struct trick_plan {
  plan_row row[4];
};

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
