// Rule folder settings, rule files and the identifier table.
#pragma once
#include <cstdio>
#include <cstdint>

#include "bidding/rule_tokens.h"

const int ID_TAB_SIZE = 1783;
const int BIDRULE_SUFFIX_MAX = 17;

enum RuleFileKind { RULE_FILE_TEXT = 2, RULE_FILE_IDS = 3, RULE_FILE_ID_TEXTS = 4 };

// Numbers of the identifiers named in kPredefNames (set as the identifier
// table loads).
const predef_ids_t& predef_ids();

void set_lang_bidid(char letter);
void set_bidrule_suffix(const char* text, int mark);
bool get_rule_dir(char* out);
FILE* open_rule_file(const char* name, int kind);

int load_id_table(int mode);
int get_id_count();
const char* get_id(int number);
const char* get_id2(int number);
void o_id(int channel, int number);
int id_set_type(int number, int type);
int id_get_type(int number);
int find_id_by_name(int* kind, int* type, const char* name);
int next_set_convention_id(int number);

// Tests: back to the start state (frees the display texts).
void reset_rule_files();
