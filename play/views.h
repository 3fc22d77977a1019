// Play-assumption views: each computer seat's picture of the two hands it
// cannot see, one per viewer and trick, with the active view, the setters
// that write conclusions into it and its consistency pass.
#pragma once
#include <cstdint>
#include "bidding/know_handover.h"
#include "play/meaning_texts.h"
#include "play/play_services.h"

// One hidden player's suit (lengths in cards or tenths, points in tenths).
struct pb_suit {
  int16_t min_len, max_len, played;
  int16_t exp_len;       // tenths: (exp_len_fine + 5) / 10
  int16_t exp_len_fine;  // hundredths
  int16_t exp_hcp;
  int16_t hon_low, hon_high;
  uint8_t all_rest;  // the other hidden player is void here
  uint8_t settled;
  uint8_t deny_ak, deny_kq, unlikely_single_k, unlikely_single_q;
  uint8_t controls, stopper;
  uint8_t cert_len, cert_hcp, cert_ctrl;
  uint8_t hon_rank, cert_hon;
  uint8_t cert_a, cert_k, cert_q, cert_j;
  uint8_t cert_prob;
  uint8_t prob[13];  // by rank, two first
};

struct pb_player {
  int16_t aces, aces_alt;
  uint8_t aces_plus1, aces_plus2, aces_minus, aces_extra;
  int32_t penalty_scene;
  int16_t cards;
  int16_t hcp_min, hcp_max, hcp_exp;
  int16_t tp_nt_min, tp_nt_max;
  uint16_t tp_nt_flags;
  int16_t tp_suit_min, tp_suit_max;
  uint16_t tp_suit_flags;
  int16_t tp_suit, penalty_suit;
  int16_t tp_pa_min, tp_pa_max;
  int16_t min_ctrls;
  uint8_t cert_hcp_exp, cert_aces;
  uint8_t hcp_vague, hcp_vague2;
  uint8_t tp_suit_set;
};

struct pb_pool {
  int16_t unknown;      // cards of the suit the viewer has not seen
  int16_t unknown_hcp;  // their points, tenths
};

struct pb_view {
  pb_suit hidden[2][4];  // by hidden slot, clubs first
  pb_pool pool[4];
  pb_player summary[2];
  int16_t bid_info[2][OPEN_OVC_VALUES];
  rel_item* relations[2];
  signal_marks signals[2];  // 0 declarer's left-hand opponent, 1 right-hand
  int16_t valid;
};

// The auction's picture of all four hands (North first).
struct pb_shown {
  pb_suit suit[4][4];
  pb_player summary[4];
};

const int CARD_POINTS[13] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 19, 31, 43};

// --- views (see play_services.h for the set-up calls) ---
pb_view* get_active_view();
pb_view* get_reference_view();
pb_view* get_view_at_trick(int trick);
pb_shown* get_active_shown();
int get_active_player();
int get_active_trick();
int get_start_trick();
bool is_silent();
void save_current_view();
void restore_current_view();
void end_silent();
int get_hidden_slot(int viewer, int seat);
int get_hidden_player(int viewer, int slot);
int player_to_defense(int seat);
bool is_suit_settled(int suit);
int get_pb_card_prob(int seat, int suit, int rank);
int get_slot0_card_prob(int card);
bool is_natural_lead_suit(int suit, int use_dummy_cards, int seat);
void log_pb_view(int channel, int viewer, int trick, const pb_view* view);
void log_active_view(int channel);
void log_bidding_shown(int channel);
// The views at the opening lead for the viewer: the auction's picture,
// dummy's cards out of the pool, the even split and the bidding knowledge.
void hand_over_bidding_knowledge(int viewer);

// --- setters: conclusions about the hidden player seat in the active view ---
bool set_pb_min_len(int seat, int suit, int length);
bool set_pb_max_len(int seat, int suit, int length);
void set_pb_exp_len(int seat, int suit, int length, int certainty, const char* source);
void set_pb_exp_hcp(int seat, int suit, int points, int certainty);
int set_pb_prob(int seat, int suit, int rank, int probability, int count_it, const char* source);
int set_pb_prob_high(int seat, int suit, int rank, int probability, int count_it, const char* source);
void set_pb_deny_comb(int seat, int suit, int rank, const char* source);
void set_pb_unlikely_single(int seat, int suit, int rank, const char* source);
void set_pb_controls(int seat, int suit, int controls, int certainty);
void set_pb_shown_stopper(int seat, int suit, int grade);
void set_pb_honours(int seat, int suit, int rank, int low, int high, int certainty);
void set_pb_signal_flag(int seat, int suit, int mark, int card);
void set_pb_hcp(int seat, int min, int exp, int certainty, int max);
void set_pb_tp_range(int seat, int suit, int min, int max, int flags, int partner_min, int partner_max);
void set_pb_penalty(int seat, int suit, int32_t scene);
void set_pb_bid_info(int seat, const int16_t* record);
void set_pb_min_ctrls(int seat, int controls);
void set_pb_sum_aces(int seat, const ace_statement* record, int certainty);
void set_pb_suit_relations(int seat, rel_item* head);
void set_pb_void(int seat, int suit);
void note_card_played(int seat, int suit, int rank);
void log_card_stat_line(int kind, int seat, int suit, int rank);
void trans_bid_know_finish();
void eval_card(int kind);

// --- consistency of the active view ---
void check_pb_consistency();
void normalise_suit_record(pb_suit* suit);
int balance_pair(int total, int16_t* a, int16_t* b, uint8_t* grade_a, uint8_t* grade_b);
void balance_hidden_hcp();
int get_consistency_delta();
