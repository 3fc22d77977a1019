// The records of the bidding knowledge: what one viewpoint knows of one
// player's hand. Values are in tenths (points, lengths, counts); every value
// has a certainty byte (grade 40/80/120/160 plus the knowledge step) and the
// stamp of the call that set it (auction index + 1, 0 before any call).
#pragma once
#include <cstdint>

#include "core/types.h"

struct set_relation;
struct rel_tree;   // a relation tree shared by the copies of a node

// Certainty grades.
const int CERT_GUESS = 40, CERT_KNOWN = 80, CERT_SURE = 120, CERT_EXACT = 160;

// A suit relation that a rule attached to a player's record.
struct rel_item {
  int32_t stamp;
  byte partner_min[4];   // clubs .. spades, at most 120
  byte partner_exp[4];
  rel_tree* tree;
  rel_item* next;
};

// What an answer to an ace- or king-asking call has shown.
struct honour_response {
  uint16_t count;
  uint16_t alt_count;
  byte plus_suit[2];     // suits holding the next-lower honour as well, 4 = none
  byte minus_suit;       // suit without the top honour, 4 = none
};

struct ovc_entry {
  int16_t call;          // 255 = empty
  int16_t rho_call;
  int16_t lho_call;
  int16_t position;
};

struct open_ovc_info {
  ovc_entry ovc[5];      // 0: the overcall made, 1..4: overcalls not made
  int16_t no_nt_from, no_nt_to, no_nt_strain;
  int16_t no_2nt;
  int16_t open_call;
  int16_t open_position;
};

struct suit_know {
  int16_t min_len, exp_len, max_len;
  int16_t min_len_stamp, max_len_stamp, exp_len_stamp;
  int16_t suit_points;
  int16_t suit_dyn_points;
  int16_t suit_dyn_fine;
  int16_t range_min;
  int16_t total_points;
  int16_t range_max;
  int16_t dyn_stamp, range_min_stamp, range_max_stamp;
  int16_t partner_range[2];
  int16_t partner_min_len, partner_exp_len;
  int16_t honour_min, honour_max;
  int16_t honour_stamp, controls_stamp, stopper_stamp, card_stamp;
  byte strictness;
  byte controls;
  byte stopper;
  byte len_cert;
  byte points_cert;
  byte dyn_cert;
  byte controls_cert;
  byte honour;
  byte honour_cert;
  byte card_prob[13];    // rank 0 (two) .. 12 (ace)
  byte winner_share[2];  // top-two and top-three shares, per cent
};

struct penalty_scene;

struct player_know {
  honour_response ace_response, king_response;
  int16_t ace_response_stamp, king_response_stamp;
  penalty_scene* scene;
  int16_t points;
  int16_t dyn_points;
  int16_t dyn_points_fine;
  int16_t dyn_flag;
  int16_t min_points, max_points;
  int16_t min_points_stamp, max_points_stamp;
  int16_t dyn_stamp;
  int16_t total_min;
  int16_t nt_sum;
  int16_t total_max;
  int16_t total_points;
  int16_t total_strain;
  int16_t total_set;
  int16_t total_flag;
  int16_t total_min_stamp, total_max_stamp, total_stamp;
  int16_t strictness;
  int16_t penalty_suit;
  int16_t controls_min_stamp, controls_max_stamp, min_ctrls_stamp, alt_stamp[2];
  byte aces, kings;
  byte controls_min, controls_max;
  byte min_ctrls;
  byte alt_value[2];
  byte points_cert;
  byte dyn_cert;
  byte total_cert;
  byte ace_response_cert, king_response_cert;
  byte aces_cert, kings_cert;
  byte alt_cert[2];
  open_ovc_info ovc;
  suit_know suits[4];
  rel_item* relations;
};

// Four records, index = seat.
typedef player_know know_block[4];

// A dealt hand per seat and suit: presence flags by rank and the length.
struct hand_suit {
  byte held[13];
  byte length;
};
struct hand_set {
  hand_suit suits[4][4];   // seat, suit
};

// Honour weights of the suit points in hundredths of a point.
const int16_t kHonourWeight[13] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 80, 200, 300, 420};
