// Evaluation of one hand against single statements of the auction: points,
// suit lengths and quality, controls, aces and kings, stoppers, notrump
// shape. Lengths are tenths of a card, points tenths of a point. No state,
// no allocation: the records live on the caller's stack.
#pragma once
#include <cstdint>
#include "bidding/know_handover.h"
#include "bidding/know_types.h"

// Top cards in the probability rows: ace, king, queen, jack, ten, nine.
const int TOP_CARDS = 6;

struct suit_eval {
  int32_t len, adj_len, min_len, max_len;
  int32_t hon_value;
  int32_t tp_low, tp_high;
  int32_t fit_min, fit_max;  // fit_max -1: not computed
  uint16_t top_prob[TOP_CARDS];
};

struct hand_eval {
  suit_eval suits[4];
  int32_t suit_order[4];  // longest first
  int32_t hcp, tp;
};

// hand null: re-derive from the stored len and hon_value. alt chooses the
// honour scale by its suit lengths (null: the hand itself).
void evaluate_hand_suits(const hand_suit* hand, const hand_suit* alt, hand_eval* eval);
void adjust_fit_points(hand_eval* eval, int suit, const int32_t partner_min[4], const int32_t partner_max[4]);
// Agreed suit outside 0..3: none.
void count_hand_controls(const hand_suit* hand, int agreed, int* sum, int* max);
bool check_suit_honours(const hand_suit* holding, const suit_eval* eval, bool* impossible, int rank, int min,
                        int max);
bool suit_has_stopper(const hand_suit* holding, int grade);
bool check_shown_stopper(const hand_suit* holding, const suit_eval* eval, bool* impossible, int grade);
bool check_suit_control(const hand_suit* holding, const suit_eval* eval, bool* impossible, int grade);
// rank 12 counts aces, 11 kings.
bool check_ace_king_count(const hand_suit* hand, const hand_eval* eval, bool* impossible, int rank,
                          const ace_statement* statement);
// 100 minus the chance that the hand is a notrump hand in the range.
int check_nt_range(const hand_eval* eval, int opponent, int min, int max, int strictness);
// Rank of the n-th highest card: ace .. ten for 0..4, the nine beyond.
int nth_honour_rank(int n);
