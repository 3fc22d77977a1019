// What the game core calls of the bidding engine (knowledge blocks, call
// choice, engine resets).
#pragma once
#include <cstddef>

struct player_know;

// Chooses (mode 0, adds the call), evaluates (1, the call becomes the proposed
// call), interprets the own call (2), the last call from a view (3) or
// another seat's call (4). given_call 255 = none.
int find_bid(int bidder, int viewpoint, int mode, int given_call);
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
// Enters the stated values of an explanation record into the bidder's
// knowledge with the update primitives.
void enter_know_record(int bidder, const player_know* record);
// Whether the convention path (up to four identifiers, -1 after the last) is
// in force for the seat's pair: the test of eval_konventionenvergleich.
bool is_convention_on(int seat, const int ids[4]);
// Grades a user's call (1 as the engine's .. 5) against the engine's own
// call; the engine's call and a criticism text (at most 320 bytes with its
// zero) through the outputs.
int check_user_bid(int user_call, int base_grade, bool evaluate, int* engine_call, char* text);
