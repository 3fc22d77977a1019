// Simulated deals: hidden hands dealt card by card after what each seat has
// shown, weighed against that knowledge; the same check judges a player's
// real hand after a call.
#pragma once
#include <cstdint>

#include "bidding/know_types.h"

struct hand_eval;

// The generator's random numbers: state x 214013 + 2531011, re-seeded at
// every hundredth attempt from the 300 primes 101..2153.
const int SIMUL_SEEDS = 300;
const int SIMUL_ATTEMPTS_MAX = 30000;
int simul_seed(int index);
struct simul_random {
  uint32_t state;
  void reseed(int attempt) { state = (uint32_t)simul_seed(attempt / 100); }
  int next() {
    state = state * 214013u + 2531011u;
    return (int)((state >> 16) & 32767) % 23;
  }
};

// Resets the generation for the seat (purpose 1: opening lead, 0: bidding).
void prepare_simul_deals(int seat, int budget, int for_lead);
// The next kept deal and its weight 34..100; 0 when none could be made.
int generate_simul_deal(hand_set* deal);
// Attempts made since the last prepare_simul_deals.
int get_simul_attempts();
// The real deal from the card table.
void deal_from_card_table(hand_set* deal);
// 0..100: how well the hand fits what the seat has shown (text may be null).
int check_simul_hand(int seat, int viewpoint, const hand_suit hand[4], hand_eval* eval,
                     const player_know* record, const player_know* partner, int generation, char* text,
                     int quiet);
// Logs when the seat's real hand does not fit the call it just made.
void check_call_against_hand(int seat, int viewpoint, int call);
