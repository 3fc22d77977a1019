// The bidding system of each pair (0 N/S, 1 E/W), the default systems file
// DEFAULT.BRS and the conv.bidding configuration lines.
#pragma once
#include <cstdio>
#include <string>

const int BIDSYS_NAME_MAX = 33;

// Reads a pair's conventions (0 N/S, 1 E/W) from an open bidding-system
// file: the bidding engine's make_convention, handed over at start.
typedef void (*ConventionReader)(int pair, FILE* file);
void set_convention_reader(ConventionReader reader);

char* make_bidsys_path(char* out, const char* name);
void load_default_bidding_systems(bool force);
// A name longer than BIDSYS_NAME_MAX is cut to it before anything else.
int load_pair_bidding_system(int pair, const char* name, bool force);
const char* get_pair_bidsys_name(int pair);
void save_default_bidding_systems(bool ns, bool ew);
void write_bidsys_config_lines(const char* key, std::string* out, bool all);
// The side and system name, with the description in brackets: at most
// BIDSYS_TEXT_MAX bytes with the zero, whatever the file holds.
const int BIDSYS_TEXT_MAX = 256;
char* format_pair_bidsys_text(int pair, char* out, bool description);
// The flag that makes the next game log repeat the conventions line.
bool swap_bidsys_log_flag(bool value);

void reset_bidding_systems();
