// Trick scenarios: complete tricks built from the candidate cards of each
// player, with a branch descriptor telling where each alternative departs.
#pragma once
#include <cstdint>
#include "search/base/search_types.h"

struct scen_trick {
  byte card[4];
  byte tag[4];
  byte leader, winner, count, win_side;
  byte n_pair[2], p_pair[2];
  uint16_t row_after;     // the trick suit after the trick
  uint16_t trump_row;     // the trump suit after the trick, 0 = unchanged
  scen_trick* next;
};

struct branch_desc {
  byte level_mask;
  byte departure;
  uint16_t disc_row[4];   // per suit the state after a discard from it
  byte disc_flag[4];
  uint16_t extra_count;
  uint16_t extra[12];     // earlier states of suits that lost two discards
  branch_desc* next;
};

struct scenario_record {
  byte kind;              // 0 none, 5 first trick of the analysis
  byte leader;
  byte flags[10];         // the evaluation request of the suit
  int32_t count;
  uint32_t stamp;
  uint16_t trump_row;
  scen_trick* first;
};

struct branch_record {
  branch_desc* first;
  int32_t open_tricks;
  byte requests[4][10];   // the evaluation requests of the four suits, by suit
};

// The alternatives of the trick under way in the suit (first trick of the analysis).
void build_first_scenarios(scenario_record* rec, branch_record* br, int suit, int trump, int side);
// The alternatives of a trick that the side leads in the suit state of row
// (kinds 1..4: 1 and 3 take the first lead, 2 and 4 the second; 3 and 4
// allow two cards to a follower).
void build_scenarios(scenario_record* rec, branch_record* br, uint16_t row, int side, int kind);
// Releases the suit states the lists reference and frees the records.
void free_scen_tricks(scen_trick* first);
void free_scenario_list(scenario_record* rec);
void free_scenarios(scenario_record* rec, branch_record* br);

// The scenario records of the four suits for the current deal.
// Per suit: the alternatives of the first trick of the analysis and the
// evaluation requests the estimates leave for it.
scenario_record& suit_scenarios(int suit);
branch_record& suit_branches(int suit);
