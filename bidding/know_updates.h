// The update primitives: every statement a call makes about a hand reaches
// the active viewpoint's mirror and best records of the player through these.
// Values in tenths; a suit above 3 or a strain above 4 does nothing.
#pragma once
#include "bidding/know_types.h"

void reset_open_ovc_info(open_ovc_info* info);

void set_know_points(int player, int value, bool first, bool add);
void raise_know_min_points(int player, int value, bool force);
void lower_know_max_points(int player, int value, bool force);
void set_know_suit_hcp(int player, int suit, int value, bool add);
void set_know_total_points(int player, int strain, int value, bool first, bool add);
void raise_know_total_min(int player, int strain, int value, bool force);
void lower_know_total_max(int player, int strain, int value, bool force);
void widen_know_no_nt(int player, int low, int high, int strain, bool force);
void lower_know_no_2nt(int player, int value, bool force);
void set_know_length(int player, int suit, int value, bool add);
void set_know_length_open(int player, int suit, int value);
void raise_know_length_min(int player, int suit, int value, bool force, bool keep_sum);
void lower_know_length_max(int player, int suit, int value, bool force, bool keep_sum);
void set_know_pattern(int player, int spades, int hearts, int diamonds, int clubs);
void set_know_honours(int player, int suit, int rank, int low, int high);
void set_know_card_prob(int player, int suit, int rank, int value);
void set_know_aces_kings(int player, int kind, int n, int alt, int minus_suit);
// The same answer where the trump king (kind 12) or queen (kind 11) of the
// plus suit counts as well.
void set_know_key_cards(int player, int kind, int n, int alt, int plus, int minus);
void raise_know_controls_min(int player, int value, bool force);
void lower_know_controls_max(int player, int value, bool force);
void raise_know_min_ctrls(int player, int strain, int value, bool force);
void set_know_first_alt(int player, int flag);
void set_know_second_alt(int player, int flag);
void set_know_control(int player, int suit, int kind);
// A cue bid of a control (kind 1 first-round, 2 second-round, else weaker);
// the suits passed over since the previous cue suit are denied.
void set_know_cue_controls(int player, int skip, int cued, int previous, int kind);
void set_know_open_call(int player, int call, int position);
void set_know_overcall(int player, int call, int rho_call, int lho_call, int position);
void add_know_no_overcall(int player, int call, int rho_call, int lho_call, int position);
// Grade of the stopper table, or ',' for a penalty-double code.
void set_know_stopper(int player, int suit, int grade, bool force);
void set_know_range_flags(int player, int strain, int flags);

// A control of suit s (20 first round, 10 or 15 second round, 0 none) shown
// by the player X: the conclusions for X's cards, seen by the viewpoint V
// with the player's partner P.
void apply_control_shown(int suit, suit_know* player, const suit_know* partner, const suit_know* viewpoint,
                         int control);
// Keeps a snapshot of the table (from the source block) as the penalty scene
// of player a with the penalty suit, in block; nothing while a bid
// simulation runs or when the scene store is full.
void record_penalty_scene(int player, int suit, player_know* block, const player_know* source);
