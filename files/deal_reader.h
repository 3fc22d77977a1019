// The deal-file reader: own keyword files (and their CBF variant), PBN files
// and game logs, read deal by deal into full_deal records.
#pragma once
#include <cstdio>

#include "core/deal_record.h"

// How much of a file deal is played: 0 auto, 1 cards, 2 bids, 3 lead, 4 tricks.
void set_file_read_mode(int mode);
int get_file_read_mode();

enum DealFileFormat { DFF_OWN = 1, DFF_CBF = 2, DFF_PBN = 4 };
enum DealReadPurpose { READ_RUN = 1, READ_LIST = 2, READ_SINGLE = 3 };

// One open reading: a file, or a text split at CR and LF.
struct filein_context {
  char line[200];  // the current line; empty when the next must be read
  FILE* file;
  const char* text;  // the text being read (no file), and the read position
  int text_pos;
  int format;
  int read_mode;
  int default_classif;
  int bid_action;
  int play_action;
  bool reset_flag;
  int deal_counter;
  int line_number;
  int purpose;
  char last_title[32];
  char next_file[64];  // NEXTFILE of the deal (plain name only)
  char event[80];      // EVENT text
  char file_name[64];  // name of the file read, for messages
  // Own form: the interface language its writer used, as the file header
  // says, and as the current deal's keywords say (-1 not known).
  int written_language;
  int deal_language;
  bool quiet;  // unknown words are not reported (a count of the deals)
};

void init_filein_context(filein_context* ctx, int purpose, int read_mode);
// Opens the file of a context; false (logged) when it cannot be opened.
bool open_filein_context(filein_context* ctx, const char* path);
void close_filein_context(filein_context* ctx);
// Reads one deal (the n-th of the file when n > 0, the next for 0) into the
// record. Remark lines go to the remark list of the record when it has one.
// 1 when a deal was read, 0 at the end.
int read_filein_deal(filein_context* ctx, int n, full_deal* deal);

// Reads the deal that begins at *line (1-based line number of the deal start,
// or 1 for the first) of a file; *line becomes the line of the next deal.
bool read_deal_at_line(const char* path, int* line, full_deal* deal);
// Reads one deal from a text.
bool parse_deal_text(const char* text, full_deal* deal);
// One deal as the deal-file browser lists it: the title, the description
// (empty when none) and, in read modes above 1, the names of the seats a
// person played (empty for the others).
struct DealListEntry {
  const char* title;
  const char* description;
  const char* players[4];
};
// Hands each deal of the file to take_entry, in file order; false when the file
// cannot be opened.
bool list_dealfile_contents(const char* path, void (*take_entry)(const DealListEntry& entry));
// The number of deals of the file (0 when it cannot be opened); reports nothing.
int count_dealfile_deals(const char* path);
// Reads the one deal that begins at *line of the file into a fresh deal
// record, advancing *line, and enters it as the other table's result of the
// match. False when no deal could be read (nothing entered).
bool read_second_result_deal(const char* path, int* line);

// Handles one keyword line whose value is given (the deal's own lines, or a
// continuation line of the keyword); deals_seen counts the deal starts met in
// this reading and becomes 2 when the line starts the next deal. True for a
// '-' line of a played file (it goes to the game log as it stands).
bool handle_filein_keyword(filein_context* ctx, full_deal* deal, int code, int n, int* deals_seen,
                           const char* value);
// Keyword codes (the table the reader looks words up in).
int lookup_filein_keyword(const char* upper_word, int format);
// Appends a word (upper-cased) with the code of a keyword to the table; false
// (logged) when the table is full.
bool add_filein_keyword(int code, const char* word);
// Card sink of the hand readers: false for a card above 51 or a seat above 3.
bool add_card_to_deal_hand(full_deal* deal, int seat, int card);
// PBN Deal tag value "N:AKQ.JT9.. ..." into the record's hands.
bool split_pbn_deal(full_deal* deal, const char* value);

// Back to the start state: keyword table, read mode (tests).
void reset_filein_state();
