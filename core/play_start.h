// A prepared play-start position: the deal begins after some tricks or inside
// a trick, with its contract already set. The record of the position; the
// game starts the deal from it (game/play_start.h).
#pragma once
#include <cstdint>

// Twelve words; contract 0 = none.
struct play_start {
  int32_t contract;      // call code
  int32_t double_state;  // 1, 2, 4
  int32_t declarer;
  int32_t tricks_played;
  int32_t tricks_won;    // by the declaring side
  int32_t trick_cards[4];  // the trick in progress by seat; 255 none
  int32_t leader;        // of the trick in progress
  int32_t spare;
  int32_t card_count;    // cards in the trick in progress, 0..4
};

// A prepared play-start position is stored for the deal.
bool has_play_start();
// Stores the position (a contract 0 forgets it).
void store_play_start(const play_start* position);
// The stored position (all zero when none).
void get_play_start(play_start* out);
// Forgets the stored play-start position.
void clear_play_start();
// Taking back is allowed at this point of a prepared play start.
bool is_undo_allowed_by_play_start();
// Sets the contract of the stored play-start position and counts the tricks
// already played from the cards dealt.
void apply_play_start_contract();
