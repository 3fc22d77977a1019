// Stand-in for the lesson instructions.
#include "core/game/deal_source.h"
#include "tests/fakes/fake_journal.h"

void reset_instruct_position() { fake_note("reset_instruct_position"); }
