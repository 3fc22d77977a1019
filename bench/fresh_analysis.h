// A fresh analysis of one position by either search at one of the benches'
// engine levels: fresh tables each time, as the play driver sets them up for
// a new position.
#pragma once
#include "search/pq/search_control.h"
#include "search/pq/simul_rules.h"
#include "search/pq/trick_analysis.h"
#include "search/r/algo_r.h"
#include "search/search_inputs.h"
#include "tests/search/search_fixture.h"

struct engine_level {
  const char* name;
  bool algo_r;
  int level, open;   // simulation level (p_q) or budget level and open hands (algorithm r)
};

// Default: the levels the search starts with (p_q simulation level 0,
// algorithm r level 6 over hidden hands); strongest: the largest budgets the
// benchmarks run (simulation level 9, algorithm r level 6 over open hands).
const engine_level kLevels[] = {
    {"p_q default", false, 0, 0},
    {"p_q strongest", false, 9, 0},
    {"r default", true, 6, 0},
    {"r strongest", true, 6, 1},
};

inline void analyse(const search_position& p, const engine_level& e) {
  setup_search(NOTRUMP, SOUTH);
  // The simulation weighs its actions with the play parameters; the search's
  // test stand-in answers 0 for each, so the benches read the defaults the
  // program plays with.
  set_simul_param_reader(simul_param_default);
  set_trick_rm_alpha(6, 0);
  set_first_choices(2);
  reset_r_state();
  set_r_run_phase(1);
  prepare_analysis(p.layout, p.trump, p.declarer, p.leader, nullptr, 0);
  get_trick_view()->sees_all_hands = 1;
  search_deal d = deal_from_layout(p.layout);
  if (e.algo_r) {
    set_r_budget(e.level, 13 - p.layout.cards_per_hand, e.open);
    analyse_trick_r(&d);
  } else {
    set_simul_budget(e.level, 13 - p.layout.cards_per_hand, 0);
    analyse_trick_p_q(&d);
  }
}
