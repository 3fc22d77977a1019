// Value sets of suit-like types, set modifications, membership and the
// existence operators with their witnesses.
#pragma once
#include "bidding/rule_tree.h"

const int MENGE_MAX = 5;

int eval_typ_menge(int seat, int16_t out[MENGE_MAX], int32_t ref);
int eval_loop_menge(int seat, int16_t out[MENGE_MAX], int32_t ref, const menge* set);
int change_menge(int16_t values[MENGE_MAX], int count, int full, int code, int operand);
rule_value eval_mengevergleich(int seat, mengevergleich* rec);
rule_value eval_existenz(int seat, existenz* rec);
void set_witness_var(int id);
void clear_witness_var();
bool next_witness(int k, int16_t* value, int* weight_diff);
