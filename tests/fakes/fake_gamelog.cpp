// Stand-in for the game log.
#include <cstring>

#include "files/game_log.h"
#include "tests/fakes/fake_journal.h"

// Journals the log's writing calls and answers its queries with constants. The path functions copy
// without a size, so the buffer needs at least 21 bytes.
void finish_log_deal() { fake_note("finish_log_deal"); }
void log_deal() { fake_note("log_deal"); }
void log_auction() { fake_note("log_auction"); }
void log_play_result() { fake_note("log_play_result"); }
int get_log_number() { return 7; }
void make_closed_room_log_path(char* buffer) { strcpy(buffer, "DATA/LOG/log-007.cdl"); }
void make_game_log_path(char* buffer) { strcpy(buffer, "DATA/LOG/log-007.bdl"); }
int get_log_board_line() { return 1; }
