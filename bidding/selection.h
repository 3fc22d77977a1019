// Bid selection services used by the rule language.
#pragma once
#include <cstdint>

struct decl_node;
void free_decl_list(decl_node* list);
int get_select_log_amount(int channel, int seat);
const char* get_select_indent();

// What the simulation found for one call (points, IMPs in tenths against the
// reference call, matchpoints with 100 = equal, reserved, deals in all, deals
// with a computed difference, deals with the same result).
struct sim_result {
  int16_t p, i, m, reserved, total, calc, same;
};

// Extra calls to be simulated, named by the call grading or the simulation list.
void set_extra_sim_candidates(int deals, int count, const int* calls);
struct extra_sim_entry {
  int16_t call, best;
  sim_result result;
};
const extra_sim_entry* find_sim_result(int call);
const extra_sim_entry* get_best_sim_result();
