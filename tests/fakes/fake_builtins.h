// Controls of the built-in table fake used by the bidding tests.
#pragma once
#include <cstdint>

struct fake_builtin_args {
  int count;
  int16_t args[32];
  int seat;
  int16_t result;
};
extern fake_builtin_args fake_args;
extern int fake_builtin_calls;
// Registers identifier id as a built-in with the handler and result type.
void fake_add_builtin(int id, void (*handler)(), int result_type);
void fake_reset_builtins();
