/*
 * Turns rule-language identifiers into handler calls. Binding copies the four family tables into
 * one array by position and gives its entries consecutive identifiers; after that find_builtin
 * maps an identifier to its entry, and eval_funktion evaluates the arguments, puts them in the one
 * shared block, runs the handler and reads the result back. Binding has to come first, since a
 * lookup before it ends the program.
 */
#include "bidding/builtin_table.h"

#include "bidding/rule_eval.h"
#include "bidding/rule_files.h"
#include "bidding/rule_services.h"
#include "bidding/rule_trace.h"
#include "core/log.h"

namespace {

// The fields sure, overwrite and bound outlive a call; eval_funktion rewrites the others before
// each handler runs.
builtin_args_block builtin_args;

builtin_entry table[BUILTIN_COUNT];
int first_id = -1, last_id = -1;

void fill_table() {
  struct family {
    const builtin_row* rows;
    int count;
  } families[] = {{kAuctionRows, kAuctionRowCount},
                  {kPointRows, kPointRowCount},
                  {kHandRows, kHandRowCount},
                  {kChoiceRows, kChoiceRowCount}};
  // A position that no family fills keeps a null handler, which eval_funktion reports before
  // ending the program.
  for (builtin_entry& e : table) e = builtin_entry{65535, nullptr, 0, 1, T_UNKNOWN, 0, {0, 0, 0, 0}};
  for (const family& f : families)
    for (int i = 0; i < f.count; i++) {
      const builtin_row& r = f.rows[i];
      table[r.pos] = builtin_entry{65535, r.handler, r.variant, r.kind, r.result_type,
                                   r.param_count, {r.param_types[0], r.param_types[1],
                                                   r.param_types[2], r.param_types[3]}};
    }
}

int base_id(const char* name) {
  int id = find_id_by_name(nullptr, nullptr, name);
  if (id < 0) {
    log_message(LOG_SYSERR, "base function <%s> missing, fatal\n", name);
    exit_program(9);
  }
  return id;
}

}  // namespace

void builtin_fatal(const char* routine, const char* what) {
  log_message(LOG_SYSERR, "%s: %s in %s, fatal\n", routine, what, format_rule_pos());
  exit_program(9);
}

void builtin_grouping_error(const char* routine, int index, int groups) {
  log_message(LOG_SYSERR, "%s: wrong parameter grouping (%d %d) in %s, fatal\n", routine, index,
              groups, format_rule_pos());
  exit_program(9);
}

void bind_builtins() {
  if (builtin_args.bound) return;
  builtin_args.bound = 1;
  fill_table();
  first_id = base_id("bidround");
  last_id = base_id("optim");
  // With "bidround" at identifier 40, position 5 gets 45.
  for (int i = 0; i < BUILTIN_COUNT; i++) table[i].id = (uint16_t)(first_id + i);
}

builtin_entry* find_builtin(int id) {
  // The run is the table's length from "bidround"; an identifier list whose
  // "optim" stands elsewhere never makes a row outside the table reachable.
  if (first_id < 0 || id < first_id || id > last_id || id - first_id >= BUILTIN_COUNT) {
    log_message(LOG_SYSERR, "unknown function called: ");
    if (id >= 0 && id < get_id_count()) o_id(LOG_SYSERR, id);
    else log_message(LOG_SYSERR, "%d", id);
    log_message(LOG_SYSERR, " in %s\n", format_rule_pos());
    exit_program(9);
  }
  return &table[id - first_id];
}

void eval_funktion(rule_value* out, int seat, builtin_call* call) {
  const builtin_entry* row = call->row;
  if (!row->handler) {
    log_message(LOG_SYSERR, "%s call NULL %s in %s\n", "eval_funktion", builtin_name(row),
                format_rule_pos());
    exit_program(9);
  }
  // Arguments collect in a local array because evaluating one may call another built-in, which
  // would overwrite the shared block.
  int16_t words[BUILTIN_GROUP_WORDS_MAX] = {};
  // Nine groups of four make 36 words; other rows stop at 31.
  int limit = row->param_count == 104 ? BUILTIN_GROUP_WORDS_MAX : BUILTIN_ARGS_MAX;
  int count = 0;
  bool undefined = false;
  if (call->form != 1) {
    if (!call->params) {
      undefined = true;
    } else {
      for (int i = 0; call->params[i]; i++) {
        if (count == limit) {
          log_message(LOG_SYSERR, "%s systemerror ParamTab in %s\n", "eval_funktion",
                      format_rule_pos());
          exit_program(9);
        }
        rule_value v = eval_boolausdr(seat, call->params[i]);
        // The first undefined argument makes the whole call undefined: later ones are not
        // evaluated and the handler does not run.
        if (v.value == RULE_UNDEF) {
          undefined = true;
          break;
        }
        words[count++] = v.value;
      }
    }
  }
  out->type = row->result_type;
  out->weight = 10;
  if (undefined) {
    out->value = RULE_UNDEF;
    return;
  }
  builtin_args.count = count;
  // All 36 words are copied, so places past count read as zero.
  for (int i = 0; i < BUILTIN_GROUP_WORDS_MAX; i++) builtin_args.args[i] = words[i];
  builtin_args.seat = seat & 3;
  builtin_args.variant = row->variant;
  // A handler that returns without calling bresult answers 0.
  builtin_args.result = 0;
  row->handler();
  out->value = builtin_args.result;
}

// Entries keep their old identifiers, but first_id at -1 makes find_builtin refuse them until the
// next binding.
void reset_builtin_binding() {
  builtin_args = builtin_args_block{};
  first_id = last_id = -1;
}

const builtin_args_block& builtin_block() { return builtin_args; }
void bresult(int value) { builtin_args.result = (int16_t)value; }
void set_builtin_sure(int flag) { builtin_args.sure = (int16_t)flag; }
void force_builtin_overwrite() { builtin_args.overwrite = 1; }
void clear_builtin_overwrite() { builtin_args.overwrite = 0; }
