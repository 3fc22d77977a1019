// Hand variation for the call choice: small changes of the bidder's and
// partner's hands as the knowledge records show them (points up or down, one
// card moved between two suits), their costs and their combinations.
#pragma once
#include "bidding/know_types.h"

const int VH_SINGLES_MAX = 10;
const int VH_COMBS_MAX = 32;
const int VH_NONE = 9999;

enum { VH_OWN_POINTS = 1, VH_PARTNER_POINTS = 2, VH_OWN_CARD = 3, VH_PARTNER_CARD = 4 };

// What the rule language hands over for one candidate call: its kind and
// score, the point gap (tenths; negative when the hand has too many points)
// and the length gap of each suit (positive when the suit should be longer),
// the records that are varied and the flags of the candidate's meaning.
struct vh_context {
  int kind, score, point_gap, len_gap[4];
  int seat;
  int flags;
  player_know* own;
  player_know* partner;
  player_know* partner2;  // a second record of partner, changed alike
  player_know* lho;
  player_know* rho;
  int log_amount;
  const char* indent;
};

// The bound of the own hand's variations: a copy of the viewpoint's own
// mirror record (without its relation list).
void save_vh_base(int viewpoint);
void set_vh_base(const player_know* record);
// Index of the new single (its cost computed); VH_NONE when the table is
// full (logged).
int add_vh_single(int type, int amount, int from, int to);
int get_vh_single_cost(int index);
// The combinations of step 1..4; both tables are emptied first.
int build_vh_actions(const vh_context* c, int step);
int get_vh_comb_count();
// The singles of a combination (VH_NONE where unused).
void get_vh_comb(int index, int singles[4]);
// Applies the combination and answers its total cost (the distance).
int apply_vh_combination(const vh_context* c, int index);
int apply_vh_single(const vh_context* c, int index);
void vary_know_points(player_know* record, int amount);
