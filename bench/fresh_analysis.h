// A fresh analysis of one position by either search at one of the benches'
// engine levels: fresh tables each time, as the play driver sets them up for
// a new position.
#pragma once
#include "play/strength.h"
#include "search/search.h"
#include "tests/search/search_fixture.h"

struct engine_level {
  const char* name;
  bool algo_r;
  int level, open;   // simulation level (p_q) or budget level and open hands (algorithm r)
  bool program;      // limits from the play strength instead, as the play driver sets them
  int deep;          // with `program`: a deep analysis with all hands open
};

// Fixed levels: the levels the search starts with (p_q simulation level 0,
// algorithm r level 6 over hidden hands) and larger fixed budgets
// (simulation level 9, algorithm r level 6 over open hands).
const engine_level kLevels[] = {
    {"p_q level 0", false, 0, 0, false, 0},
    {"p_q level 9", false, 9, 0, false, 0},
    {"r level 6", true, 6, 0, false, 0},
    {"r level 6 open", true, 6, 1, false, 0},
};

// The limits the computer plays with: "default" at the program's default
// play strength, "strongest" at the same strength (its highest) in a deep
// analysis with all hands open, the largest limits a user can give.
const engine_level kProgramLevels[] = {
    {"p_q default", false, 0, 0, true, 0},
    {"p_q strongest", false, 0, 0, true, 1},
    {"r default", true, 0, 0, true, 0},
    {"r strongest", true, 0, 0, true, 1},
};

inline void analyse(const search_position& p, const engine_level& e) {
  setup_search(NOTRUMP, SOUTH);
  // The simulation weighs its actions with the play parameters; the search's
  // test stand-in answers 0 for each, so the benches read the defaults the
  // program plays with.
  set_simul_param_reader(simul_param_default);
  if (!e.program) {
    set_trick_rm_alpha(6, 0);
    set_first_choices(2);
  }
  reset_r_state();
  set_r_run_phase(1);
  prepare_analysis(p.layout, p.trump, p.declarer, p.leader, nullptr, 0);
  // The fixed levels analyse with all hands seen; the program's levels see
  // them only in the strongest setting, as the play driver does.
  get_trick_view()->sees_all_hands = e.program ? e.deep : 1;
  search_deal d = deal_from_layout(p.layout);
  int trick = 13 - p.layout.cards_per_hand;
  if (e.program) set_analysis_budget(side_of(p.leader), trick, 0, e.deep, e.deep);
  if (e.algo_r) {
    if (!e.program) set_r_budget(e.level, trick, e.open);
    analyse_trick_r(&d);
  } else {
    if (!e.program) set_simul_budget(e.level, trick, 0);
    analyse_trick_p_q(&d);
  }
}
