// What the game calls of the bidding engine (knowledge blocks, engine
// resets, conventions).
#pragma once
#include <cstddef>

struct player_know;

// Knowledge of a new deal for the viewpoint (player message 20).
void fill_adv_know(int viewpoint);
// The bidding knowledge handed to the play after dummy is seen (message 40).
void know_after_dummy(int viewpoint);
// Checks and logs the knowledge of the finished auction.
void check_have_bidding_info();
// 1: end of an auction with a contract; 2: new deal.
void reset_engine_state(int kind);

// The explanation record of a human has the player_know layout.
size_t get_player_know_size();
// Whether the convention path (up to four identifiers, -1 after the last) is
// in force for the seat's pair: the test of eval_konventionenvergleich.
bool is_convention_on(int seat, const int ids[4]);
