// Fake of the built-in function table of bidding/builtins.h (weak: the real
// table replaces it): a few rows that tests register with their own handlers.
#include "bidding/builtins.h"

#include "bidding/rule_eval.h"
#include "bidding/rule_files.h"
#include "core/log.h"
#include "tests/fakes/fake_builtins.h"

// Keeps the rows tests register, finds one by id and runs its handler. Handlers take no parameters
// and return nothing, so eval_funktion passes the arguments, their count and the seat in fake_args
// and reads the answer from its result field.
fake_builtin_args fake_args;
int fake_builtin_calls = 0;
static builtin_entry rows[16];
static int row_count = 0;

void fake_add_builtin(int id, void (*handler)(), int result_type) {
  builtin_entry& e = rows[row_count++];
  e = builtin_entry{};
  e.id = (uint16_t)id;
  e.handler = handler;
  e.result_type = (uint8_t)result_type;
  id_set_type(id, 6);
}

void fake_reset_builtins() {
  // Old rows stay in the array but lie beyond the count, so lookups miss them; the type 6 set on
  // their identifiers is not undone.
  row_count = 0;
  fake_builtin_calls = 0;
}

__attribute__((weak)) void bind_builtins() {}

__attribute__((weak)) builtin_entry* find_builtin(int id) {
  for (int i = 0; i < row_count; i++)
    if (rows[i].id == id) return &rows[i];
  log_message(LOG_SYSERR, "unknown function called: %d\n", id);
  exit_program(9);
}

__attribute__((weak)) void eval_funktion(rule_value* out, int seat, builtin_call* call) {
  *out = rule_value{RULE_UNDEF, call->row->result_type, 10};
  // Cleared first, so a handler that sets no result gives 0 and not an earlier answer.
  fake_args = fake_builtin_args{};
  if (call->form != 1) {
    if (!call->params) return;
    for (int i = 0; call->params[i]; i++) {
      rule_value v = eval_boolausdr(seat, call->params[i]);
      // One undefined argument ends the call: the handler does not run, the counter stands still
      // and out keeps RULE_UNDEF.
      if (v.value == RULE_UNDEF) return;
      fake_args.args[fake_args.count++] = v.value;
    }
  }
  fake_args.seat = seat;
  fake_builtin_calls++;
  if (call->row->handler) call->row->handler();
  out->value = fake_args.result;
}
