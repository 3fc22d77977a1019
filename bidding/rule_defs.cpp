/*
 * Keeps the state behind predicates, functions and state trees in file-level variables. While
 * parsing, begin_praed_funkt_def, open_param_section, add_praed_funkt_param and
 * end_praed_funkt_def work in this order on one definition at a time. During evaluation a call
 * lays its arguments as a frame on arg_stack, the formal parameters read them by position, and the
 * former frame bounds are put back afterwards. State trees grow through zustand_dekl and the two
 * level calls, and are handed over when the next root starts or end_zust is called. Setting and
 * comparing states then follow a path of up to four ids through such a tree.
 */
#include "bidding/rule_defs.h"

#include <cstring>

#include "bidding/rule_eval.h"
#include "bidding/rule_files.h"
#include "bidding/rule_interp.h"
#include "bidding/rule_scanner.h"
#include "bidding/rule_trace.h"
#include "core/log.h"

namespace {

int call_level = 0;
int call_strain = 0;

// Declaration of a predicate or function.
praed_funkt_def* cur_def = nullptr;
bool def_open = false;
bool param_open = false;
int param_count = 0;
struct { int16_t id; int16_t prev_type; } param_ids[FORMAL_PARAM_MAX];
formvar* param_list[FORMAL_PARAM_MAX];

// Argument stack.
int16_t arg_stack[ARG_STACK_SIZE];
// The current frame runs from frame_low up to, but not including, frame_high, which is also the
// first free slot.
int frame_low = 0;
int frame_high = 0;

// State declaration.
const int STATE_DEPTH_MAX = 16;
int zust_level = 0;
zustand* zust_cur = nullptr;
zustand* zust_root = nullptr;
// True while a new level has one node without a name; the next zustand_dekl names that node
// instead of adding another.
bool sub_just_opened = false;

zustand* new_state_node() {
  zustand* n = rule_new<zustand>("zustand");
  n->id = -1;
  return n;
}

// The tree is freed right after declare_zust, so no pointer into it may be kept.
void hand_over_pending() {
  if (!zust_root) return;
  declare_zust(zust_root);
  free_zust_tree(zust_root);
  zust_root = zust_cur = nullptr;
}

// Evaluates the arguments into a local table first, so that a call inside an
// argument cannot overwrite the values already taken, then opens the frame.
bool push_args(int seat, praed_call* call, int* low, int* high) {
  *low = frame_low;
  *high = frame_high;
  // Without parameters no new frame opens and the bounds of the caller stay in force. They are
  // saved before this, so pop_args works either way.
  if (!call->params || !call->def || !call->def->params) return true;
  int n = 0;
  while (call->params[n] && call->def->params[n]) n++;
  int16_t values[ARG_STACK_SIZE];
  if (frame_high + n > ARG_STACK_SIZE) rule_limit_error("too many stacked arguments");
  for (int i = 0; i < n; i++) values[i] = eval_boolausdr(seat, call->params[i]).value;
  memcpy(&arg_stack[frame_high], values, n * sizeof(int16_t));
  // With the frame at 0 to 3 and two arguments, the values lie in slots 3 and 4 and the new frame
  // is 3 to 5.
  frame_low = frame_high;
  frame_high = frame_high + n;
  return true;
}

void pop_args(int low, int high) {
  frame_low = low;
  frame_high = high;
}

}  // namespace

int get_rule_call_level() { return call_level; }
void set_rule_call_level(int level) { call_level = level; }
int get_rule_call_strain() { return call_strain; }
void set_rule_call_strain(int strain) { call_strain = strain; }

praed_funkt_def* begin_praed_funkt_def(int id, int level) {
  cur_def = rule_new<praed_funkt_def>(id >= 0 && id < get_id_count() ? get_id(id) : "praed_funkt_def");
  cur_def->id = (int16_t)id;
  cur_def->level = (int16_t)level;
  def_open = true;
  param_open = false;
  param_count = 0;
  return cur_def;
}

void open_param_section() { param_open = true; }

// The position follows the order of declaration, which is the order in which push_args lays down
// the arguments. The name has type 14 until the definition ends.
formvar* add_praed_funkt_param(const var_dekl& decl, int previous_type) {
  if (!def_open || !param_open) {
    log_message(LOG_SYSERR, "Systemfehler: add_praed_funkt_param\n");
    exit_program(9);
  }
  if (param_count == FORMAL_PARAM_MAX) rule_limit_error("more than 8 formal parameters");
  param_ids[param_count].id = decl.id;
  param_ids[param_count].prev_type = (int16_t)previous_type;
  id_set_type(decl.id, 14);
  formvar* p = rule_new<formvar>("formvar");
  p->pos = (int16_t)param_count;
  p->type = decl.type;
  param_list[param_count++] = p;
  return p;
}

