// The scanner of compiled rule texts: tokens, include marks, push-back and
// jump marks. It is also the program counter of the rule interpreter.
#pragma once
#include <cstdint>

#include "bidding/rule_tokens.h"

const int PUSH_BACK_MAX = 10;
const int INCLUDE_MAX = 30;        // entry 0 is the main file
const int INCLUDE_NAME_MAX = 31;

// The current token.
const rule_token& current_token();

void set_rule_file_name(const char* name);
const char* get_rule_file_name();
void load_rule_text();
void load_conv_rule_text();
void free_rule_text();
void reset_include_table();
void reset_scanner_state();
// Tests: a rule text from memory in place of the file (copied).
void load_rule_text_from(const char* name, const char* bytes, long size);

void next_token();
void push_token();
void allow_include_after_pushback();
void allow_include_next();
void mark_recording_on();
void mark_recording_off();
void goto_decl_end_mark();
void goto_sit_mark();
long goto_list_mark();
void skip_to_control();
void get_rule_pos(long* position, long* line);
void set_rule_pos(long position, long line);
void get_rule_origin(const char** file, long* sequence, long* line);
const char* format_rule_pos();
void print_token(int channel, rule_token token);
bool is_token(int cls, int val);
