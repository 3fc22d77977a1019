// What the configuration files and the start-up call in the bidding engine
// and its rule language.
#pragma once
#include <cstdio>

// Engine start: answers 0 when the identifier file is missing.
int start_bidding_engine();
// A quiet start (option q): every new deal switches the game log off again.
void set_engine_quiet_start(bool quiet);
// Bid simulation per side: 0 auto, 1 off, 2 ext; origin 'I' also sets the
// initial mode.
void set_bidsimul_mode(int side, int mode, char origin);
int get_bidsimul_mode(int side);
int get_initial_bidsimul_mode(int side);
// "ext" 2, "off" 1, "auto" otherwise.
const char* get_bidsimul_mode_name(int mode);
// The flag that a mode changed since it was last logged: stores the new
// value, answers the old.
int swap_bidsimul_changed(int value);
void set_max_rule_vars(int count);
void set_max_rule_states(int count);
void set_bidrule_suffix(const char* suffix, int lock);
void set_lang_bidid(char letter);
void set_rule_file_name(const char* name);
// Reads a pair's conventions (0 N/S, 1 E/W) from an open bidding-system file.
void make_convention(int pair, FILE* file);
