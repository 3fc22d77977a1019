// The deal filter: conditions on points, totals and suit lengths per seat and
// per side that generated and read deals must meet, and its filter files.
#pragma once
#include <cstdint>
#include <cstdio>

const uint8_t FILTER_UNSET = 255;
const int FILTER_DEFAULT_SEARCH = 900;

// Groups 0..3 the seats, 4 N/S, 5 E/W.
enum FilterGroup { FILTER_NS = 4, FILTER_EW = 5, FILTER_GROUPS = 6 };
// Conditions of a group, in record order.
enum FilterCondition { FC_HCP = 0, FC_TOTAL = 1, FC_CLUBS = 2, FC_DIAMONDS = 3, FC_HEARTS = 4,
                       FC_SPADES = 5, FC_S1 = 6, FC_S2 = 7, FC_S3 = 8, FC_S4 = 9, FC_COUNT = 10 };

struct FilterGroupRecord {
  uint8_t bounds[FC_COUNT][2];  // min, max; FILTER_UNSET = not set
  int32_t join;                 // 0 unused, 1 all ("A"), 2 any ("O")
};

struct DealFilter {
  FilterGroupRecord groups[FILTER_GROUPS];
  int32_t join;    // 0 off, 1 all groups, 2 any group
  int32_t search;  // rejects in a row before the user is asked
};

// Filter file path: CONFIG/FILTER/<name>, ".flt" added when the name has no '.'.
// Names with a folder part are refused (out is emptied, false).
bool make_filter_path(char* out, int size, const char* name);
const char* get_current_filter_name();
void clear_deal_filter(DealFilter* filter);
void prune_deal_filter(DealFilter* filter);
bool is_deal_filter_active();
void set_deal_filter(const DealFilter* filter);
// Disables and clears the active filter.
void reset_deal_filter();
void get_deal_filter(DealFilter* out);
bool write_deal_filter_file(FILE* file, const DealFilter* filter, const char* description);
bool read_deal_filter_file(FILE* file, const char* path, DealFilter* out);
// Loads and activates the filter file of that name; 0 when it cannot be opened.
int load_deal_filter(const char* name);
// Appends "key = ZCURRENT\n" when a filter is active (out holds size bytes).
void save_current_filter(const char* key, char* out, int size);
// Tests the hands of the card table: 1 accepted, 0 rejected, 9 the user stopped.
int check_deal_filter();
// Starts the count of rejects in a row again (a new deal source).
void reset_deal_filter_search();
// Values of one group for the hands of the card table (tests, benchmark).
void get_filter_values(int group, int values[FC_COUNT]);
