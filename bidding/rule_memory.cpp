/*
 * Holds the values of rule variables and states in numbered slots, so that each viewpoint can have
 * its own version of them. Slots 0 to 7 are live, two per viewpoint; 8 to 15 are their saved
 * copies; 16 and 17 are scratch. alloc_rule_vars comes first, then select_rule_slot fixes the
 * slots that the getters and setters use. Selecting, saving, restoring and spreading are passed on
 * to the player memory as well, which keeps the two in step.
 */
#include "bidding/rule_memory.h"

#include <cstring>

#include "bidding/call_meaning.h"
#include "bidding/rule_defs.h"
#include "core/log.h"
#include "core/pools.h"
#include "core/types.h"

namespace {

// Kind 'a' uses blocks and the other kinds use values; set exists once per variable and is not
// split by slot.
struct var_rec {
  int16_t id;
  char kind;
  uint8_t type;
  uint8_t index_type;
  int16_t values[RULE_SLOTS];
  int16_t* blocks[RULE_SLOTS];   // arrays: four elements per slot
  menge* set;
};

int max_vars = RULE_VARS_DEFAULT;
int max_states = RULE_STATES_DEFAULT;
var_rec* vars = nullptr;
int var_count = 0;
zustand** states = nullptr;
int state_count = 0;
// Returned for undeclared ids so that find_var never gives null. Undeclared variables share this
// record, so a value written under one id can be read under another.
var_rec scratch_var;
zustand scratch_state;
int cache_id[2] = {-1, -1};
int cache_index[2] = {-1, -1};
bool engine_ready = false;
int current_slot = 0;
int second_slot = 0;

var_rec* find_var(int id) {
  if (id == -1) {
    scratch_var.id = -1;
    return &scratch_var;
  }
  for (int i = 0; i < 2; i++)
    if (cache_id[i] == id && cache_index[i] >= 0 && cache_index[i] < var_count &&
        vars[cache_index[i]].id == id)
      return &vars[cache_index[i]];
  for (int i = 0; i < var_count; i++) {
    if (vars[i].id == id) {
      cache_id[1] = cache_id[0];
      cache_index[1] = cache_index[0];
      cache_id[0] = id;
      cache_index[0] = i;
      return &vars[i];
    }
  }
  scratch_var.id = (int16_t)id;
  return &scratch_var;
}

int slot_of(int32_t ref) { return var_ref_slot(ref) == 0 ? current_slot : second_slot; }

// Array contents are copied, not the block pointer: each slot owns its block, and reset_rule_vars
// frees each one once.
void copy_var_slot(var_rec& v, int from, int to) {
  if (v.kind == 'a') {
    if (v.blocks[from] && v.blocks[to]) memcpy(v.blocks[to], v.blocks[from], 4 * sizeof(int16_t));
  } else {
    v.values[to] = v.values[from];
  }
}

void copy_all_slots(int from, int to) {
  for (int i = 0; i < var_count; i++) copy_var_slot(vars[i], from, to);
  for (int i = 0; i < state_count; i++) copy_state_slot(states[i], from, to);
}

int16_t* new_block() {
  int16_t* b = (int16_t*)mem_alloc(4 * sizeof(int16_t), "array");
  for (int i = 0; i < 4; i++) b[i] = RULE_UNDEF;
  return b;
}

}  // namespace

// Call this before alloc_rule_vars. The table gets its size there, while declare_var checks
// against the current limit, so the two must agree. Counts below 1 become 1.
void set_max_rule_vars(int count) { max_vars = count > 0 ? count : 1; }
void set_max_rule_states(int count) { max_states = count > 0 ? count : 1; }

void alloc_rule_vars() {
  if (!vars) vars = (var_rec*)mem_alloc(sizeof(var_rec) * max_vars, "var");
  if (!states) states = (zustand**)mem_alloc(sizeof(zustand*) * max_states, "zust");
  alloc_player_mem();
  reset_rule_vars(2);
  engine_ready = true;
}

// Frees the array blocks before the records are zeroed, since the pointers are lost then. The
// tables stay allocated; kind 2 also resets the player memory.
void reset_rule_vars(int kind) {
  for (int i = 0; i < var_count; i++) {
    if (vars[i].kind == 'a')
      for (int s = 0; s < RULE_SLOTS; s++)
        if (vars[i].blocks[s]) mem_free(vars[i].blocks[s]);
    memset(&vars[i], 0, sizeof vars[i]);
  }
  var_count = 0;
  cache_id[0] = cache_id[1] = -1;
  cache_index[0] = cache_index[1] = -1;
  scratch_var.type = 0;
  for (int i = 0; i < state_count; i++) free_zust_tree(states[i]);
  state_count = 0;
  if (kind == 2) reset_player_mem();
}

// The limits fall back to their defaults, so other sizes must be set again before the next
// allocation.
void free_rule_memory() {
  if (vars) reset_rule_vars(2);
  if (vars) mem_free(vars);
  if (states) mem_free(states);
  vars = nullptr;
  states = nullptr;
  free_player_mem();
  memset(&scratch_var, 0, sizeof scratch_var);
  memset(&scratch_state, 0, sizeof scratch_state);
  engine_ready = false;
  current_slot = second_slot = 0;
  max_vars = RULE_VARS_DEFAULT;
  max_states = RULE_STATES_DEFAULT;
}

