/*
 * Keeps one changeable table of function pointers, which starts as a copy of a constant one.
 * Callers replace entries through the returned reference, and a reset copies the constants back.
 */
#include "bidding/rule_calls.h"

#include "bidding/bid_context.h"
#include "bidding/builtins.h"
#include "bidding/candidates.h"
#include "bidding/knowledge.h"
#include "bidding/selection.h"

namespace {
// The initialiser is positional, so its order must follow the members of rule_calls.
constexpr rule_calls real_calls = {
    bind_builtins,          find_builtin,  eval_funktion, add_candidate,       add_listed_call,
    eval_konventionenvergleich, add_convention_item, open_convention_level, close_convention_level,
    end_conv,               fill_bid_context, is_opn,     is_ovc,              free_decl_list,
    get_select_log_amount,  get_select_indent,
};
rule_calls calls = real_calls;
}  // namespace

rule_calls& get_rule_calls() { return calls; }
void reset_rule_calls() { calls = real_calls; }
