// Knowledge blocks: per viewpoint the live blocks (best: own hand exact;
// mirror: own hand as its calls show it), their saved copies and one scratch
// block; the active viewpoint, the stamp, the calc mode and the knowledge
// step; the lifecycle of the blocks through a deal.
#pragma once
#include "bidding/know_types.h"

// Allocates the blocks once (engine start); false when they exist already.
bool alloc_know_blocks();
bool know_blocks_allocated();

int get_know_viewpoint();
int get_know_stamp();
void set_know_stamp(int stamp);
void set_bid_calc_mode(int mode);
int get_bid_calc_mode();
bool is_trial_calc_mode();
void set_simpler_counting(int side, int flag);
bool uses_simpler_counting();
int get_know_step(int viewpoint);
// The hand model's certainty offset: the active viewpoint's step - 1, or 0.
int get_step_offset();

player_know* get_best_know(int viewpoint, int player);
player_know* get_mirr_record(int viewpoint, int player);
player_know* get_saved_best(int viewpoint, int player);
player_know* get_saved_mirr(int viewpoint, int player);
player_know* get_temp_know(int player);
void get_view_blocks(player_know** best, player_know** mirror);
void get_view_player(int player, player_know** best, player_know** mirror);
void get_view_suit(int player, int suit, suit_know** best, suit_know** mirror);
// Kind 2 mirror; 1 mirror for the viewpoint itself, else best; other kinds best.
player_know* get_view_record(int player, int kind);
// The update frame: counts the update, answers the certainty to write and
// whether only the mirror record changes.
void begin_player_update(int player, player_know** best, player_know** mirror, int* certainty,
                         bool* own);
void begin_suit_update(int player, int suit, suit_know** best, suit_know** mirror,
                       int* certainty, bool* own);
int get_update_count(bool others_only);

// Initial values of a record (the penalty scenes are the caller's).
void init_player_know(player_know* record);
// Copies a record: frees the destination's list first with free_old, gives
// the destination a copy of the source's list with copy_relations (else the
// destination shares the source's list).
void copy_player_know(const player_know* source, player_know* dest, bool copy_relations,
                      bool free_old);

void fill_adv_know(int viewpoint);
void aktiv_adv_know(int viewpoint);
void calc_adv_know(int bidder);
void reset_bid_calc_mode(int mode);
void k_bid_simul_on();
void k_bid_simul_back();
void k_bid_simul_off();
void set_simul_hands(int seat, const hand_set* deal);
void reset_k_bid();
void save_know_blocks();
void restore_saved_know(int viewpoint);
void know_after_dummy(int viewpoint);
void know_after_attack(int viewpoint);
void log_know_blocks(int channel);

// Tests: frees every relation list and the blocks, back to the start state.
void free_know_blocks();
// Releases the relation lists of the saved blocks (before the element pools
// that hold the relation trees are emptied at a new deal).
void release_saved_relations();
