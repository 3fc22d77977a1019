// The bid information of the auction: for each call the short texts of what
// it has shown (points, shape, lengths, stoppers, controls, ace and king
// answers) as the bid information window pages through them, and the help
// record of a call that the table's right click shows.
#pragma once
#include <cstdint>

#include "bidding/know_types.h"
#include "core/auction.h"

struct player_mem;
struct HelpRecord;

const int BID_INFO_ENTRIES = 40;
const int BID_INFO_LINE = 160;
const int BID_INFO_LINES = 4;

struct bid_info_entry {
  int32_t position;  // order of the entry's line in its window's list
  int32_t index;     // auction index of the call
  int32_t seat;      // 255 none
  int32_t meaning;   // identifier of the call's meaning, -1 none
  int32_t call;      // 255 none
  byte natural, artificial;
  int32_t forcing;   // 1 forcing, +2 game forcing, +4 limited
  int32_t limit;     // with +4: the limit contract
  int32_t strain;    // of the meaning, 4 initially
  CallEntryInfo explanation;  // of the call's auction entry
  char points[40];
  char convention[64];
  char shape[BID_INFO_LINE];
  char lines[BID_INFO_LINES][BID_INFO_LINE];  // lengths, stoppers, controls, ace and king answers
};

// Entry flags.
enum { BID_INFO_PASS_AFTER_PASS = 1, BID_INFO_LOCAL_SIDE = 2 };

struct bid_info_entries {
  int32_t count;
  bid_info_entry entries[BID_INFO_ENTRIES];
  int32_t flags[BID_INFO_ENTRIES];
};

// Text style: 1 rule-file style (suit escapes "\<letter>", tagged and quoted
// lines), otherwise window style (suit escapes "\s<letter>").
void set_bid_info_style(int style);
int get_bid_info_style();

// The lines of one kind for the suits from spades down, the suit with the
// longest expected length (the call's strain first) leading; suits with the
// same text form one group. In window style the groups are joined into one
// line. Each answers the number of groups.
int format_lengths_line(char out[][BID_INFO_LINE], int lengths[], int strain, const player_know* record, int k);
int format_stops_line(char out[][BID_INFO_LINE], int lengths[], int strain, const player_know* record, int k);
int format_controls_line(char out[][BID_INFO_LINE], int lengths[], int strain, const player_know* record, int k);
// Groups the four suit texts (empty: the suit is left out), the first suit
// first, then the others from spades down; one line per group with its
// length; the number of lines.
int format_suit_groups(char out[][BID_INFO_LINE], int lengths[], int first, const char* const texts[4]);
// The ace and king answers the call at index k stated (k = 0: all); the
// number of lines (0 or 1).
int format_honour_answers(char out[][BID_INFO_LINE], int lengths[], const player_know* record, int k);

void init_bid_info(bid_info_entry* entry);
// Fills the entry of the call at entry->index from the seat's meaning and
// the record of what the call has shown. A meaning of another call (the rules
// gave this call none) leaves the entry as initialised.
void fill_bid_info(bid_info_entry* entry, int seat, const player_mem* meaning, const player_know* record);
// Whether the entry holds a meaning the rules explained (else the lists show
// the call alone).
bool has_bid_info_meaning(const bid_info_entry* entry);
// Appends a text to the first empty text line; false when all are in use
// (the text is dropped).
bool add_bid_info_line(bid_info_entry* entry, const char* text);
// Records the seat's last call; its index when the preferences show it now,
// else -1 (also for seat 255, a full list or a missing knowledge record).
int add_bid_info_entry(bid_info_entries* list, int seat);
// The next entry to show (restart: from the first, at the analysis level of
// now); -1 at the end.
int next_bid_info_entry(bid_info_entries* list, bool restart);

// The help record of the call at the auction index (its explanation topic
// and the strains its meaning names); false when the call has no topic.
bool fill_call_help_record(int index, HelpRecord* record);
// The table's right click on a call that has a topic: the call's help.
void show_auction_call_help(int seat, int call, int index);
