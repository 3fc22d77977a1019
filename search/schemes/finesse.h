// Finesse check of one suit for a side.
#pragma once
#include "search/base/suit_state.h"

// True when x and y can take a finesse; seat, positions and kind as found
// (the caller presets seat 255, positions 15).
bool check_finesse(int x, int y, const suit_state* s, const lohi_block* l, int* seat, int* pos_x,
                   int* pos_y, int* kind);
