// The built-in function table of the rule language.
#pragma once
#include <cstdint>

#include "bidding/rule_tree.h"

const int BUILTIN_COUNT = 259;
// Arguments one built-in call accepts; the contract optimisation, whose
// arguments are groups of four, takes up to nine groups (the ninth is
// reported and left out).
const int BUILTIN_ARGS_MAX = 31;
const int BUILTIN_GROUP_WORDS_MAX = 36;

struct builtin_entry {
  uint16_t id;
  void (*handler)();
  uint8_t variant;
  uint8_t kind;
  uint8_t result_type;
  uint8_t param_count;
  uint8_t param_types[4];
};

// Binds the rows to the identifier run from "bidround" to "optim" (once).
void bind_builtins();
builtin_entry* find_builtin(int id);
void eval_funktion(rule_value* out, int seat, builtin_call* call);
// Clears the overwrite mode (after a candidate's definitions have run).
void clear_builtin_overwrite();
// Forgets the binding, so that another identifier list can be bound.
void reset_builtin_binding();
