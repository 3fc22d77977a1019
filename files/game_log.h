// The game log: every deal shown and played, written board by board in the
// own keyword form or as PBN, beside the message log of the same number.
#pragma once
#include <cstdio>
#include <ctime>
#include <string>

#include "core/deal_record.h"

const int GAME_LOG_NUMBERS = 79;
const int GAME_LOG_BOARDS = 64;

// Opens the game log and the message log (name none: the next free number).
bool open_game_log(const char* name);
void close_game_log();
// Writes what is still missing of the open deal and ends it.
void finish_log_deal();
// The parts of a board, each of the current deal, in the order a deal
// writes them. The file header (once per log), the scoring line and the
// bidding-systems lines when their flag is set:
void log_bidsys_lines();
// The scoring line alone, when the scoring kind differs from the last one written.
void log_scoring_line();
// The board header: ends the open board and starts a new one.
void log_board_header();
// Board header and hands of the current deal (a new board).
void log_deal();
// Players, auction and contract of the current deal.
void log_auction();
// Play and result of the current deal.
void log_play_result();
// One seat's hand of the current deal (a new board in tournament mode).
void log_hand(int seat);
// The settings lines whose change flags are set (written before a board).
void log_settings_lines();
// The settings lines come from the game, which knows the engines' settings:
// write appends the lines whose change flags are set and clears the flags,
// ask_all sets every flag (new logs). Without a source no settings lines are
// written.
struct SettingsLinesSource {
  void (*write)(std::string* out, bool pbn);
  void (*ask_all)();
};
void set_settings_lines_source(const SettingsLinesSource& source);
// The play-start position of the current deal.
void log_play_start();
// The lesson instructions of the deal, once per board, before its remarks.
void log_instructions();
// The remarks of the deal and the board separator, once per board.
void log_remarks();
// The parts of a deal record, for deals that are not in the game state.
void log_full_deal(const full_deal* deal);
int get_log_number();
void set_log_number(int number);
// Path of this program's game log with the closed-room extension.
void make_closed_room_log_path(char* buffer);
// Path of the game log file (bdl; cdl in the closed room).
void make_game_log_path(char* buffer);
// Path by name or number: game log (bdl/cdl) or message log (brr/crr).
void make_log_file_path(char* buffer, const char* name, bool game_log, bool closed);
bool is_current_game_log(const char* path);
// Line at which the current board begins in the game log.
int get_log_board_line();
int get_log_board_count();
const struct tm* get_log_open_time();
// The event named by a deal file being played: the text of the game log's
// header when it is written (once per log).
void set_game_log_event(const char* text);
// The game log is written in PBN form.
void set_pbn_logging(bool on);
bool is_game_logging_on();
bool logging_on();
bool logging_off();
// Writes the text and counts its lines; false when no log is open.
bool write_to_game_log(const char* text);
// Parts of the boards that save_last_deals copies besides their hands.
enum SaveParts { SAVE_AUCTION = 1, SAVE_PLAY = 2, SAVE_NOTES = 4, SAVE_ALL = 7 };
// Copies the last n boards (at most 64, oldest first) of the game log to the
// file through a temporary file: each board's header and hands and the parts
// the options name, a part of the open deal that they name finished first;
// with_header writes the file header first.
bool save_last_deals(const char* path, int n, const char* description, int options, bool with_header);
// Puts the game log's path into the buffer (PATH_MAX_LEN bytes); unless
// keep_open closes the file, unless keep_closed opens it for appending.
void reopen_game_log(char* buffer, bool keep_closed, bool keep_open);
// Closes the game log and the message log and opens new ones with empty
// board records.
void restart_logs_and_state(const char* name);
// Scoring kind of the last scoring line written (9 none yet).
int get_last_log_scoring();
void set_last_log_scoring(int kind);
const int DEAL_FILE_NAME_SIZE = 256;
// folder\name, with '.' and the extension (none: the default) when the name
// has no '.'; the buffer holds DEAL_FILE_NAME_SIZE bytes.
void make_deal_file_name(char* buffer, const char* folder, const char* name, const char* extension);
// "bd" and the interface language's letter.
const char* get_default_deal_ext();
// Back to the start state, the log closed (tests).
void reset_game_log();
