// Call-meaning records: what a chosen or interpreted call means, per
// viewpoint and bidder, beside the rule memory.
#pragma once
#include <cstdint>

struct player_mem {
  int32_t name;          // identifier, -1 none
  uint16_t kind;         // without the alert bit
  uint16_t kind_given;   // as given (bit 0 alerted)
  int32_t call;          // 0 none
  int32_t flags;         // option flags of the bid statement
  int32_t trump;         // 0..3, 4 none
  int32_t min_contract;  // 255 none
  uint16_t forcing;      // forcing flags
  uint16_t mark;         // 'P' or 'N'
};

const int PLAYER_MEM_COUNT = 34;

void alloc_player_mem();
void reset_player_mem();
void free_player_mem();
void select_player_mem(int viewpoint, int bidder, int scratch, bool copy);
void copy_scratch_player_mem(int from, int to);
void save_player_mem();
void restore_player_mem();
void spread_player_mem(int seat);

void record_call_meaning(const char* text, const player_mem* m, bool silent);
// The game core's form (bidding/rule_services.h) maps onto it.
player_mem* get_player_mem(int viewpoint, int bidder, int scratch);
int get_call_kind(int seat);
bool check_answer(int seat, int rel_seat, int id);
void log_bid_def(int channel, const player_mem* r);
