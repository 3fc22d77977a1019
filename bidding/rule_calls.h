// What the rule language calls of the parts that give its rules their
// effect: the built-ins, the candidate calls, the conventions, the bid
// context and the selection (and the card play's deal check of the opening
// and overcall tests). One record, filled with the real functions; the rule
// language's tests put their stand-ins in it and take it back with
// reset_rule_calls().
#pragma once

#include "bidding/know_types.h"

struct builtin_entry;
struct builtin_call;
struct rule_value;
struct gebot;
struct zustandsvergleich;
struct decl_node;
struct hand_eval;

struct rule_calls {
  // Built-ins.
  void (*bind_builtins)();
  builtin_entry* (*find_builtin)(int id);
  void (*eval_funktion)(rule_value* out, int seat, builtin_call* call);
  // Candidate calls.
  void (*add_candidate)(int seat, const char* file, long line, gebot* definition, int owner);
  void (*add_listed_call)(const char* file, long line, int call, int priority, int list_kind);
  // Conventions and the bid context.
  void (*eval_konventionenvergleich)(rule_value* out, int seat, const zustandsvergleich* detail);
  void (*add_convention_item)(int id);
  void (*open_convention_level)();
  void (*close_convention_level)();
  int (*end_conv)();
  void (*fill_bid_context)();
  int (*is_opn)(int call, int position, int seat, int pe, const hand_suit* hand, const hand_eval* eval);
  int (*is_ovc)(int test, const ovc_entry* record, int seat, int pe, const hand_suit* hand,
                const hand_eval* eval);
  // Selection.
  void (*free_decl_list)(decl_node* list);
  int (*get_select_log_amount)(int channel, int seat);
  const char* (*get_select_indent)();
};

rule_calls& get_rule_calls();
// Puts the real functions back.
void reset_rule_calls();
