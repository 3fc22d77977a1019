// The penalty-double hand check: does the hand hold the defence that the
// scene of a penalty double needs (expected defensive tricks against the
// scene's contract).
#pragma once
#include <cstdint>

#include "bidding/hand_eval.h"

struct penalty_scene;

// The scene's view of one suit around seat a (percent chances by top card).
struct penalty_suit_summary {
  hand_suit holding;
  int16_t min_len[4], exp_len[4], max_len[4];
  int16_t hcp_min[4], hcp_exp[4];
  int16_t tps[4];
  int16_t p_partner[TOP_CARDS], p_rho[TOP_CARDS], p_lho[TOP_CARDS];
};

const int PENALTY_TEXT_SIZE = 64;
// 0..100: how far the hand exceeds the defence the scene needs; text holds
// PENALTY_TEXT_SIZE bytes. The impossible flag is always cleared.
int has_penalty_hand(int seat, const hand_suit* hand, const hand_eval* eval, bool* impossible, int trump,
                     const penalty_scene* scene, char* text);
void summarize_penalty_suit(int seat, int suit, const penalty_scene* scene, penalty_suit_summary* summary);
void log_penalty_suit(int seat, int suit, const penalty_suit_summary* summary);
