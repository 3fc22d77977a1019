// Was another suit of the leader's hand a clearly better lead? Honour
// holdings, lengths, the suits the auction has shown and a few special
// situations rate one pair of suits.
#pragma once
#include <cstdint>
#include "bidding/know_types.h"

// Per seat and suit: minimum length in cards, expected length in tenths.
struct lead_summary {
  int16_t min_len[4][4];
  int16_t exp_len[4][4];
};

const int LEAD_REASON_SIZE = 64;

// From the viewer's bidding-shown record of the auction.
void build_lead_summary(int viewer, int own, lead_summary* out);
// 0..100: how much better a lead of suit t would have been than card.
int rate_lead_suit(const hand_suit* hand, const lead_summary* summary, int leader, int card, int t, char* reason);
// 0..100: how much better s2 is than s1 as a lead (50 neutral).
int is_better(const hand_suit* hand, const lead_summary* summary, int s1, int s2, int leader, char* reason);
// The same judged more strictly; flag is only logged.
int is_much_better(const hand_suit* hand, const lead_summary* summary, int s1, int s2, int leader, int flag,
                   char* reason);
