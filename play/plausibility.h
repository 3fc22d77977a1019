// Plausibility rules ("plausis"): corrections of the card choice by bridge
// judgement. Three stages run around the averaging of the analysed deals;
// each rule adds values with a fixed reason text to a candidate's lists.
// The stages read the play driver's records (play_context.h) and the
// search's trick-count table of the analysed deals.
#pragma once
#include <cstdint>

#include "play/card_meanings.h"
#include "play/play_context.h"

// --- the stages ---
void first_plausis(int check, decision_flags* flags);
// Answers the comparison mode for the best-card choice (0 keep).
int suit_plausis(int deals, user_play_info* info, decision_flags* flags);
int card_plausis(int count);

// --- suit estimates ---
struct suit_estimate {
  int16_t exp_len[4];
  int16_t low_len[4], lower_len[4];
  int16_t high_len[4], higher_len[4];
  int16_t side_max_exp[2], side_min_exp[2];
  int16_t side_max_high[2], side_min_low[2];
  int16_t side_max_higher[2], side_min_lower[2];
  int16_t delta_exp, delta_high, delta_higher;
  int16_t sum;
  byte iso;
  byte top_rank[5];        // 15 none
  byte top_holder[5];      // 255 none
  byte top_sure_holder[5]; // 255 none
  byte top_count_seat[4];
  byte top_side[5];        // 255 none
  byte top_count_side[2];
  byte my_high, my_high_pos;
  byte my_second, my_second_pos;
  byte my_low, my_low_pos;
  byte h6, h7;
  byte seq;
  byte my_sure[13], my_sure_count;
  int32_t tt, pt;
  byte lead_seat;
  int16_t lead_delta;
  // signal record (defenders): meaning code and strength per rank
  int16_t meaning[13];
  int16_t strength[13];
  byte pref_suit[2];  // the suits a suit-preference signal refers to
  byte signal_marked, signal_wrong;
  byte false_card;
};

const int PLAUSI_MODS = 16;
struct plausi_mod {
  int32_t value;
  const char* reason;
};

struct plausi_area {
  int32_t n_deals;
  byte freq_current;  // the generated deals' frequencies are read
  suit_estimate est[4];
  int32_t open, needed, want, best, trump_best, not_trump_best, top, loc;
  byte cash;
  byte draw, ignore, opp_highest, no_opp, avoid;
  int32_t mode;
  plausi_mod mods[13][PLAUSI_MODS];
  plausi_mod loc_mods[13][PLAUSI_MODS];
  byte mod_count[13], loc_count[13];
  user_play_info* info;
  decision_flags* flags;
};
// The area, allocated at first use.
plausi_area* get_plausi_area();
void clear_plausi_area();

int card_prob(int seat, int suit, int rank);
int side_card_prob(int seat, int suit, int rank);
int exp_len_of(int seat, int suit);
int max_len_of(int seat, int suit);
int min_len_of(int seat, int suit);
bool is_gap_out(int suit, int a, int b);
void fill_suit_estimates();

// --- lists and arithmetic ---
void add_plausi(int cand, int value, const char* reason);
void add_loc_plausi(int cand, int value, const char* reason);
int scaled_weight(int weight);
int fading_weight(int weight, int start_trick, int end_trick);
void convert_plausi_to_score();
void print_plausis();
void store_card_value(int cand, int value);
// Adds the ESTIMATE_RECORD counters of one record into a sum, element by element.
void add_estimate_record(int16_t* sum, const int16_t* record);

// Trace switches of the play engine.
struct play_trace_switches {
  byte idea[7], gener[9], check[5];  // index = level
};
int set_play_trace(int seat, int deal);
const play_trace_switches* get_play_trace();

// --- the rules ---
void plausi_defender_lead();
void plausi_declarer_lead();
void plausi_long_suits();
void plausi_avoid_short();
void plausi_top_cards();
void plausi_last_cards();
void plausi_variation();
void plausi_save_goal();
void plausi_discards();
void plausi_no_winner();
void plausi_second_hand();
void plausi_third_hand();
void plausi_fourth_hand();
void plausi_false_cards();
void plausi_card_order();
void plausi_card_choice();
void plausi_avoid_throw();
void plausi_count_signal(int suit, int quiet);
void plausi_attitude_signal(int encourage, int suit, int quiet);
int lead_position_code(int suit);
void plausi_follow_signals();
void plausi_defender_lead_cards();
void plausi_discard_signals(int quiet);

// --- shared by the rules ---
// A play parameter of the selected side by its name (0 for an unknown name).
int plausi_param(const char* name);
// The search's figures of the analysed position.
int ruff_plus_of(int seat);
int before_opp_of(int side, int suit);
int tops_a_of(int seat);
int tops_i_of(int seat);
int suit_extra_of(int seat, int suit);
// What every rule looks at: the seat to move with its partner and
// opponents, the sides, the candidates and the work area.
struct rule_context {
  const play_context* pc;
  candidate_table* ct;
  plausi_area* a;
  int me, pa, lho, rho, my, their, L, n;
  bool ours(int seat) const { return seat == me || seat == pa; }
  bool us(int seat) const { return ours(seat); }
  const suit_estimate& e(int s) const { return a->est[s & 3]; }
  bool usable(int i) const { return ct->row[i].card != NONE; }
  int suit(int i) const { return card_suit(ct->row[i].card); }
  int rank(int i) const { return card_rank(ct->row[i].card); }
};
rule_context make_rule_context();
inline int side_sum(const search_result& r, int side) { return side ? r.sum_ew : r.sum_ns; }
inline int side_sum(const candidate_row& r, int side) { return side_sum(r.result, side); }
inline int side_loc(const candidate_row& r, int side) { return side ? r.result.local_ew : r.result.local_ns; }
