// The records the card-play engine shares during one card decision: the play
// context, the analysis context, the candidate table, the per-deal results
// and the user play info. The play driver owns and fills them.
#pragma once
#include <cstdint>

#include "bidding/know_types.h"
#include "core/tricks.h"
#include "search/base/search_types.h"

// The seat to play and the trick as it stands.
struct play_context {
  byte sees_all_hands;
  int32_t me;
  int32_t partner;
  int32_t declarer;
  int32_t sim_seat;      // 255 in the card play; the lead simulation's seat
  int32_t visible_hand;  // dummy, or the declarer when me is dummy
  int32_t me_side, other_side;
  int32_t declarer_side;
  byte declaring;
  int32_t trump;  // 0..3, 4 = notrump
  int32_t trick;  // 0..12
  TrickRecord trick_copy;
  int32_t cards_in_trick;  // 0 = me leads
  int32_t leader, winner;
  int32_t lead_card, winning_card;  // 255 when cards_in_trick is 0
  int32_t lead_suit, winning_suit;  // 255 when none
  int32_t lead_rank, winning_rank;  // 15 when none
  int32_t last_dcl_suits, last_dcl_card, last_dcl_leader;
  int32_t plan_horizon;  // -1 inactive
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
  hand_set* stored_deals;
  int32_t stored_capacity;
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

struct candidate_row {
  byte card;  // 255 = removed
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
  candidate_row row[13];
  int32_t count;
};

struct deal_result {
  search_result cand[13];
  int16_t weight;  // 0..100
};

struct user_play_info {
  int32_t player;  // 255 = invalid
  int32_t trick;   // 13 = none
  TrickRecord trick_rec;
  TrickRecord prev_trick_rec;
  byte sees_all;
  byte weak_done, defense_done, signal_done;
  byte cards[13];  // 255 = none
  int32_t diff[13];
  int16_t mark[13];
  int16_t ok[13];
  int32_t best;
};
