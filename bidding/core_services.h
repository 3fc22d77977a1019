// Services of the game core and the game log that the rule language uses.
#pragma once
#include "core/auction.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "files/game_log.h"

// Game log: whether deals and rule protocols go to the game log, and whether
// the current deal has been written there already (marks it written).
bool is_game_logging_on();
bool logging_on();
// The deal reset switches logging off again after a quiet start (option q).
bool logging_off();