praed_funkt_def* end_praed_funkt_def() {
  praed_funkt_def* def = cur_def;
  if (def && param_count > 0) {
    // One entry more than there are parameters, because push_args counts up to a null pointer.
    def->params = (formvar**)rule_alloc((param_count + 1) * sizeof(formvar*), "p_formvar");
    for (int i = 0; i < param_count; i++) {
      def->params[i] = param_list[i];
      // Gives the name its earlier type back, so it is a parameter only inside this definition.
      id_set_type(param_ids[i].id, param_ids[i].prev_type);
    }
  }
  def_open = param_open = false;
  param_count = 0;
  cur_def = nullptr;
  return def;
}

// Looks only among the parameters of the definition being parsed; outside a parameter section, or
// for an unknown name, it logs and returns null.
formvar* get_formvar(int id) {
  const char* name = id >= 0 && id < get_id_count() ? get_id(id) : "?";
  if (!def_open || !param_open) {
    log_message(LOG_SYSERR, "error: get_formvar%s\n", name);
    return nullptr;
  }
  for (int i = 0; i < param_count; i++)
    if (param_ids[i].id == id) return param_list[i];
  log_message(LOG_SYSERR, "??? Undefinierte formale Variable %s\n", name);
  return nullptr;
}

void eval_formvar(rule_value* out, const formvar* param) {
  *out = rule_value{0, (int16_t)(param ? param->type : (int)T_UNKNOWN), 0};
  if (!param) {
    out->value = RULE_UNDEF;
    return;
  }
  // A slot at or past frame_high does not belong to this call, for instance when it passed fewer
  // arguments than there are parameters.
  if (frame_low + param->pos >= frame_high) {
    log_message(LOG_SYSERR, "eval_formvar %s: position %d ??? low %d, high %d\n",
                format_rule_pos(), param->pos, frame_low, frame_high);
    exit_program(3);
  }
  out->value = arg_stack[frame_low + param->pos];
}

// The statements run before the result expression, so the expression sees the variables they set.
// Both run inside the same frame. Without a definition the result stays undefined.
void eval_funkt_call(rule_value* out, int seat, praed_call* call) {
  int low, high;
  push_args(seat, call, &low, &high);
  praed_funkt_def* def = call->def;
  *out = rule_value{RULE_UNDEF, (int16_t)(def ? def->result_type : (int)T_UNKNOWN), 0};
  if (def) {
    make_def(seat, def->stmts);
    if (def->result_type == T_VOID)
      *out = rule_value{0, T_VOID, 0};
    else if (def->expr)
      *out = eval_boolausdr(seat, def->expr);
  }
  pop_args(low, high);
}

void eval_praed_call(rule_value* out, int seat, praed_call* call) {
  int low, high;
  push_args(seat, call, &low, &high);
  praed_funkt_def* def = call->def;
  *out = rule_value{0, T_BOOL, 0};   // a placeholder without condition is false
  if (def && def->expr) {
    *out = eval_boolausdr(seat, def->expr);
    // A declared level replaces the weight of the condition, whether the condition is true or
    // false.
    if (def->level > 0) out->weight = def->level;
  }
  pop_args(low, high);
}

// Runs only the statements of the predicate; its condition is not evaluated here.
void exec_praed_defs(int seat, praed_call* call) {
  int low, high;
  push_args(seat, call, &low, &high);
  if (call->def) make_def(seat, call->def->stmts);
  pop_args(low, high);
}

// Three cases: at level 0 the name starts a new tree and the previous one is handed over; right
// after open_unter_zust it names the waiting node; otherwise it adds a sibling.
void zustand_dekl(int id) {
  if (zust_level == 0) {
    hand_over_pending();
    zust_root = zust_cur = new_state_node();
  } else if (sub_just_opened) {
    sub_just_opened = false;
  } else {
    zustand* n = new_state_node();
    // Siblings share the parent, so close_unter_zust finds the way up from whichever one is
    // current.
    n->parent = zust_cur->parent;
    zust_cur->next = n;
    zust_cur = n;
  }
  zust_cur->id = (int16_t)id;
}

// Creates the first node of the level before its name is known; it keeps id -1 until zustand_dekl
// fills it in.
void open_unter_zust() {
  if (!zust_cur) rule_limit_error("state sub-level without a state");
  if (zust_level == STATE_DEPTH_MAX) rule_limit_error("states nested too deeply");
  zustand* n = new_state_node();
  n->parent = zust_cur;
  zust_cur->child = n;
  zust_cur = n;
  sub_just_opened = true;
  zust_level++;
}

