// Situation scopes: the open situations with their declared predicates and
// functions, and the store of scopes whose declarations are complete.
#pragma once
#include <cstdint>

#include "bidding/rule_tree.h"

const int SIT_DEPTH_MAX = 12;
// The longest path text: "-" and "%d-" for each entry after the first
// (at most "-32768-"), and the end mark.
const int SIT_PATH_TEXT_SIZE = 1 + (SIT_DEPTH_MAX - 1) * 7 + 1;
const int SIT_STORE_MAX = 16;

struct decl_node {
  praed_funkt_def* def;
  decl_node* next;
};

void init_sits();
bool open_sit(int number, int weight);
void close_sit(int number);
int get_sit_level();
void mark_sit_declared();
void free_stored_sits();
void declare_praed(praed_funkt_def* def);
void declare_funkt(praed_funkt_def* def);
praed_funkt_def* get_praed_def(int id);
praed_funkt_def* get_funkt_def(int id);
int get_sit_weight_sum();
void get_sit_path(int16_t out[SIT_DEPTH_MAX]);
char* format_sit_path(const int16_t path[SIT_DEPTH_MAX], char out[SIT_PATH_TEXT_SIZE]);
bool sit_path_matches(int left_out, const int16_t path[SIT_DEPTH_MAX]);
// Tests: number of stored copies; no open or stored situations.
int get_stored_sit_count();
void reset_sits();
