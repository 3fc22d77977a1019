// Stand-ins for what the rule language calls through the record of
// bidding/rule_calls.h: a built-in table of a few rows that tests register
// with their own handlers, a candidate list that keeps every candidate and
// picks the highest priority, conventions and bid context that note their
// steps, and a selection without simulation.
#include "tests/fakes/fake_rule_calls.h"

#include "bidding/builtins.h"
#include "bidding/candidates.h"
#include "bidding/rule_calls.h"
#include "bidding/rule_eval.h"
#include "bidding/rule_files.h"
#include "bidding/rule_scopes.h"
#include "core/log.h"
#include "tests/fakes/fake_builtins.h"
#include "tests/fakes/fake_candidates.h"
#include "tests/fakes/fake_knowledge.h"

fake_builtin_args fake_args;
int fake_builtin_calls = 0;
std::vector<fake_candidate> fake_candidates;
std::vector<fake_listed_call> fake_listed_calls;
std::vector<int> fake_convention_steps;
int fake_bid_context_fills = 0;
int fake_open_answer = 100;
int fake_overcall_answer = 100;

namespace {
builtin_entry rows[16];
int row_count = 0;
}  // namespace

namespace stand_in {

void bind_builtins() {}

// Has no null answer for an unknown id: it logs the id and leaves through exit_program. When an id
// is registered twice, the earlier row is found.
builtin_entry* find_builtin(int id) {
  for (int i = 0; i < row_count; i++)
    if (rows[i].id == id) return &rows[i];
  log_message(LOG_SYSERR, "unknown function called: %d\n", id);
  exit_program(9);
}

// The result starts as undefined with the row's type, so each early return below leaves a valid
// undefined value for the caller.
void eval_funktion(rule_value* out, int seat, builtin_call* call) {
  *out = rule_value{RULE_UNDEF, call->row->result_type, 10};
  fake_args = fake_builtin_args{};
  // Form 1 skips the parameters and runs the handler with a count of 0. In the other forms a
  // missing parameter list or one undefined argument ends the call before the handler runs and
  // before fake_builtin_calls is raised.
  if (call->form != 1) {
    if (!call->params) return;
    for (int i = 0; call->params[i]; i++) {
      rule_value v = eval_boolausdr(seat, call->params[i]);
      if (v.value == RULE_UNDEF) return;
      fake_args.args[fake_args.count++] = v.value;
    }
  }
  fake_args.seat = seat;
  fake_builtin_calls++;
  // The handler takes no parameters: it reads its input from fake_args and leaves its answer in
  // fake_args.result, so fake_args must be filled before this call.
  if (call->row->handler) call->row->handler();
  out->value = fake_args.result;
}

// Situation weight and path are taken now, as they describe the scopes open at the moment of
// adding, not those at selection time.
void add_candidate(int seat, const char* file, long line, gebot* definition, int owner) {
  fake_candidate c;
  c.def = *definition;
  c.seat = seat;
  c.file = file ? file : "";
  c.line = line;
  c.owner = owner;
  c.sit_level = get_sit_weight_sum();
  get_sit_path(c.path);
  fake_candidates.push_back(c);
}

void add_listed_call(const char* file, long line, int call, int priority, int kind) {
  fake_listed_calls.push_back({file ? file : "", line, call, priority, kind});
}

void eval_konventionenvergleich(rule_value* out, int, const zustandsvergleich*) {
  *out = rule_value{0, T_BOOL, 10};
}
void add_convention_item(int id) { fake_convention_steps.push_back(id); }
// Levels share one list with the convention ids, -1 for open and -2 for close, so a test can check
// the nesting: open, item 5, close gives -1, 5, -2.
void open_convention_level() { fake_convention_steps.push_back(-1); }
void close_convention_level() { fake_convention_steps.push_back(-2); }
int end_conv() { return 0; }
void fill_bid_context() { fake_bid_context_fills++; }
int is_opn(int, int, int, int, const hand_suit*, const hand_eval*) { return fake_open_answer; }
// A zero test answers 100 whatever the test program has set in fake_overcall_answer.
int is_ovc(int test, const ovc_entry*, int, int, const hand_suit*, const hand_eval*) {
  return test ? fake_overcall_answer : 100;
}

void free_decl_list(decl_node* list) {
  if (!list) return;
  // The tail goes first because next cannot be read once this node is deleted. The qualified name
  // keeps argument-dependent lookup from bringing in a global function of the same name.
  stand_in::free_decl_list(list->next);
  free_praed_funkt_def(list->def);
  rule_delete(list);
}
int get_select_log_amount(int channel, int seat) { return get_log_amount_for_seat(channel, seat); }
const char* get_select_indent() { return " "; }
}  // namespace stand_in

void use_fake_rule_calls() {
  // The functions are matched to the record by position, so their order must follow the fields of
  // rule_calls.
  get_rule_calls() = rule_calls{stand_in::bind_builtins,
                                stand_in::find_builtin,
                                stand_in::eval_funktion,
                                stand_in::add_candidate,
                                stand_in::add_listed_call,
                                stand_in::eval_konventionenvergleich,
                                stand_in::add_convention_item,
                                stand_in::open_convention_level,
                                stand_in::close_convention_level,
                                stand_in::end_conv,
                                stand_in::fill_bid_context,
                                stand_in::is_opn,
                                stand_in::is_ovc,
                                stand_in::free_decl_list,
                                stand_in::get_select_log_amount,
                                stand_in::get_select_indent};
}

// The table has 16 rows, so no more than 16 built-ins may be added between two resets.
void fake_add_builtin(int id, void (*handler)(), int result_type) {
  builtin_entry& e = rows[row_count++];
  // A reset only sets the count back, so a reused row still holds its old contents until cleared
  // here.
  e = builtin_entry{};
  e.id = (uint16_t)id;
  e.handler = handler;
  e.result_type = (uint8_t)result_type;
  id_set_type(id, 6);
}

void fake_reset_builtins() {
  row_count = 0;
  fake_builtin_calls = 0;
}

void fake_reset_candidates() {
  for (auto& c : fake_candidates)
    if (c.owner == 1) free_def(c.def.defs);
  fake_candidates.clear();
  fake_listed_calls.clear();
}

int fake_process_possbids() {
  int best = -1, best_priority = 0;
  for (size_t i = 0; i < fake_candidates.size(); i++) {
    int p = fake_candidates[i].def.priority + fake_candidates[i].sit_level;
    // The strict comparison keeps the earlier candidate on a tie: priority 5 with level 2 stays
    // ahead of a later 6 with level 1. Testing best < 0 lets a first candidate with a negative sum
    // be chosen.
    if (best < 0 || p > best_priority) {
      best = (int)i;
      best_priority = p;
    }
  }
  // An empty list answers 7.
  return best < 0 ? 7 : fake_candidates[best].def.call;
}
