// What the play driver calls of the opening lead and of the plausibility
// stages. driver_seams.cpp answers with plain stand-ins (weak) until those
// parts are linked: the first legal card as the lead, no plausibility change.
#pragma once
#include <cstdint>

#include "play/play_context.h"

struct lead_candidate {
  int16_t card;
  int16_t suit_score;
  int16_t pref;
  int16_t order;
  int16_t rel_value;
  int16_t rank_slot;
  int16_t meaning;
  int16_t sim_points, sim_imps, sim_mp, sim_tricks, sim_aux, sim_deals, sim_count;
};

// The opening lead of the seat, 255 on failure; fills the 13 records.
int make_attack(int leader, int simulate, int check, lead_candidate table[13]);

// The plausibility stages: before the deals, after the averages (answer: a
// comparison mode, 0 = keep), and within the chosen suit.
void first_plausis(int check, decision_flags* flags);
int suit_plausis(int deals, user_play_info* info, decision_flags* flags);
int card_plausis(int candidates);
// Trace switches of the seat for a deal number (-1 = none); answers the
// Play.Idea level.
int set_play_trace(int seat, int deal);
// Adds the ESTIMATE_RECORD counters of one record into a sum, element by element.
void add_estimate_record(int16_t* sum, const int16_t* record);
