// The seeded deal generator (series and number), rearranged titles, the next
// file of a file series and the remembered deal sources of the configuration.
#pragma once
#include <cstdint>

// Deals the next deal (series 0) or deal 1 of the series into the card table;
// with advance_only the generator only steps by one deal.
void deal_cards(unsigned series, bool advance_only);
// Deals the cards that no seat holds to the seats that hold none.
void complete_entered_deal();
// Sets the current deal up again from the owners in the card table.
void redeal_from_card_table();
// Deals the next entry of the score sheet in memory: 1, or 0 when the match
// table has no deal for it (the current deal stays). The deal counters count
// down; the game then gives back temporary kinds and opens the closed room.
int do_deal_score();
// Titles a rearranged deal base + "-" + letters + count; answers count - 1.
int make_rearranged_title(const char* letters);
// Replaces the file name of the deal source path by the next-file name read
// from the deal file, keeping the extension.
void make_next_deal_file_path();
// Next-file name of a file series, set by the deal-file reader (plain names
// only; anything with a folder part is refused).
bool set_next_deal_file_name(const char* name);
const char* get_next_deal_file_name();

const char* get_deal_file_path();
void set_deal_file_path(const char* path);
unsigned get_deal_number_in_series();
unsigned get_deal_series();
void set_start_deal(unsigned series, unsigned number);
unsigned get_start_deal_series();
unsigned get_start_deal_number();
int get_score_deal_entry();
void set_score_deal_entry(int entry);
bool is_deal_from_card_table();
void set_deal_from_card_table(bool on);

// The generator's store of the next start: series and number, and the last
// deal number and file per deal-file category (a getter answers false when
// the category holds no file).
void set_deal_number(int series, int number);
void get_deal_number(int* series, int* number);
void set_deal_pair(int number, const char* file);
void set_deal_team(int number, const char* file);
void set_deal_score_ref(int number, const char* file);
void set_deal_own(int number, const char* file);
void set_deal_imported(int number, const char* file);
bool get_deal_pair(int* number, const char** file);
bool get_deal_team(int* number, const char** file);
bool get_deal_score_ref(int* number, const char** file);
bool get_deal_own(int* number, const char** file);
bool get_deal_imported(int* number, const char** file);
void set_deal_file_store_nr(int n);
int get_deal_file_store_nr();
void set_number_step(int step);
int get_number_step();

// Deals per series.
const unsigned DEALS_PER_SERIES = 4000;

// Back to the start state (tests).
void reset_deal_generator();
