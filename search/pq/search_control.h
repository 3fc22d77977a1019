// Limits of one p_q analysis and its trick recursion: first-trick
// alternatives and the rest of the deal from a trick boundary.
#pragma once
#include <cstdint>
#include "search/base/search_state.h"
#include "search/base/search_types.h"
#include "search/search.h"

int get_trick_rm_alpha();
void lower_trick_rm_alpha(uint64_t limit);
void set_nr_choices(int tricks_to_play, int one_suit);
// The limits as they are (the simulation sets its own), and the mark that a
// player of the trick already got more than one choice.
void set_nr_choices_values(int follow, int other, int one_suit);
void clear_branch_mark();

void calc_scen_tricks(int leader, int n, trick_pair so_far, trick_pair* out, int node);
void search_first_scenarios(search_result* best, int level, int node);
// Points the scenario cursors at the first scenario of the scenario suit.
void start_first_scenarios();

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
first_trick_context& first_trick();
