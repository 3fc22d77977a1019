// The records the card-play engine shares during one card decision: the play
// context, the analysis context, the candidate table, the per-deal results
// and the user play info that the card and claim checks read.
#pragma once
#include <cstdint>

#include "bidding/know_types.h"
#include "core/tricks.h"
#include "core/types.h"
#include "search/search.h"

struct play_context {
  byte sees_all_hands;
  byte me, partner, declarer;
  byte sim_seat;          // 255 in the card play
  byte visible_hand;
  int32_t me_side, other_side, declarer_side;
  byte declaring;
  int32_t trump;          // 0..3, 4 = notrump
  int32_t trick;
  TrickRecord trick_copy;
  int32_t cards_in_trick;
  byte leader, winner;
  byte lead_card, winning_card;
  int32_t lead_suit, winning_suit;  // 255 when none
  int32_t lead_rank, winning_rank;  // 15 when none
  int32_t last_dcl_suits, last_dcl_card, last_dcl_leader;
  int32_t plan_horizon;   // -1 inactive
  byte can_follow;
  byte unchecked_deal;
  int32_t current_deal;
  int32_t ops;
};

// Written by the first plausibility stage.
struct decision_flags {
  byte iso_suit, all_equiv, no_win, many_high, top_is_me;
};

struct analysis_context {
  hand_set known;
  hand_set deal;
  hand_set start_known;
  hand_set start_deal;
  hand_set* stored_deals;   // survives the zeroing
  int32_t stored_capacity;  // survives the zeroing
  int32_t simul_budget;
  int32_t pq_ops, r_ops;
  int32_t r_budget;
  int32_t r_deals, pq_deals;
  int32_t n_unknown;
  int32_t q_depth;
  byte one_deal;
  byte deep;
  decision_flags flags;
  byte unknown_cards[26];
};

const int MAX_CANDIDATES = 13;

struct candidate_row {
  byte card;              // 255 = removed
  int16_t eq;
  int16_t sel;
  int16_t win[4];
  int16_t low;
  int16_t win_pct[4], low_pct;
  int16_t vari;
  int16_t goal;
  search_result result;
  int32_t plausi[2], loc_plausi[2];
  int32_t plausi_score;
};

struct candidate_table {
  int32_t count;
  candidate_row row[MAX_CANDIDATES];
};

struct deal_result {
  search_result cand[MAX_CANDIDATES];
  int16_t weight;
};

struct user_play_info {
  byte player;            // 255 = invalid
  int32_t trick;          // 13 = none
  TrickRecord trick_rec;
  TrickRecord prev_trick_rec;
  byte sees_all;
  byte weak_done, defense_done, signal_done;
  byte cards[MAX_CANDIDATES];
  int32_t diff[MAX_CANDIDATES];
  int16_t mark[MAX_CANDIDATES];
  int16_t ok[MAX_CANDIDATES];
  int32_t best;
};

// The estimate sums of the analysed deals: the search's per-seat and suit
// counts and top counts, then the remaining record (ESTIMATE_RECORD counters).
const int ESTIMATE_COUNTERS = 172;
const int ESTIMATE_RECORD = 68;
const int ESTIMATE_RECORD_START = ESTIMATE_COUNTERS - ESTIMATE_RECORD;

play_context* get_play_context();
analysis_context* get_analysis_context();
candidate_table* get_candidate_table();
// Deal index 0..the largest 3n limit - 1.
deal_result* get_deal_result(int deal);
int get_deal_result_capacity();
// The search's result row of a deal (same indices), lent to the search in the
// request.
deal_result_row* get_result_row(int deal);
// The request the card decision's analyses are made from.
search_request* get_search_request();
// Null before the play set-up made it.
user_play_info* get_user_play_info();
user_play_info* make_user_play_info();
int16_t* get_estimate_sums();
