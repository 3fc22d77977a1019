// Generation of the hidden hands for a card decision: every card the seat
// to play cannot see goes to one of the two hidden hands, steered by the
// active view's card probabilities and by the splits of the deals so far.
#pragma once
#include <cstdint>
#include "search/search.h"

// Card locations over the analysed deals, per hidden slot and suit.
struct suit_statistics {
  int32_t length[6];          // deals with that length (0..5)
  int32_t card[13];           // deals holding the card
  int32_t card_by_length[6][13];
  int32_t length_sum;
  int32_t single_king, single_queen;
};
struct deal_statistics {
  suit_statistics slot[2][4];
  int32_t deals;
  int32_t percentages;  // 1: the counters are percentages of the deals
};

const int GENERATOR_TRACE_SIZE = 4096;

// Completes one deal: deal = known plus the unknown cards as dealt, and
// start_deal = start_known plus the same cards. hidden0 and hidden1 are the
// hidden seats in slot order. The cards are noted as played in the active
// view (the caller saves and restores it). Attempt 0 starts a decision.
void distr(int attempt, const byte* unknown, int count, int hidden0, int hidden1, bool last_rejected,
           const search_deal* known, search_deal* deal, const search_deal* start_known, search_deal* start_deal,
           const char** trace);
void add_deal_statistics(const search_deal* deal, int seat);
// Takes back a deal counted in before its analysis that was not taken.
void remove_deal_statistics(const search_deal* deal, int seat);
// The statistics as percentages, or nullptr before 20 deals.
const deal_statistics* get_deal_statistics();
void reset_deal_statistics();
// The generator's state within a decision after attempt 0: what an attempt
// reads and leaves to the next (random state, per-card counts, the forcing
// of the attempt before; the statistics change only as deals are counted in
// or out). A snapshot taken before attempts that are then not taken after
// all puts the generator back as if they never ran.
struct generator_snapshot {
  uint32_t random;
  int hand0_count[52];
  int last_forcing_count;
  bool second_try_before;
};
void save_generator(generator_snapshot* out);
void restore_generator(const generator_snapshot& in);
// Trace level of the generation (2: the set-up and steering lines).
void set_generation_trace(int level);
int get_generation_trace();
// The generator's state and its seed for an attempt (tests).
uint32_t get_generator_state();
