// What the game core calls of the game log.
#pragma once

// Writes what is still missing of the open deal and closes it.
void finish_log_deal();
void log_deal();
void log_auction();
void log_play_result();
int get_log_number();
// Path of this program's game log with the closed-room extension.
void make_closed_room_log_path(char* buffer);
// Path of the game log file (bdl; cdl in the closed room).
void make_game_log_path(char* buffer);
// Line at which the current board begins in the game log.
int get_log_board_line();
// Opens the game log and the message log (name none: the next free number).
bool open_game_log(const char* name);
void close_game_log();
void set_log_number(int number);
// The game log is written in PBN form.
void set_pbn_logging(bool on);
