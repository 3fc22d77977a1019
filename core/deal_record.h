// The record of one whole deal (as deal files, game logs and entered deals
// describe it), the one-line deal text, and the remark lists of a deal.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/tricks.h"
#include "core/types.h"

const int DEAL_CALLS_MAX = 60;
const int DEAL_CARDS_MAX = 52;
const int DEAL_LINE_SIZE = 256;
const int DEAL_NOTES_MAX = 16;
const int DEAL_NOTE_SIZE = 200;

struct full_deal {
  int32_t dealer;         // 255 none
  int32_t vulnerability;  // 0..3; 4 not given
  char title[32];
  char description[80];
  int32_t line;           // line of the file at which the deal begins
  int32_t competition;
  int32_t board;
  // [seat][suit][rank 0..12] 1 when held; [13] the suit's count.
  byte hands[4][4][14];
  char names[4][25];
  int32_t kinds[4];       // 255 not given
  byte play_start;        // the deal begins with a trick in progress
  TrickRecord trick;      // that trick; card_index = number of its cards given
  int32_t call_count;
  int16_t calls[DEAL_CALLS_MAX];
  int16_t alerts[DEAL_CALLS_MAX];
  // The explanation of a call: the number of the file's note that explains
  // it (PBN "=n=" after the call), 0 none; the notes read, by number.
  int16_t call_notes[DEAL_CALLS_MAX];
  int16_t note_numbers[DEAL_NOTES_MAX];  // 0 a free place
  char notes[DEAL_NOTES_MAX][DEAL_NOTE_SIZE];
  int32_t auction_open;   // 3: to be continued
  byte contract_given;
  int32_t contract;       // call code; 7 passed out
  int32_t double_state;   // 1, 2, 4
  int32_t declarer;       // 255 none
  byte play_order;        // 1 order of play; 0 by trick in seat order from the opening leader
  int32_t play_open;      // 3: to be continued
  int32_t played_count;
  int16_t played[DEAL_CARDS_MAX];  // 255 none or unknown
  byte play_marks;
  byte result_given;
  int32_t tricks;         // won by the declaring side
  byte pair_result;
  byte score_given;
  int32_t score;
  struct remark_list* remarks;
  void* instructions;     // head of the lesson instruction list
};

// A deal as a deal view shows it at one trick.
struct DspCard {
  int16_t card;   // 255 ends a short row
  int16_t state;  // 0; 1 won its trick; 2 played to the trick shown
};
struct dsp_deal {
  DspCard rows[4][4][13];  // [seat][suit clubs..spades], highest rank first
  int32_t trick_cards[4];  // by seat
  int32_t trick_leader;    // 255 until a trick is stored
  int32_t trick_winner;
};

void init_full_deal(full_deal* deal);
// The explanation of call i of the record (the text of its note), or null.
const char* get_deal_call_note(const full_deal* deal, int i);
// Keeps the text of note number (1 and up) when a call of the record names
// it; false (nothing kept) when none does or the record has no room left.
bool set_deal_note(full_deal* deal, int number, const char* text);
// Same dealer, vulnerability and hands.
bool is_same_deal(const full_deal* a, const full_deal* b);
// The cards of recorded trick t (0..12) by seat, led by leader; the record's
// play is in playing order or, by trick, in seat order from the opening
// leader. False when the trick is not whole: the cards given before the
// first missing one are filled even then.
bool read_trick(const full_deal* deal, int t, int leader, int opening_leader, int cards[4]);
// The seat winning a whole trick led by leader; trump 4 or more: no trump.
int stored_trick_winner(const int cards[4], int leader, int trump);
// Answers the tricks won by the declaring side in the whole recorded play;
// fills the display record (when given) for the position before trick n
// (255: no cards taken out, every trick winner marked).
int full_deal_to_dsp_deal(const full_deal* deal, dsp_deal* dsp, int n);

// "N None N:AKQ.JT9..." of the record, or of the current deal when the record
// is null; out holds DEAL_LINE_SIZE bytes.
char* format_deal_line(char* out, const full_deal* deal);

// Answers of parse_deal_line.
enum DealLineError {
  DLE_OK = 0, DLE_DEALER = 1, DLE_FIRST_SEAT = 2, DLE_COLON = 3, DLE_SUITS = 11,
  DLE_HANDS = 12, DLE_RANK = 13, DLE_DUPLICATE = 14, DLE_HAND_SIZE = 15,
  DLE_NORTH_HAND = 20,  // 20..23: that seat's hand is not complete (card table)
  DLE_EMPTY = 99
};
// Reads a deal line into the record, or with a null record deals it into the
// card table and sets dealer and vulnerability of the game.
int parse_deal_line(const char* text, full_deal* deal);

// --- remark lists ---
enum RemarkPhase { REMARK_DEALT = 0, REMARK_BIDDING_START = 1, REMARK_BIDDING_END = 2,
                   REMARK_LEAD = 3, REMARK_PLAY_END = 4, REMARK_SHOWPLAY = 5 };

struct remark_entry {
  int32_t phase;
  char* text;
  remark_entry* next;
};

struct showplay_block {
  byte own_format;
  byte spare;
  int16_t count;
  int16_t number;
  int16_t cards[52];
};

// Header at the start of the caller's buffer; entries follow it.
struct remark_list {
  char* base;
  size_t size;
  remark_entry* first;
  showplay_block* showplay;
};

const char* get_remark_phase_name(int phase);
int parse_remark_phase_name(const char* text);
const char* get_remark_phase_keyword(int phase);
int parse_remark_phase_keyword(const char* text);

remark_list* init_remark_list(void* buffer, size_t size);
// Sets (or with append extends) the phase's text; false when the list has no
// room (logged; the list is unchanged).
bool add_remark_text(remark_list* list, int phase, const char* text, bool append);
// Null list: the work remark list.
const remark_entry* find_remark(int phase, const remark_list* list);
// Created at the end of the buffer on first use; null when the entries leave
// no room for it.
showplay_block* get_remark_showplay_block(remark_list* list);

// Frees a chain of remark entries, each one block of mem_alloc, the last
// first (the work remark list is such a chain).
void free_linked_list(remark_entry* first);

// The work remark list: the stored copy of the deal in play's remarks.
void store_work_remark_list(const remark_list* list);
void clear_remark_list();
const showplay_block* get_work_showplay_block();
bool has_work_remarks();
