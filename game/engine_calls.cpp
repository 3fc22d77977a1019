/*
 * Keeps one shared, writable table of engine functions that callers reach by reference, so entries
 * can be exchanged at run time; a constant copy of the real functions restores it.
 */
#include "game/engine_calls.h"

#include "bidding/rule_services.h"
#include "game/call_choice.h"
#include "game/call_grading.h"
#include "game/user_grading.h"
#include "play/play_services.h"

namespace {
constexpr engine_calls real_calls = {find_bid,      mini_exec_bid,         enter_know_record,
                                     find_card,     prepare_card_play,     update_play_knowledge,
                                     check_user_bid, check_user_card,      check_user_claim};
engine_calls calls = real_calls;
}  // namespace

engine_calls& get_engine_calls() { return calls; }
void reset_engine_calls() { calls = real_calls; }
