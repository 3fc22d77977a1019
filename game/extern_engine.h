// Adapter for the external engine library that a side may use for its calls
// or its cards. The library (LIB/WBRIDGE5/WB_1.so below the installation
// folder) exports `wb_dll`, which takes the parameter block below and answers
// by appending one call or one card to it.
#pragma once
#include <cstdint>

// 936 bytes, all fields 32-bit little-endian.
struct Wb5Block {
  int32_t cheating;        // always 0
  int32_t level;           // (play-strength deals + 5) / 10
  int32_t dealer;          // seat + 1
  int32_t vulnerability;   // 0 none, 1 N/S, 2 E/W, 3 both
  int32_t hands[16];       // [suit * 4 + seat]: bit r for rank r
  int32_t call_count;
  int32_t calls[64];       // 1..35 bids, 0 pass, -1 double, -2 redouble, 36 other
  int32_t wb_words[2];     // written by the library
  int32_t unused[40];
  int32_t card_count;
  int32_t card_ranks[52];  // 1 << rank, in the order of play
  int32_t card_suits[52];  // suit + 1
  int32_t wb_words2[2];    // written by the library
};
static_assert(sizeof(Wb5Block) == 936, "parameter block layout");

extern "C" typedef void (*Wb5Entry)(Wb5Block* block);

const char* const WB5_LIBRARY_PATH = "LIB/WBRIDGE5/WB_1.so";

// Clears the block-filled flag (new deal).
void wb5_reset();
// Player message 20 for a computer seat: fills the parameter block once.
void wb5_new_deal(int seat);
// Chooses and adds the seat's call through the library; the own engine
// chooses when the library is missing or its answer cannot be taken.
void wb5_make_bid(int seat);
// Chooses and plays the seat's card through the library, with the same
// fall-back to the own engine.
void wb5_make_move(int seat);

// Block encodings of a call code (and back; 255 for a value that is none).
int wb5_call_value(int call);
int wb5_value_to_call(int value);
const Wb5Block* wb5_get_block();

// Unloads the library and clears the adapter (tests).
void reset_extern_engine_state();
