// Texts of card-meaning codes and signal marks, the small tests on meaning
// codes, and the per-suit signal slots of a defender.
#pragma once
#include <cstdint>

// Per suit (clubs first) three slots of signal mark and card; an empty slot
// holds mark 0 and card 255.
struct signal_marks {
  uint8_t slot[4][3][2];
};

const char* get_card_meaning_text(int code);
// The mark's short text, a blank and the card's text when card is not 255.
// Three results stay valid at once.
const char* get_signal_mark_text(int mark, int card);
// out holds at least 80 bytes.
char* format_signal_meaning(char* out, int seat, int mark, int card);
bool is_attitude_meaning(int code);
bool is_count_meaning(int code);
bool is_suit_pref_meaning(int code);
const char* get_verdict_word(int verdict);
void reset_signal_marks(signal_marks* marks);
void log_signal_marks(int channel, const signal_marks* marks);
