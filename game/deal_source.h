// The deal sources: where the next deal comes from (generator, deal file,
// score table, entered deal, start-parameter file), the one-line reference
// text that names it, the next / previous / repeated deal, and the tools that
// work on the current deal (restart, all seats Computer, rearranging). The
// generator's store of deal numbers and files is in files/deal_generator.h.
#pragma once

// Deal sources.
enum DealSourceKind { DSRC_GENERATOR = 0, DSRC_FILE = 1, DSRC_SCORE_TABLE = 2, DSRC_ENTERED = 3,
                      DSRC_PARAM_FILE = 4 };

// Re-deals the current deal from the card table (keep 0/1).
void restart_deal(int keep);
// All four seats Computer for this deal and all hands face up; with restart
// the deal begins again.
void let_computer_play_all(int restart);
// Keeps seats, rotates, exchanges a seat with its next and two suits (255, or
// rotation 0, where a step is not wanted); the title gets the step letters.
void rearrange_deal(int seat1, int seat2, int suit_a, int suit_b, int rotation, int swap_seat);
// The current deal counts as entered by the user.
void set_deal_source_user();
// Deals the rest of an entered deal and makes it the current source.
void accept_entered_deal();
// When the deal made all four seats Computer: gives back the lent kinds, the
// configured kinds and the show-all setting, and clears the mark.
void give_back_temporary_kinds();
// The current deal source (DealSourceKind); writes its reference text into
// reference (size bytes) when it is set. A reference that does not fit is
// logged and left empty.
int get_deal_source(char* reference, int size);
// The user's view of the source ("Deal source : ..."); out holds size bytes.
int format_deal_source_text(char* out, int size);
int get_deal_file_kind();
// Makes the reference the next deal source. Paths in references must be
// plain relative names inside the DATA folder; others are refused (logged).
void set_default_next_deal(const char* reference, int advance, int start);
// The generator continues at deal number of series.
void set_generated_deal_start(int series, int number);
// Makes a deal file the deal source (kind 1 own file .. 5).
int set_deal_bdl(const char* path, int number, int kind);
// Makes a score sheet the deal source (path "###...": the table in memory);
// false when the sheet cannot be read (the source stays).
bool set_deal_score(const char* path, int entry);
// The file named by NEXTFILE of the current deal file.
void set_next_bdlfile(const char* name);
void set_prev_deal_ref(const char* reference);
const char* get_prev_deal_ref();
void save_prev_deal_ref(bool force);

// Dealing: 1 a deal was set up, 0 none (game state 1).
int do_deal_next();
int do_deal_bdl(int number, int kind);
// 2: a new source could not be started.
int do_deal_major(int series, int number);
int do_deal_prev();
// Shows a freshly produced deal and logs it.
void show_new_deal(bool force);

// Back to the start state (tests).
void reset_deal_source_state();
