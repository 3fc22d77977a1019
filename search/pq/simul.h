// Rule-driven simulation of the remaining play: a few whole tricks per suit,
// weighed by the play-parameter rules, played under a node budget; the
// position after each trick goes back to calc_scen_tricks.
#pragma once
#include <cstdint>
#include "search/base/search_types.h"
#include "search/pq/simul_rules.h"

enum SimulLevelKind { SL_NULL = 0, SL_FRST = 1, SL_NEWS = 2, SL_SAME = 3, SL_DISC = 4 };
enum SimulLevelState { SL_NOT = 0, SL_WILL = 1, SL_SECW = 2, SL_HAVE = 3 };
const int kSimulLevels = 256;

// Entry of the level stack shared by the nested simulations of one analysis;
// a discard level keeps its candidates in action.cards and their costs.
struct simul_level {
  simul_action action;
  int16_t costs[4];
  uint16_t kind;
  int16_t value;
  uint16_t state;
  int16_t first;
  int16_t parent;
  uint32_t work_at;
  uint32_t budget;
};

// Best value for the leader's side (tricks of the n left); pair in: the
// estimate, out: the outcome of the best action. -1 when no action could be
// built: the pair keeps the estimate.
int simul(int leader, int n, trick_pair so_far, trick_pair* pair, int node);

// The ten request bytes of suit s for the simulation's suit evaluation.
void build_simul_request(int suit, int seat_on_lead, int request_kind, byte req[10]);
// Builds the actions of one suit (indexes 4s..4s+3) and sets their kinds.
void build_suit_actions(int suit, int seat_on_lead);

// Level stack (tests and traces).
void reset_simul_levels();
const simul_level* get_simul_level_entry(int index);
uint64_t simul_runs();   // simulations played since the start (tests)
// Place g (1..3) of the group whose kept actions are the top count levels.
bool check_simul_budget(int count, int place);
// Pushes one level per kept action with the qualification rules; answers
// the index of the first.
int push_simul_group(const int* kept, int count);
int pop_simul_group(int count);
void log_simul_stack(const char* title);
void log_simul_level(int index);
const char* simul_level_kind_name(int kind);
const char* simul_level_state_name(int state);
