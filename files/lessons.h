// Lesson instructions: items read from IF ... END-IF blocks of deal files,
// looked up for the next call or card, copied for the instruction editor and
// written back in deal-file form.
#pragma once
#include <cstdint>
#include <string>

#include "core/deal_record.h"
#include "core/tricks.h"

enum InstructKind { INSTRUCT_BIDS = 1, INSTRUCT_LEAD = 2, INSTRUCT_CARDS = 3 };
enum InstructVerdict {
  VERDICT_OK = 1, VERDICT_OK2 = 2, VERDICT_WARNING = 3, VERDICT_WRONG = 4, VERDICT_BEFORE = 5,
  VERDICT_AFTER = 6, VERDICT_NOT_COVERED = 7, VERDICT_DIFFERENT = 8
};

// Suit 0-3, 4 any card, 255 invalid; ranks 0 (two) .. 12 (ace).
typedef CardPattern card_range;

struct instruction_case {
  int32_t verdict;
  union {
    int32_t call;      // bid-sequence items; 255 for BEFORE and AFTER
    card_range range;  // lead-position and card-sequence items
  };
  char* text;  // tutor's text or null
  instruction_case* next;
};

struct instruction_item {
  int32_t kind;  // InstructKind; 0 none
  void* detail;
  instruction_item* next;
};

struct bid_sequence_detail {
  int32_t* calls;
  int32_t count;
  instruction_case* cases;
};

struct lead_position_detail {
  int16_t declarer;
  int16_t strain;
  int16_t level;
  int16_t double_state;  // 1, 2, 4
  instruction_case* cases;
};

struct card_sequence_detail {
  card_range* ranges;
  int32_t count;
  instruction_case* cases;
};

const int INSTRUCT_STORE_SIZE = 30000;
const int INSTRUCT_EDITOR_STORE_SIZE = 16000;
const int INSTRUCT_TEXT_SIZE = 500;
const int INSTRUCT_CALLS_MAX = 64;

// The current instruction list (the deal being run). Making a list current
// lets the store reuse the space of older lists.
instruction_item* get_instruct_list();
void set_instruct_list(instruction_item* head);

// Call 255 asks for the call of the wanted verdict; another call asks for its
// verdict. True when an instruction or the deal file's calls answered.
bool get_instruct_bid(int* call, int* verdict, const char** text);
// The same for cards; 1 when an item decided, else 0.
int is_instruct_play(int* card, int* verdict, const char** text);

// Copies an item into the instruction store and inserts it into the current
// list by kind and length; false (logged) when the store is full.
bool add_instruct_item(const instruction_item* item);
// The listed item with the same kind and content; the record gets a copy of
// it in the editor store. Null when there is none.
instruction_item* find_instruct_item(instruction_item* record);
bool copy_instruct_item(instruction_item* target, const instruction_item* source);
// Copies kind, detail, lists and cases; texts are duplicated for the editor
// store and kept in the instruction store otherwise.
bool copy_instruct_content(const instruction_item* source, instruction_item* target, bool editor_store);
// n zeroed bytes of the editor store; null for a negative n or when full.
void* alloc_instr_space(int n);
// The editor's copies are no longer used.
void clear_instruct_editor_store();

// Null when the text is a card range, else the reason it is not.
const char* parse_card_range(const char* text, card_range* range);
const char* card_range_text(card_range range);
const char* classification_text(int verdict);

// One IF or END-IF line of a deal file (the value after the keyword); items
// that are closed are appended to *list. Errors are logged with the line and
// the file's name (empty: none).
void read_instruct_line(bool end_if, const char* value, int line_number, const char* line,
                        const char* file_name, instruction_item** list);

// The instruction lines of a list as a deal file or game log holds them.
void write_instruct_list(std::string* out, const instruction_item* list, bool pbn, char comment);

// Stores emptied, no current list, no open block (tests).
void reset_lessons();
// The lesson instructions start again from the beginning.
void reset_instruct_position();

// Where the deal file's own calls come from when no instruction covers the
// auction (the game sets its deal-file reader's); null: nowhere.
typedef const full_deal* (*dealfile_bids_source)();
void set_dealfile_bids_source(dealfile_bids_source source);
