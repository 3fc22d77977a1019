// Predicate and function definitions, formal parameters, the argument stack
// and the state trees.
#pragma once
#include <cstdint>

#include "bidding/rule_memory.h"
#include "bidding/rule_tree.h"

// The error text in add_praed_funkt_param spells this number out, so the two have to change
// together.
const int FORMAL_PARAM_MAX = 8;
// Shared by all calls that are active at once, not a limit for one call: eight nested calls with
// eight arguments each fill it.
const int ARG_STACK_SIZE = 64;

int get_rule_call_level();
void set_rule_call_level(int level);
int get_rule_call_strain();
void set_rule_call_strain(int strain);

praed_funkt_def* begin_praed_funkt_def(int id, int level);
void open_param_section();
formvar* add_praed_funkt_param(const var_dekl& decl, int previous_type);
praed_funkt_def* end_praed_funkt_def();
formvar* get_formvar(int id);
void eval_formvar(rule_value* out, const formvar* param);
void eval_funkt_call(rule_value* out, int seat, praed_call* call);
void eval_praed_call(rule_value* out, int seat, praed_call* call);
void exec_praed_defs(int seat, praed_call* call);

void zustand_dekl(int id);
void open_unter_zust();
void close_unter_zust();
void end_zust();
// The given parent is entered in each node of the top chain.
zustand* copy_state_tree(const zustand* node, zustand* parent);
void copy_state_slot(zustand* node, int from, int to);
void set_zust(const folge* path);
// depth is the index into path->path, from 0 to 3, and chain holds the siblings of that level.
void set_unter_zust(zustand* chain, const folge* path, int depth);
void eval_zustandsvergleich(rule_value* out, const zustandsvergleich* detail);

// Tests: back to the start state.
void reset_rule_defs();
