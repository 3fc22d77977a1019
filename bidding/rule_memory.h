// Rule variables and states with their 18 memory slots, the slot selection
// and the save, restore and spreading of the rule memory.
#pragma once
#include <cstdint>

#include "bidding/rule_tree.h"

const int RULE_SLOTS = 18;
// Table sizes for rule variables and states unless the configuration sets others.
const int RULE_VARS_DEFAULT = 330;
const int RULE_STATES_DEFAULT = 40;

struct zustand {
  int16_t id;
  int16_t slots[RULE_SLOTS];
  zustand* parent;
  zustand* child;
  zustand* next;
};

// A variable declaration as the parser hands it over.
struct var_dekl {
  int16_t id;
  char kind;          // 'm', 'w', 'a', 'p', 'f'
  uint8_t type;
  uint8_t index_type;
};

void set_max_rule_vars(int count);
void set_max_rule_states(int count);
void alloc_rule_vars();
void reset_rule_vars(int kind);

void select_rule_slot(int viewpoint, int bidder, int scratch, bool copy);
int get_current_slot();
int get_second_slot();
void copy_scratch_slot(int from, int to);
void save_rule_memory(int seat);
void restore_rule_memory();
void restore_and_spread_rule_memory(int seat);
void copy_rule_memory_slot(int from, int to);
void spread_seat_rule_memory(int seat);

void declare_var(const var_dekl& decl);
int get_var_kind(int32_t ref);
int get_var_type(int32_t ref);
int get_var_index_type(int32_t ref);
int16_t get_var_value(int32_t ref);
void set_var_value(int32_t ref, int16_t value);
int16_t get_array_value(int32_t ref, int index);
void set_array_value(int32_t ref, int index, int16_t value);
menge* get_var_menge(int32_t ref);
void set_var_menge(int32_t ref, menge* set);

void declare_zust(zustand* tree);
zustand* find_zust(int id);
void set_zust_value(zustand* state, int16_t value);
int16_t get_zust_value(zustand* state, int slot_selector);

// Tests: frees everything and returns to the start state.
void free_rule_memory();
