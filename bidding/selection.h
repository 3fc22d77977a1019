// Bid selection: the selectable calls a choosing rule pass leaves, their
// order for the simulation, the choice from the simulated results, and the
// extra calls that callers outside the bidding want simulated.
#pragma once
#include <cstdint>

#include "bidding/call_meaning.h"
#include "bidding/candidates.h"
#include "bidding/know_types.h"

struct decl_node;
void free_decl_list(decl_node* list);
int get_select_log_amount(int channel, int seat);
const char* get_select_indent();

// What the simulation found for one call (points, IMPs in tenths against the
// reference call, matchpoints with 100 = equal, reserved, deals in all, deals
// with a computed difference, deals with the same result).
struct sim_result {
  int16_t p, i, m, reserved, total, calc, same;
};

struct selectable_call {
  gebot def;             // copy of the candidate's definition (its tree is not owned)
  player_know shown;     // the bidder's mirror record after the trial (no relation list)
  player_mem meaning;    // the call's meaning from the trial (flags 0x08: penalty double)
  int32_t eval_kind;     // 999 not yet evaluated
  int32_t eclass;        // 0 sound .. 5000
  int32_t distance;      // between the call's meaning and the hand
  sim_result result;
  int16_t seat, level, mark;
  char state;            // '=', '?', '+', '#', '*', '"'
  uint8_t fallback, origin;
};

const int SELECTABLE_MAX = 16;

// The live list (the rule pass and the hand variation work on it).
int get_selectable_count();
selectable_call* get_selectable_call(int index);
void clear_selectable_calls();
void add_selectable_call(int seat, int candidate, const gebot* definition, int level, int fallback);
// A cleared record at the end of the live list for a call the rules did not
// propose (null when the list is full).
selectable_call* append_selectable_call();
// A bid past the five level in a suit neither the bidder (his mirror
// record) nor his partner (as the bidder knows him) has shown four cards in:
// only the rules may choose it, never the simulation or the grading.
bool bids_unshown_suit_past_five(int seat, int call);
// A bid at the five level or higher in a suit partner has not supported,
// while partner has shown four cards of his own in a suit the bidder has not
// supported: the simulation's "preference war" (each partner bidding his
// own suit again, level after level). Only the rules may choose it.
bool bids_own_suit_over_partners(int seat, int call);
// Number of calls to simulate (1: no simulation); mode 0 auto, 1 off, 2 ext.
int order_selectable_calls(int seat, int mode, int max_deals, int user_call);
// On the saved copy, by position in the order.
int get_ordered_call(int position, int* alert);
void store_sim_result(int position, const sim_result* result);
void eliminate_ordered_call(int position);
void push_selectable_calls();
void pop_selectable_calls();
// The chosen call (pass when the list is empty), its alert value through alert.
int select_simulated_call(int seat, int* alert, int ordered, int deals);
// The variation distance of the hand variation (0 when none runs; the
// call variation sets it).
void set_vary_step(int distance);
int get_vary_step();
bool is_varying_hand();
// While an additional call is explained (the call variation switches the
// noting on around it): keeps the definition that explained it in the
// scratch entry past the list.
void set_noting_definitions(bool on);
void note_interpreted_definition(const gebot* definition, int level);

// Extra calls to be simulated, named by the call grading or the simulation list.
void set_extra_sim_candidates(int deals, int count, const int* calls);
bool has_extra_sim_candidates();
int get_extra_sim_count();
int get_extra_sim_call(int index);
bool is_extra_sim_candidate(int call);
int get_extra_sim_deals();
struct extra_sim_entry {
  int16_t call, best;
  sim_result result;
};
const extra_sim_entry* find_sim_result(int call);
const extra_sim_entry* get_best_sim_result();
