// Stand-in for the game-log parts of a prepared deal: one hand, the
// play-start position.
#include "files/game_log.h"
#include "tests/fakes/fake_journal.h"

void log_hand(int seat) { fake_note("log_hand %d", seat); }
void log_play_start() { fake_note("log_play_start"); }
