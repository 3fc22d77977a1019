// The named play weights: 120 rows (ids 1..118 named, 0 NUL and 119 NEW),
// each with a built-in default and one current value per side.
#pragma once
#include <cstdint>
#include "play/config_services.h"

const int PLAY_PARAM_ROWS = 120;
const int PARAM_NEW = 119;

struct play_param {
  const char* name;
  int16_t default_value;
  int16_t value_ns;
  int16_t value_ew;
};

// Rules the simulation applied to one action: parameter ids and weights.
struct p_param_rule_list {
  int32_t count;
  struct {
    int16_t id;
    int16_t weight;
  } entry[12];
};

const play_param* get_play_param_row(int id);
// Side whose values every read answers (0 N/S, 1 E/W).
void select_param_side(int side);
int get_p_param(int id);
void log_p_param_rules(int channel, const p_param_rule_list* list);
int16_t sum_p_param_rules(const p_param_rule_list* list);
// Every row back to its default (tests and a fresh engine start).
void reset_play_params();
