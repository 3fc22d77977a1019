// Playing a deal file deal by deal: the reader's main context, the deal read
// ahead (a repeated deal is played once), and the deal applied to the game
// as the file's read mode asks (cards, names, calls, lead, tricks).
#pragma once
#include "core/deal_record.h"

// Reads deal n (n > 0: the file is opened anew) or the next deal (n = 0) of
// the deal file and plays it; 0 when the path is empty, the file cannot be
// opened or no further deal is found.
int read_deal_run(const char* path, int n);
// Reads one deal into the current file deal from the main context's file, or
// from the text when one is given; 1 when a deal was read.
int parse_inp(int n, const char* text);
// Closes the main context and forgets the current and pending deals.
void clear_filein_state();
// Number of the current deal in its file (0 before the first).
int get_current_fdn();
// The deal after the current one was the same deal and was skipped.
bool was_same_deal_skipped();
int get_default_classif();
// The current file deal (its record as read).
const full_deal* get_current_file_deal();
// Shows the remarks of the current file deal again.
void show_deal_remarks();

// The calls of the current file deal, when they are to be used.
bool has_dealfile_bids();
const full_deal* get_dealfile_bids();
// The auction so far differs from the file's calls.
bool different_dealfile_bids();
// Sends the file's calls to the seats and ends a complete auction.
void run_dealfile_bids();
