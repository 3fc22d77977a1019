// What a call shows, as the lines of the bid list and the bid information
// window draw it: one record per call, filled from the bidding engine's call
// meaning and knowledge record of the seat that (would) make it, and the list
// of the auction's recorded calls with the rule of which of them are shown.
// Plain C++ over the game core and the bidding engine.
#pragma once
#include <cstdint>

struct player_mem;
struct player_know;

const int BID_INFO_TEXT = 160;

struct bid_info_record {
  int32_t position;       // order of the line in its list
  int32_t seat;           // 255: a candidate of the bid list
  int32_t call_index;     // index the call has (or would have) in the auction
  int32_t call;           // 255: empty record
  uint8_t no_meaning;
  uint8_t artificial;
  int32_t forcing;        // 1 one round, 2 game, 4 up to the limit
  int32_t forcing_limit;  // call code
  int32_t trump;          // 0..3, 4 none
  const char* help_topic; // null: none
  char strength[40];
  char convention[64];
  char summary[BID_INFO_TEXT];
  char lines[3][BID_INFO_TEXT];  // description lines 2..4
};

void init_bid_info(bid_info_record* r);
// The call's marks, forcing, trump and texts from its meaning and the record
// of what it showed (knowledge stamps of the call at r->call_index). A meaning
// of another call (the rules gave the call none) leaves the no-meaning mark.
void fill_bid_info(bid_info_record* r, int seat, const player_mem* meaning, const player_know* know);
// Appends a text to the first empty description line; false when all three
// are in use (the text is dropped).
bool add_bid_info_line(bid_info_record* r, const char* text);

// The call meaning and knowledge record of a player (255: the viewpoint
// itself) in the viewpoint's best or mirror block; either out may be null.
// While a trial call is calculated the meaning is the trial's.
void get_know_records(int viewpoint, int player, bool best, player_mem** meaning, player_know** know);

// The recorded calls of the auction.
const int BID_INFO_MAX = 40;
enum { BID_INFO_ROUTINE_PASS = 1, BID_INFO_USER_SIDE = 2 };
struct bid_info_list {
  int32_t count;
  bid_info_record records[BID_INFO_MAX];
  int32_t flags[BID_INFO_MAX];
};
// Records the seat's call just made; its index when it is shown now, else -1
// (also for seat 255, a full list or missing knowledge).
int add_bid_info_entry(bid_info_list* list, int seat);
// Next index to show in auction order (restart: from the first); -1 at the end.
int next_bid_info_entry(bid_info_list* list, bool restart);
