// The simulation of the remaining play: its budget, its actions, and the
// play-parameter rules that weigh and rank the actions.
#pragma once
#include <cstdint>
#include "core/types.h"
#include "search/search.h"

enum SimulActionKind { SA_NON = 0, SA_DIR = 1, SA_SDI = 2, SA_IND = 3, SA_SID = 4, SA_FIL = 5 };
const int kSimulActions = 16;
const int kSimulRules = 12;
const int kSimulEmpty = 20;   // empty place of a ranked list

struct simul_action {
  byte cards[4];      // by seat, 255 = the seat still chooses
  byte marks[4];
  byte leader, winner, count;
  byte win_side, n_pair[2], p_pair[2];   // from the scenario trick (traces)
  byte owns1, owns2;      // 1: the action holds a reference to suit_after / trump_after
  byte whole;             // 1: suit_after / trump_after are the states after the stored trick
  uint16_t suit_after, trump_after;
  int32_t kind;
  int32_t value;
  int32_t score;
};

struct simul_rule {
  int16_t id;
  int16_t weight;
};
struct simul_rule_list {
  int32_t count;
  simul_rule rules[kSimulRules];
};

struct simul_control {
  uint32_t budget, budget2;
  int32_t depth, curr, level, add_lead, m_top;
  int32_t poss[4];
  int32_t wtop, mbot;
};

int get_simul_level();
const simul_control* get_simul_control();
simul_control* edit_simul_control();
// The simulation's limits of another session into the bound one's.
void copy_simul_control_from(const search_session& from);
// Whether two sessions hold the same limits of the simulation.
bool same_simul_control(const search_session& a, const search_session& b);

// Actions and rule lists of the simulation under way.
void clear_simul_actions();
simul_action* get_simul_action(int index);
const simul_rule_list* get_simul_rules(int index);
const char* simul_action_kind_name(int kind);

// Play parameters 1..36 (notrump/suit pairs are two ids) as the reader
// gives them.
int simul_param(int id);

// Weights are kept within 16 bits (saturating) and summed in 32 bits.
bool add_simul_rule(int action, int id, int32_t weight);
int32_t sum_simul_rules(const simul_rule_list* list);
void log_simul_rules(int channel, const simul_rule_list* list);

// Leader-mark rules: mark 3 LD3, 4 LD1, 5 LD4, 6 LD2 for actions led by the
// seat on lead (first id of a pair in notrump, second in a suit contract).
void add_leader_mark_rules(int seat_on_lead, int trump);

// All rule groups for the actions of the seat on lead, from the estimate
// left by via_tt and the suit states on the stacks.
void eval_simul_rules(int seat_on_lead);

// Main-action indexes, best (lowest score) first; 4 places with first_only,
// else 8; empty places hold 20.
void rank_simul_actions(int* out, int first_only);

// The actions to play: a used alternative takes the place behind its main
// action (the higher value first); at most 4. Answers the count; 0 means no
// action, and the caller keeps its estimate.
int expand_simul_actions(const int* ranked, int* out);
