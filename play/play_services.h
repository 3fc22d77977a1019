// What the game core calls of the card-play engine.
#pragma once
#include <cstdint>

// hint 0: chooses and plays the seat's card; hint 1: only proposes it.
// check level 0 hint, 1 user's card, 2 tutor, 3 claim.
void find_card(int seat, int hint, int check_level);
// Player message 30: prepares the seat's play assumptions.
void prepare_card_play(int seat);
// Player message 43: a card was played.
void update_play_knowledge(int seat);
// Player message 49: the play was taken back by a trick.
void take_back_play_views(int seat);
// Clears all play-assumption views at a new deal.
void clear_play_views();
// A deal started in mid-play: the seat's assumption view for that trick, made
// active (trick 13: the current one), the cards it has seen removed from its
// unknown cards, and the hidden hands' values split evenly.
void init_play_assumptions(int seat, int trick);
void set_active_player(int seat, int trick);
void remove_unknown_card(int suit, int rank);
void init_view_even_split(int seat);

// A side's play strength (side 0 N/S, 1 E/W): the current record, or the
// initial one for origin 'I'.
struct play_strength {
  int32_t deals;  // deals per card decision
  int32_t c;
  int32_t q;
  int32_t r;
  int32_t t;
  int32_t all_default;
};
const play_strength* get_play_strength(int side, char origin);
// Grades a user's card (1 fine .. 5); the engine's card and a comment (at
// most 320 bytes with its zero) through the outputs.
int check_user_card(int card, int* engine_card, char* comment);
// Grades a claim of the declaring side's tricks: 1 right, 5 wrong.
int check_user_claim(int tricks, char* comment);
