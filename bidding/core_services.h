// Services of the game core and the configuration that the bidding engine
// uses beyond core/*.h. Implemented by their owners; tests link fakes.
#pragma once
#include <cstdint>

// Letters and texts of the current language.
char lang_seat_letter(int seat);
char lang_rank_letter(int rank);
const char* get_strain_text(int strain);
const char* get_card_text(int card);
const char* get_call_text(int call, char style);
char get_language_letter_lower(int language);
int get_language_index();

// Auction.
int call_index_to_code(int index);
bool check_call(int seat, int level, int strain, bool report);
struct player_mem;
int set_call_explanation(const char* text, const int16_t values[8], bool count);
bool is_not_computer_seat(int seat);

// Game log.
bool is_game_logging_on();
bool logging_on();
void log_deal();
