// Fake of the game-core services of bidding/core_services.h.
#include "bidding/core_services.h"

#include <cstdio>
#include <cstring>

#include "tests/fakes/fake_core_services.h"

bool fake_check_call_result = true;
int fake_explanation_count = 0;
int16_t fake_explanation_values[8];
char fake_explanation_text[256];
int fake_log_deal_count = 0;
bool fake_game_logging = false;

char lang_seat_letter(int seat) { return seat >= 0 && seat <= 3 ? "NESW"[seat] : '?'; }
char lang_rank_letter(int rank) { return rank >= 0 && rank <= 13 ? "23456789TJQKA?"[rank] : '?'; }

const char* get_strain_text(int strain) {
  static const char* const texts[8] = {"C ", "D ", "H ", "S ", "NT", "x ", "xx", "- "};
  return strain >= 0 && strain <= 7 ? texts[strain] : "??";
}

const char* get_card_text(int card) {
  static char text[3];
  if (card < 0 || card > 51) return "??";
  text[0] = "cdhs"[card & 3];
  text[1] = lang_rank_letter(card >> 2);
  text[2] = 0;
  return text;
}

const char* get_call_text(int call, char) {
  static char text[8];
  if (call == 7) return "P";
  if (call == 5) return "X";
  if (call == 6) return "XX";
  if ((call >> 4) < 1 || (call >> 4) > 7 || (call & 15) > 4) return "?";
  snprintf(text, sizeof text, "%d%s", call >> 4, (call & 15) == 4 ? "N" : get_strain_text(call & 15));
  text[2] = text[2] == ' ' ? 0 : text[2];
  return text;
}

char get_language_letter_lower(int language) {
  return language >= 0 && language <= 5 ? "edfiap"[language] : '?';
}
int get_language_index() { return 0; }

int call_index_to_code(int index) {
  if (index >= 0 && index <= 34) return (index / 5 + 1) * 16 + index % 5;
  if (index == 35) return 7;
  if (index == 36) return 5;
  if (index == 37) return 6;
  return 255;
}

bool check_call(int, int, int, bool) { return fake_check_call_result; }

int set_call_explanation(const char* text, const int16_t values[8], bool) {
  fake_explanation_count++;
  snprintf(fake_explanation_text, sizeof fake_explanation_text, "%s", text ? text : "");
  memcpy(fake_explanation_values, values, sizeof fake_explanation_values);
  return 1;
}

bool is_not_computer_seat(int) { return false; }
bool is_game_logging_on() { return fake_game_logging; }
bool logging_on() { return fake_log_deal_count > 0; }
void log_deal() { fake_log_deal_count++; }
