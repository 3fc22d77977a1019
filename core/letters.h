// Letters, names and short texts of seats, cards, calls, strains and game
// options in the six interface languages, the fixed letters of files and
// network lines, and the language state (interface language and the file
// language that every file access switches to).
//
// Texts are 8-bit (Windows-1252; Windows-1250 for Polish). A function that
// returns text returns its own static buffer, overwritten by its next call.
#pragma once
#include <ctime>
#include "core/types.h"

enum Language { LANG_ENGLISH = 0, LANG_GERMAN = 1, LANG_FRENCH = 2, LANG_ITALIAN = 3,
                LANG_DANISH = 4, LANG_POLISH = 5, LANGUAGE_COUNT = 6 };

// --- language state ---
int get_language();
int get_language_variant();
bool is_language_configured();
void set_system_language_id(unsigned id);
unsigned get_system_language_id();
// Configuration key "language": value like "EN", "EN-US", "DE"; second value a
// variant number or null.
void set_language(const char* value, const char* second_value);
// Takes the configured language (or the system's when none is configured,
// English when its text file is missing) and ends the file language; the
// game then loads the default bidding systems of it (settle_program_language).
void settle_language();
void begin_file_language();
// Own-form deal files and game logs are written in the interface language of
// their writer: such a file is read in that language (0..5, others English)
// until end_file_language; nothing when a file language is already active.
void begin_written_language(int language);
void end_file_language();
bool is_file_language_active();
// Back to English, nothing saved or configured (tests).
void reset_language_state();

// --- fixed letters (files, network lines, configuration values) ---
char rank_letter(int rank);                 // "23456789TJQKAY", '?' above 13
int rank_letter_to_index(int c);            // 15 unknown
char strain_letter(int strain);             // "CDHSNXR-", '?' above 7
int strain_letter_to_index(int c);          // 255 unknown
int suit_letter_to_index(int c);            // C D H S only, 255 otherwise
char seat_letter(int seat);                 // "NESW", '?' above 3
int seat_letter_to_index(int c);            // 255 unknown
int octal_digit_value(int c);               // 255 unless '0'..'7'
bool is_letter(int c);
const char* pass_text(const char* text);
char get_no_yes_letter(int value);
char get_language_letter(int language);
char get_language_letter_lower(int language);
const char* get_language_code(int language);
const char* get_language_folder(int language);
const char* get_language_key(int language);
// The 8-bit code page of a language's texts: 1250 for Polish, else 1252.
int get_language_code_page(int language);

// --- seats ---
char lang_seat_letter(int seat);
int lang_seat_letter_to_index(int c);
const char* get_seat_name_padded(int seat);
const char* get_seat_name(int seat);

// --- strains, ranks, cards ---
int lang_strain_letter_to_index(int c);
const char* get_strain_text(int strain);
const char* get_strain_name_padded(int strain);
const char* get_strain_name(int strain);
char lang_rank_letter(int rank);
int lang_rank_letter_to_index(int c);
// A rank letter of any of the six languages: no letter stands for two ranks
// in them (15 unknown).
int any_rank_letter_to_index(int c);
const char* get_card_text(int card);
int parse_card_text(const char* text);

// --- game options ---
int parse_view_letter(int c);
const char* get_view_name(int view);
int parse_cheating_letter(int c);
const char* get_cheating_name(int mode);
int parse_game_mode_letter(int c);
const char* get_game_mode_name(int mode);
int parse_scoring_letter(int c, bool fixed);
const char* get_scoring_name_padded(int kind, bool fixed);
const char* get_scoring_name(int kind, bool fixed);
const char* get_scoring_event_name(int kind);
int parse_match_state_letter(int c);
char get_match_state_letter(int state);
const char* get_match_state_name(int state);
int parse_player_type_letter(int c);
const char* get_player_type_name_padded(int type);
const char* get_player_type_name(int type);
int parse_player_type_name(const char* name);
int parse_comparison_letter(int c);
const char* get_comparison_keyword(int comparison);
const char* get_comparison_name(int comparison);
const char* get_deal_file_usage_text(int usage_letter);
char get_match_dialog_letter(int state);
int parse_vulnerability(const char* text, bool fixed);
const char* get_vulnerability_name(int v, bool fixed);
int parse_side_letter(int c);
const char* get_side_name(int side);
int parse_contract_type_letter(int c);
const char* get_contract_type_name_padded(int type);
const char* get_contract_type_name(int type);
int parse_file_read_mode_letter(int c);
char get_file_read_mode_letter(int mode);
const char* get_file_read_mode_name(int mode);
char get_count_letter();
char get_attitude_letter();
char get_none_letter();
char get_honour_letter();
char get_lead_letter();
char get_partner_letter();
char get_declarer_letter();
const char* get_game_forcing_abbrev();

// --- calls ---
// Dense call index: contract calls strain + (level-1)*5 (0..34), 35 pass,
// 36 double, 37 redouble; 38 for an invalid code. Back: 255 beyond 37.
int call_code_to_index(int call);
int call_index_to_code(int index);
// Styles: 's' plain, 'l' long words, 'x' cell words, 'P'/'p' compact upper
// and lower case, 'Q'/'q' compact with X/P letters, 'f'/'g' formatted with
// suit symbols, 'h' compact formatted, 't' compact.
const char* get_call_text(int call, char style);
const char* get_call_name(int call);
const char* get_call_cell(int call, char style, bool alerted);
// Answers level*16 + strain (a point statement 192..232 in points mode or in
// mini bridge); alert gets the alert value of a mark. A text that is no call
// (level outside 1..7, no strain 0..4, more than 15 characters) is refused
// with a log line: 255, level 0, strain 255.
int parse_call_text(const char* text, bool points_mode, int* level, int* strain, int* alert);
// Answers the call code; multiplier 1, 2 or 4.
int parse_contract_text(const char* text, int* multiplier);
const char* get_double_mark(int multiplier);
const char* get_doubled_word(int multiplier);

// --- dates and diagrams ---
// Time none: the time at which the game log was opened (set_log_open_time).
const char* format_date(const struct tm* time, char style);
void set_log_open_time(const struct tm* time);
// hands[seat][suit][0..12] presence by rank, [13] the length; every line
// starts with the indent (the caller's trace depth).
void log_deal_hands(int channel, const byte hands[4][4][14], const char* indent);
