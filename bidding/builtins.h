// The built-in function table of the rule language.
#pragma once
#include <cstdint>

#include "bidding/rule_tree.h"

const int BUILTIN_COUNT = 259;
// Arguments one built-in call accepts.
const int BUILTIN_ARGS_MAX = 31;

struct builtin_entry {
  uint16_t id;
  void (*handler)();
  uint8_t variant;
  uint8_t kind;
  uint8_t result_type;
  uint8_t param_count;
  uint8_t param_types[4];
};

void bind_builtins();
builtin_entry* find_builtin(int id);
void eval_funktion(rule_value* out, int seat, builtin_call* call);
