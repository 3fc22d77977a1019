// The bid list's content without its window: every call the seat to call may
// make now, each tried on the real auction and taken back at once, with what
// the partnership's system says it shows and, when asked for, the engine's
// criticism of it. Plain C++ over the game core and the bidding engine.
#pragma once
#include "bidding/bid_information.h"

// One record per call, indexed by call_code_to_index (Double 36, Redouble 37:
// every call keeps its own slot); 38 stays empty.
const int BID_LIST_RECORDS = 39;

struct bid_list_content {
  int bidder;
  int viewpoint;
  int round;     // bidding round of the bidder, from 1
  bool grading;  // the engine's criticism was added
  int proposed;  // the engine's own call when grading, else 255
  int count;     // records in use, positions 0..count-1
  bid_info_entry records[BID_LIST_RECORDS];
};

// Highest level listed with the level in force at the bidder's turn.
int bid_list_limit(int level_in_force);
// Fills the content for the seat to call. The auction, the contract, the
// knowledge blocks and the call meanings are as they were afterwards.
void fill_bid_list(bid_list_content* out);
// The record whose line has this position, null when none.
const bid_info_entry* find_bid_list_line(const bid_list_content* content, int position);

// The call meaning and knowledge record of a player (255: the viewpoint
// itself) in the viewpoint's best or mirror block; either out may be null.
// While a trial call is calculated the meaning is the trial's.
void get_know_records(int viewpoint, int player, bool best, player_mem** meaning, player_know** know);

// A trial call's meaning and knowledge as the viewpoint reads them while the
// trial runs (in a tournament another viewpoint reads the bidder's meaning
// from the bidder's own records).
void read_trial_records(int viewpoint, int bidder, player_mem** meaning, player_know** know);
