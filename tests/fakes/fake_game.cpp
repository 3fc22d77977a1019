// Stand-in for the game where the configuration files set its game mode and
// the first-run state (tests that do not link the game).
#include "core/game/game_driver.h"
#include "core/game/startup.h"
#include "core/game_state.h"

namespace {
int first_run_state;
}  // namespace

void enter_game_mode(int mode) { set_game_mode(mode); }
int get_first_run_state() { return first_run_state; }
void set_first_run_state(int state) { first_run_state = state; }
