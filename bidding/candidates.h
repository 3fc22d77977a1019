// The candidate calls of a rule pass.
#pragma once
#include <cstdint>

#include "bidding/rule_tree.h"

// A bid statement's definition, filled by the interpreter.
struct gebot {
  int16_t b_number;
  uint16_t naming;
  uint16_t exemption;
  uint16_t flags;
  uint16_t call1;
  uint16_t call2;
  int16_t count;
  int16_t meaning_id;
  uint16_t alert;
  int16_t list_priority;
  uint16_t call;
  int16_t call_type;
  int16_t priority;
  int16_t target_slot;
  int16_t target_id;
  deflist* defs;
};

void reset_candidates();
void add_candidate(int seat, const char* file, long line, gebot* definition, int owner);
void add_listed_call(const char* file, long line, int call, int priority, int list_kind);
int process_possbids(int seat, int query_only);
void free_gebot(gebot* definition, bool with_defs);

// An active candidate's situation path equals the current one on all but the
// last `levels` levels (any active candidate when levels reach the depth).
bool has_active_candidate_in_path(int levels);
// The call of the best active candidate of priority 0 or more; pass (7) when
// there is none.
int best_candidate_call(int seat);
// Applies a chosen candidate: definitions, opening record, meaning record.
void apply_chosen_candidate(int seat, int index, int relation, int quiet);
// Test access: the candidates of the pass and their states.
int get_candidate_count();
char get_candidate_state(int index);
const gebot* get_candidate(int index);
