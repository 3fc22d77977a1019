// The record window (the running deal's auction in four seat columns and
// the tricks so far, rewritten after every call and card) and the
// card-evaluation windows of the seats during the play.
#pragma once

const int RECORD_TEXT_SIZE = 4096;

// Opens the record window, or raises the open one.
void open_record_window();
// Rewrites the auction part up to the call index (negative: no text).
void update_bidding_record(int last_call);
// Rewrites the trick part: tricks 0..trick, 13 the current one; negative:
// the auction part instead.
void update_play_record(int trick);
void clear_record_window();
// The record's text as built (the record window shows it in place).
const char* get_record_text();
// Builds the record into a text of RECORD_TEXT_SIZE without a window.
void build_record_text(char* text, int last_call, int trick);
// The evaluation text of a seat comes from the analysis, which registers
// its builder (none: the window stays empty).
typedef void (*CardEvalTextBuilder)(int seat, int mode, char* text, int size);
void set_card_eval_text_builder(CardEvalTextBuilder builder);
// A card-evaluation window for the seat in the card list's mode (1..3).
void open_card_eval_window(int seat, int mode);
// The whole play record anew (the core's window hook).
void update_whole_play_record();
