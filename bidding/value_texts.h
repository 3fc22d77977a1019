// Short texts of knowledge values: certainties, stamps, stopper grades,
// control values, strictness flags and honour answers, with the parsers of
// the editable ones; stopper weights and linear chances.
#pragma once
#include "bidding/know_types.h"

const char* format_graded_value(int certainty);
const char* format_stamp_text(int stamp);
bool is_stamp_by_seat(int seat, int stamp);
bool is_stamp_of_call(int stamp, int index);
bool is_either_stamp_of_call(int stamp, int other, int index);
int get_certainty_step(int certainty);
int get_certainty_grade(int certainty);
int chance_value_below(int x, int mid, int spread);
int chance_value_above(int x, int mid, int spread);
const char* get_stopper_text(int grade);
int parse_stopper_text(const char* text);
int get_stopper_weight(int grade);
const char* get_control_text(int value);
int parse_control_text(const char* text);
const char* format_length_relation(const honour_response* response, int rank);
const char* format_range_flags(int flags);
