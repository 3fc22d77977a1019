// The request of one analysis: everything the card-play search needs of the
// game in progress, filled by the caller (the play driver, the call
// simulation) and copied into the session, and the answer it gives back. The
// search reads no live game state and calls nothing of its callers.
#pragma once
#include <atomic>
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
  int64_t deadline_ns;   // steady clock: the analysis stops once it is past (0 = none)
  // Raised by the caller while the analysis runs: it stops as at the deadline
  // (null = none).
  const std::atomic<bool>* stop;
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

// The engine an analysis runs.
enum search_engine : byte { ENGINE_P_Q = 0, ENGINE_R = 1 };

const int SEARCH_PARAMS = 37;   // play parameters by id 1..36 (0 unused)

struct search_request {
  search_deal deal;              // the hands of all four seats
  byte engine;                   // search_engine
  trick_view view;
  analysis_settings settings;
  possible_cards cards;          // the candidates with their marks and counts so far
  int32_t extra_scenarios[4];    // per seat: scenarios beyond the first-trick ones
  int32_t p_param[SEARCH_PARAMS];
  byte card_prob[4][4][13];      // seat, suit, rank: percent that the hidden seat holds it
  int32_t tricks_score[14];      // score of the declaring side by its tricks
  // The result rows of the analysis series, one per deal, lent by the caller:
  // the analysis writes the row of settings.deal_index and reads the others'
  // weights; the decision tree merges over them. Null: the session's own
  // four rows (deal & 3), enough for analyses of one deal.
  deal_result_row* rows;
  int32_t row_count;
};

struct search_answer {
  // 0 every candidate has its slot, 1 deal rejected, 2 abandoned, 3 stopped at
  // the deadline (the row is empty and the candidates' counts as they came)
  int32_t status;
  possible_cards cards;          // the candidates' marks and counts after the analysis
};

// The score of a tricks count from a table of 14; counts outside 0..13 go on
// the slope of the table's nearest end.
inline int score_of_tricks(const int32_t table[14], int tricks) {
  if (tricks < 0) return table[0] + (table[1] - table[0]) * tricks;
  if (tricks > 13) return table[13] + (table[13] - table[12]) * (tricks - 13);
  return table[tricks];
}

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
