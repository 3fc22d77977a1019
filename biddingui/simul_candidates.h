// The simulation list's content without its window: the candidate calls the
// user collected, the run of the engine's call choice with the bid simulation
// forced on and these calls included, and the line texts of the results.
// Plain C++ over the game core and the bidding engine.
#pragma once
#include "bidding/selection.h"

const int SIM_CANDIDATES_MAX = 39;

struct sim_candidate {
  int call;                       // 255: empty
  int index;                      // -1: empty
  bool has_result;  // false before a run or when the run did not cover the call
  bool chosen;      // the call the run selected
  sim_result result;
};

struct sim_candidate_list {
  int count;
  sim_candidate entries[SIM_CANDIDATES_MAX];
};

void clear_sim_candidates(sim_candidate_list* list);
// False when the call is already listed (or is no call).
bool add_sim_candidate(sim_candidate_list* list, int call);
// Runs the engine's choice for the seat to call with the candidates (the
// first 16) and the requested deals (0: the engine's own number); the log of
// the explanations (channel 4) at amount 1 when explain, else 0. Every
// setting it touches is restored; no call is made.
void run_sim_candidates(sim_candidate_list* list, int deals, bool explain);
// The two parts of a line: "# %02d :  p %+4d" and "i %c%d.%d%sm %d" (two
// blanks before the m part after a negative IMP value, else one).
void format_sim_result(const sim_result& r, char* deals_part, int deals_size, char* imps_part, int imps_size);
