// Settings and counters of one analysis, and the trick recursion of the p_q
// search: first-trick alternatives and the rest of the deal from a trick boundary.
#pragma once
#include <cstdint>
#include "search/base/search_types.h"

struct search_control {
  int32_t trick_rm_alpha;
  byte q_flag;
  byte lowered;
  int32_t first_choices;
  int32_t follow_limit, other_limit;
  byte one_suit;
  byte branch_mark;
  int32_t tricks_left;
  int32_t dcl_tricks_before;
  int32_t scen_suit;
  int32_t scen_counter;
  int32_t candidate;
  byte alpha_active;
  uint64_t alpha_mark;
  uint64_t work_count;
  uint64_t alpha_work_count;
  int32_t trace_depth;
};

extern search_control g_search;
void reset_search_control();

void set_trick_rm_alpha(int tricks, int q_flag);
int get_trick_rm_alpha();
void lower_trick_rm_alpha(uint64_t limit);
void set_first_choices(int n);
void set_nr_choices(int tricks_to_play, int one_suit);
// The limits as they are (the simulation sets its own), and the mark that a
// player of the trick already got more than one choice.
void set_nr_choices_values(int follow, int other, int one_suit);
void clear_branch_mark();

void calc_scen_tricks(int leader, int n, trick_pair so_far, trick_pair* out, int node);
void search_first_scenarios(search_result* best, int level, int node);
// Points the scenario cursors at the first scenario of the scenario suit.
void start_first_scenarios();

// Trick record of a search line (cards by seat, tags, leader, winner, count).
struct search_trick {
  byte card[4];
  byte tag[4];
  byte leader, winner, played;
  uint16_t n_pair, p_pair;   // two seats packed in the low bytes, 255 = none
};
void log_search_trick(int channel, const search_trick* t, int with_sides);

// Rest of the deal beyond the estimate (the rule-driven simulation); answers
// false while no simulation is built, and the estimate stands.
bool simulate_remaining_play(int leader, int n, trick_pair so_far, trick_pair* out, int node);

// The trick being analysed: the player to move, his candidate and the cards
// of the real trick before it.
struct first_trick_context {
  int player;
  int real_played;
  int trick_suit;
  int declaring_side;
  int tricks_needed;
};
extern first_trick_context g_first;
