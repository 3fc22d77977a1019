// Stand-in for the card-play search's limits as the analysis budget sets
// them: each call is noted in the journal.
#include <cstdint>

#include "search/search.h"
#include "tests/fakes/fake_journal.h"

void set_r_budget(int level, int trick, int open) { fake_note("set_r_budget %d %d %d", level, trick, open); }
void set_first_choices(int n) { fake_note("set_first_choices %d", n); }
void set_trick_rm_alpha(int tricks, int q_flag) { fake_note("set_trick_rm_alpha %d %d", tricks, q_flag); }
void set_simul_budget(int level, int trick, int flag) { fake_note("set_simul_budget %d %d %d", level, trick, flag); }