void close_unter_zust() {
  if (zust_level == 0 || !zust_cur) {
    log_message(LOG_SYSERR, "end_zust: zust_level not 0 (%d), fatal\n", -1);
    exit_program(9);
  }
  // Back on the parent, the next name becomes its sibling, or a new root when level 0 is reached.
  zust_cur = zust_cur->parent;
  sub_just_opened = false;
  zust_level--;
}

void end_zust() {
  if (zust_level != 0) {
    log_message(LOG_SYSERR, "end_zust: zust_level not 0 (%d), fatal\n", zust_level);
    exit_program(9);
  }
  // The last tree is still pending here, since zustand_dekl hands over only the one before it.
  hand_over_pending();
}

// Copies a chain of siblings with everything below it and returns the first copy, or null for an
// empty chain. link is the place where the next copy is hooked in, which keeps the order.
zustand* copy_state_tree(const zustand* node, zustand* parent) {
  zustand* first = nullptr;
  zustand** link = &first;
  for (; node; node = node->next) {
    zustand* c = rule_new<zustand>("zustand");
    c->id = node->id;
    memcpy(c->slots, node->slots, sizeof c->slots);
    c->parent = parent;
    c->child = copy_state_tree(node->child, c);
    *link = c;
    link = &c->next;
  }
  return first;
}

// Overwrites slot "to" with slot "from" in the whole chain and in all levels below.
void copy_state_slot(zustand* node, int from, int to) {
  for (; node; node = node->next) {
    node->slots[to] = node->slots[from];
    copy_state_slot(node->child, from, to);
  }
}

void set_zust(const folge* path) { set_unter_zust(find_zust(path->path[0]), path, 0); }

// Goes down the path to a state without children, or to the fourth level, and stores the value
// there. On the way back each parent is worked out again from its children.
void set_unter_zust(zustand* chain, const folge* path, int depth) {
  zustand* node = chain;
  while (node && node->id != path->path[depth]) node = node->next;
  if (!node) {
    log_message(LOG_SYSERR, "set_unter_zust %s - not enough states!\n", format_rule_pos());
    zustandsvergleich rec{5, 0, {path->path[0], path->path[1], path->path[2], path->path[3]}};
    log_zust_compare(LOG_SYSERR, &rec);
    return;
  }
  // The path holds four entries: deeper levels are never read.
  if (depth < 3 && node->child) {
    set_unter_zust(node->child, path, depth + 1);
    int16_t v = 0;
    // A parent is 1 as soon as one child is 1, otherwise 0. Setting b to 0 below a leaves a at 1
    // while its sibling c is still 1.
    for (zustand* c = node->child; c; c = c->next)
      if (get_zust_value(c, 0) == 1) v = 1;
    set_zust_value(node, v);
  } else {
    set_zust_value(node, path->value);
  }
}

// Follows the path as long as the states on it are 1; the first other value ends the walk and is
// the result. With a at 1 and b at 0 the path a, b gives 0, and 1 in mode 10, which negates. A
// path that starts with -1, or a missing tree, counts as fulfilled.
void eval_zustandsvergleich(rule_value* out, const zustandsvergleich* detail) {
  *out = rule_value{1, T_BOOL, (int16_t)(detail->mode == 5 ? 20 : 10)};
  int answer = 1;
  zustand* chain = find_zust(detail->path[0]);
  for (int depth = 0; depth < 4; depth++) {
    if (!chain || detail->path[depth] == -1) {
      answer = 1;
      break;
    }
    zustand* node = chain;
    while (node && node->id != detail->path[depth]) node = node->next;
    if (!node) {
      log_message(LOG_SYSERR, "eval_zustandsvergleich %s - not enough states!\n",
                  format_rule_pos());
      log_zust_compare(LOG_SYSERR, detail);
      out->value = 0;
      answer = 0;
      break;
    }
    out->value = get_zust_value(node, detail->slot);
    answer = out->value;
    if (answer != 1 || depth >= 3) break;
    chain = node->child;
  }
  // Anything but 1 counts as not fulfilled here, so an undefined state also gives 1.
  if (detail->mode == 10) out->value = answer != 1 ? 1 : 0;
}

void reset_rule_defs() {
  call_level = call_strain = 0;
  cur_def = nullptr;
  def_open = param_open = false;
  param_count = 0;
  frame_low = frame_high = 0;
  // Only the tree still being built is freed; trees already handed over are not touched.
  if (zust_root) free_zust_tree(zust_root);
  zust_root = zust_cur = nullptr;
  zust_level = 0;
  sub_just_opened = false;
}
