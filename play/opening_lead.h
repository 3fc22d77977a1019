// The opening lead of a computer defender: suit scores from the auction's
// picture, the conventions' card in each suit, the ranking of the
// candidates and the optional lead simulation with its corrections.
#pragma once
#include <cstdint>

#include "bidding/know_types.h"

// One card of the leader's hand; the table holds 13, spades first, each suit
// from the ace down.
struct lead_candidate {
  int16_t card;
  int16_t suit_score;
  int16_t pref;       // -1 never, higher better, 120 forced
  int16_t order;      // 0 the lead .. 13 not a candidate
  int16_t rel_value;  // 100 the best, 0..80 the others
  int16_t rank_slot;  // entry k: index of the k-th ranked candidate, 13 empty
  int16_t meaning;
  int16_t sim_points, sim_imps, sim_mp, sim_tricks, sim_aux, sim_deals, sim_count;
};

const int FORCED_PREF = 120;
// Meanings of the forced cards.
const int MEANING_LOW_TRUMP = 17, MEANING_PARTNER_RUFF = 18, MEANING_TRUMP_ACE = 19;

// The card led (255 on failure). simulate: run the lead simulation and its
// corrections; check: passed to the simulation, skips the IMP deductions.
int make_attack(int leader, int simulate, int check, lead_candidate table[13]);

// Touching cards and cards of a seven or lower that follow a card of the
// same suit form a group; the group's best preference (ties: the higher
// card) is its candidate.
void mark_lead_groups(const lead_candidate table[13], bool candidate[13]);

// What the suit scoring reads: the leader's knowledge of the four seats
// (index = seat) and the contract.
struct lead_scene {
  int leader;
  int strain, level;
  int simulate;
  int void_flag;  // the leader is void in a side suit (any suit at notrump)
  const player_know* know[4];
};
const int LEAD_FEATURE_TEXT = 400;
// Score of one suit with cards; the features go to text (" name value ").
// May force a card of table (null: nothing forced).
int score_lead_suit(const lead_scene* scene, int suit, lead_candidate* table, char* text);
// The entry holding the card gets pref 120 and the meaning; nothing when
// the leader does not hold it.
void force_lead_card(lead_candidate table[13], int suit, int rank, int meaning);

// The lead simulation over generated deals (the call choice's, set at
// start-up): fills the simulation fields, answers the number of deals
// simulated (0 none). Without one the lead is taken without simulation.
typedef int (*lead_simulation)(int leader, int check, lead_candidate table[13], int min_diff);
void set_lead_simulation(lead_simulation simulate);
