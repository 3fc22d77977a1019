// The actions of a prepared lesson position as the editor handles them: the
// card-range field, the order of the actions and the rows the list shows.
#pragma once
#include "files/lessons.h"

// Card-range field errors: 0 accepted, else one of these.
enum CardRangeError {
  RANGE_OK = 0, RANGE_INVALID_CARD = 1, RANGE_NO_SUIT = 2, RANGE_NO_VALUE = 3, RANGE_NO_BRACKET = 4,
  RANGE_NO_HIGHER = 5, RANGE_NOT_HIGHER = 6
};

// x alone (any card), a suit letter and a rank letter (hK), or a suit letter
// and two rank letters, with or without '-', bare or in brackets (h2T, h2-T,
// h[2T], h[2-T]); the letters of the interface language. A refused text gives
// suit 255 and its error.
int parse_action_card_range(const char* text, card_range* range);
// The error's message, German for the German interface (language 1).
const char* card_range_error_text(int error, int language);

// Inserts before the first action of a higher verdict (equal verdicts keep
// their order of adding).
void insert_action(instruction_case** head, instruction_case* action);
// Unlinks the action at position p (0 = the head); false when there is none.
bool remove_action(instruction_case** head, int position);

// One row of the action list: its position in the list, the action, its text.
struct action_entry {
  int position;
  instruction_case* action;
  const char* text;
};
const int ACTION_ROWS = 20;
// Fills the entries from the head on, at most ACTION_ROWS; answers how many.
int collect_action_rows(instruction_case* head, action_entry* entries);
