// The rule interpreter: a rule pass walks the compiled rule text, runs the
// bodies of situations whose conditions hold and collects candidate calls.
#pragma once
#include <cstdint>

const int COND_CACHE_SIZE = 300;
const int HAND_CACHE_SIZE = 100;
const int REPEAT_ROUNDS_MAX = 100;
const int PROTOCOL_LINE_MAX = 600;

void set_rule_context(int bidder, int viewpoint, int relation, int mode, int call);
int get_rule_mode();
int get_rule_relation();
int get_repeat_count();
void do_sit(int number, int selector, int weight);
void clear_cond_tree_cache();
void clear_hand_tree_cache();

[[noreturn]] void rule_syntax_error(const char* routine);
[[noreturn]] void rule_undeclared_error(const char* routine, int id);
[[noreturn]] void rule_kind_error(const char* routine, int id, char kind);
[[noreturn]] void rule_limit_error(const char* what);
