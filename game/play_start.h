// Starting a deal from a prepared play-start position (core/play_start.h).
#pragma once
#include "core/play_start.h"

// Stores the position; with apply the deal starts from it (or is shown to be
// completed when its hands are not complete yet).
void set_play_start(const play_start* position, bool apply);
// Starts the shown deal at the stored play-start position.
void start_from_play_position();
