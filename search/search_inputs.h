// What the card-play search reads from the play driver (find_card) and writes
// back into its candidate list and result rows. Everything the search needs
// of the game in progress comes in here: it reads no live game state itself.
#pragma once
#include <cstdint>
#include "core/types.h"
#include "search/base/search_types.h"

// A closed trick of the deal in play.
struct closed_trick {
  byte card[4];          // by seat, 255 = none
  byte leader;           // 255 = not played
};

// The analysed trick as the play driver sees it.
struct trick_view {
  byte player, partner, declarer, plays_for;
  byte my_side, other_side, declaring_side, my_side_declares;
  byte trump;            // strain, 4 = notrump
  byte trick;            // 0..12
  byte card[4];          // by seat, 255 = none
  byte leader, winning_seat, played;
  byte led_card, winning_card, led_suit, led_rank, winning_suit, winning_rank;
  byte holds_led_suit;
  byte sees_all_hands;
  byte suit_flag[4];     // per suit: shown out by a hidden hand (play knowledge)
  byte last_dcl_lead, last_dcl_leader;
  byte suits_led_since[4];
  byte skip_dcl_tops;
  int32_t contract_level;
  byte declarer_tricks;  // the declaring side's tricks before this trick
  closed_trick closed[13];   // the tricks before this one
};

struct analysis_settings {
  int32_t origin;        // 1 bidding simulation, 2 card play
  int32_t deals;
  int32_t deal_index;    // 0 = first deal
  int32_t r_run;
  int32_t store_mode;
  byte yield_now;        // 1: give the processor away at the start of a long analysis (closed room)
};

struct possible_card_entry {
  byte card;             // 255 = empty entry
  uint16_t equal_mark;   // 0 own search, 1 adjacent but searched, 2 copy of the entry before
  uint16_t tree_wish;
  uint16_t winner_count[4];
  uint16_t low_count;
  search_result average;
};

struct possible_cards {
  int32_t count;
  possible_card_entry entry[13];
};

struct result_slot {
  search_result result;
  int32_t copy_mark;     // entry index + 9 when copied from the entry before
};

struct deal_result_row {
  result_slot slot[13];
  uint16_t weight;
  uint16_t analysed;
  uint64_t work_count;
};

trick_view* get_trick_view();
analysis_settings* get_analysis_settings();
possible_cards* get_possible_cards();
deal_result_row* get_deal_result_row(int deal);
int get_extra_scenario_count(int seat);
int get_p_param(int id);
int get_pb_card_prob(int player, int suit, int rank);
int get_tricks_score(int tricks);

// What the auction showed of a player's cards: percent per suit and rank.
struct shown_cards {
  byte card_prob[4][13];
};
// Where the suit schemes read what the auction showed: a viewpoint's picture
// of a player, and the picture a bid or lead simulation assigned to a seat
// (null outside one). The bidding knowledge fills it when its blocks are
// made; until then nothing is shown. Kept by search/schemes/auction_view.cpp.
struct auction_view {
  const shown_cards* (*seen)(int viewpoint, int player);
  const shown_cards* (*simulated)(int seat);
};
void set_auction_view(const auction_view& view);
const auction_view& get_auction_view();
