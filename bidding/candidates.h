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