// Viewpoint 2 and bidder 3 give slot 5; the bidder counts only by parity. Scratch 1 or 2 redirects
// the current slot to 16 or 17, filled first from the live slot when copy is set, while the second
// slot stays live.
void select_rule_slot(int viewpoint, int bidder, int scratch, bool copy) {
  current_slot = 2 * viewpoint + (bidder & 1);
  second_slot = 2 * viewpoint + (next_seat(bidder) & 1);
  select_player_mem(viewpoint, bidder, scratch, copy);
  if (scratch == 1 || scratch == 2) {
    if (copy) copy_all_slots(current_slot, 15 + scratch);
    current_slot = 15 + scratch;
  }
}

int get_current_slot() { return current_slot; }
int get_second_slot() { return second_slot; }

void copy_scratch_slot(int from, int to) {
  copy_all_slots(15 + from, 15 + to);
  copy_scratch_player_mem(from, to);
}

// Saving comes before spreading, so slots 8 to 15 keep the values the other viewpoints had before
// the seat's own were copied over them.
void save_rule_memory(int seat) {
  for (int s = 0; s < 8; s++) copy_all_slots(s, s + 8);
  save_player_mem();
  spread_seat_rule_memory(seat);
}

void restore_rule_memory() {
  for (int s = 0; s < 8; s++) copy_all_slots(s + 8, s);
  restore_player_mem();
}

void restore_and_spread_rule_memory(int seat) {
  restore_rule_memory();
  spread_seat_rule_memory(seat);
}

void copy_rule_memory_slot(int from, int to) { copy_all_slots(from, to); }

// For seat 1, slots 2 and 3 are copied to 0 and 1, to 4 and 5, and to 6 and 7, so the four
// viewpoints then agree.
void spread_seat_rule_memory(int seat) {
  for (int b = 0; b < 4; b++) {
    if (b == seat) continue;
    copy_rule_memory_slot(2 * seat, 2 * b);
    copy_rule_memory_slot(2 * seat + 1, 2 * b + 1);
  }
  spread_player_mem(seat);
}

// A repeated declaration is ignored and the present values stay. A new one starts undefined in all
// slots; a full table ends the program.
void declare_var(const var_dekl& decl) {
  for (int i = 0; i < var_count; i++)
    if (vars[i].id == decl.id) return;
  if (var_count == max_vars) {
    log_message(LOG_SYSERR, "declare_var: more than %d variables, fatal\n", var_count);
    exit_program(9);
  }
  var_rec& v = vars[var_count];
  memset(&v, 0, sizeof v);
  v.id = decl.id;
  v.kind = decl.kind;
  v.type = decl.type;
  if (decl.kind == 'a') {
    v.index_type = decl.index_type;
    for (int s = 0; s < RULE_SLOTS; s++) v.blocks[s] = new_block();
  } else {
    for (int s = 0; s < RULE_SLOTS; s++) v.values[s] = RULE_UNDEF;
  }
  var_count++;
}

int get_var_kind(int32_t ref) { return find_var(var_ref_id(ref))->kind; }
int get_var_type(int32_t ref) { return find_var(var_ref_id(ref))->type; }
int get_var_index_type(int32_t ref) { return find_var(var_ref_id(ref))->index_type; }

int16_t get_var_value(int32_t ref) { return find_var(var_ref_id(ref))->values[slot_of(ref)]; }

void set_var_value(int32_t ref, int16_t value) {
  find_var(var_ref_id(ref))->values[slot_of(ref)] = value;
}

// An index outside 0..3, and an array that was never declared, read 15
// (0 before the engine is set up); writes to them are ignored.
int16_t get_array_value(int32_t ref, int index) {
  var_rec* v = find_var(var_ref_id(ref));
  int16_t* block = v->kind == 'a' ? v->blocks[slot_of(ref)] : nullptr;
  if (index < 0 || index > 3 || !block) return engine_ready ? 15 : 0;
  return block[index];
}

void set_array_value(int32_t ref, int index, int16_t value) {
  var_rec* v = find_var(var_ref_id(ref));
  int16_t* block = v->kind == 'a' ? v->blocks[slot_of(ref)] : nullptr;
  if (index < 0 || index > 3 || !block) return;
  block[index] = value;
}

menge* get_var_menge(int32_t ref) { return find_var(var_ref_id(ref))->set; }
void set_var_menge(int32_t ref, menge* set) { find_var(var_ref_id(ref))->set = set; }

// Stores its own copy, which reset_rule_vars frees, and leaves tree to the caller. A second tree
// with the same root id is ignored.
void declare_zust(zustand* tree) {
  if (!tree) return;
  for (int i = 0; i < state_count; i++)
    if (states[i]->id == tree->id) return;
  if (state_count == max_states) {
    log_message(LOG_SYSERR, "declare_zust: more than %d states, fatal\n", state_count);
    exit_program(9);
  }
  states[state_count++] = copy_state_tree(tree, nullptr);
}

// Only the roots are searched. An unknown id gives the shared scratch state with its links
// cleared, never null.
zustand* find_zust(int id) {
  for (int i = 0; i < state_count; i++)
    if (states[i]->id == id) return states[i];
  scratch_state.id = (int16_t)id;
  scratch_state.child = scratch_state.next = scratch_state.parent = nullptr;
  return &scratch_state;
}

void set_zust_value(zustand* state, int16_t value) { state->slots[current_slot] = value; }

int16_t get_zust_value(zustand* state, int slot_selector) {
  return state->slots[slot_selector == 0 ? current_slot : second_slot];
}
