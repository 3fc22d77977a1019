// Texts of rule expressions, values and candidate calls for the traces.
// Every out buffer holds TRACE_TEXT_MAX bytes; longer texts are cut.
#pragma once
#include "bidding/rule_tree.h"

const int TRACE_TEXT_MAX = 1024;

struct gebot;
struct builtin_entry;

const char* type_name(int type);
const char* op_text(int op);
const char* format_value(int value, int type, bool tenths);
char* format_compare_node(char* out, const faktor* fak);
char* format_expr_factor(char* out, const term* first);
char* format_ausdruck(char* out, const ausdruck* tree);
char* format_builtin_call(char* out, const builtin_call* call);
char* format_praed_call(char* out, const praed_call* call);
char* format_zust_compare(char* out, const zustandsvergleich* rec);
char* format_conv_compare(char* out, const zustandsvergleich* rec);
void log_zust_compare(int channel, const zustandsvergleich* rec);
void log_conv_compare(int channel, const zustandsvergleich* rec);
const char* format_spec_flags(int flags);
void log_candidate(int channel, const gebot* c, int flag);
const char* praed_funkt_name(const praed_funkt_def* def);
const char* builtin_name(const builtin_entry* entry);
