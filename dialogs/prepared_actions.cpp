/*
 * Parses the card-range field of the action editor and keeps the linked list of actions in order
 * of verdict. The parser answers a code that card_range_error_text turns into a message. The list
 * functions work through the address of a next pointer, so the head needs no special case, and
 * they relink nodes without allocating or freeing them.
 */
#include "dialogs/prepared_actions.h"

#include <cctype>

#include "core/letters.h"

namespace {

// Columns follow the CardRangeError codes, so both must change together. A \x escape takes in all
// hex digits after it, which matters when a German text is edited.
const char* const ERROR_TEXTS[2][7] = {
    {"", "Invalid card", "card must start with suit", "card without value", "card range missing ]",
     "card range without higher value", "right val must be higher"},
    {"", "Ung\xfcltige Karte", "Karte muss mit Farbe anfangen", "Karte ohne Wert", "Kartenbereich ohne ]",
     "Kartenbereich ohne h\xf6heren Wert", "der rechte Wert muss h\xf6her sein"}};

int rank_of(char c) {
  // Refusing the end of the text here lets the parser test the next character without checking the
  // length first.
  if (!c) return 255;
  int rank = lang_rank_letter_to_index(toupper((unsigned char)c));
  return rank >= 0 && rank <= 13 ? rank : 255;
}

int refuse(card_range* range, int error) {
  range->suit = 255;
  return error;
}

}  // namespace

int parse_action_card_range(const char* text, card_range* range) {
  *range = card_range{255, 0, 0};
  if (text[0] == 'x' || text[0] == 'X') {
    if (text[1]) return refuse(range, RANGE_INVALID_CARD);
    *range = card_range{4, 0, 0};
    return RANGE_OK;
  }
  int suit = text[0] ? lang_strain_letter_to_index(toupper((unsigned char)text[0])) : 255;
  if (suit < 0 || suit > 3) return refuse(range, RANGE_NO_SUIT);
  bool bracketed = text[1] == '[';
  const char* p = text + (bracketed ? 2 : 1);
  int low = rank_of(*p);
  if (low == 255) return refuse(range, RANGE_NO_VALUE);
  p++;
  if (!*p) {
    if (bracketed) return refuse(range, RANGE_NO_BRACKET);
    *range = card_range{(int16_t)suit, (uint8_t)low, (uint8_t)low};
    return RANGE_OK;
  }
  // In h[2-T] p stands on the dash here and moves to T; in h2T it is already there.
  if (*p == '-') p++;
  int high = rank_of(*p);
  if (high == 255) return refuse(range, RANGE_NO_HIGHER);
  // Equal ranks are refused too: h22 fails, while a single card is written h2.
  if (high <= low) return refuse(range, RANGE_NOT_HIGHER);
  if (bracketed && p[1] != ']') return refuse(range, RANGE_NO_BRACKET);
  *range = card_range{(int16_t)suit, (uint8_t)low, (uint8_t)high};
  return RANGE_OK;
}

const char* card_range_error_text(int error, int language) {
  if (error < RANGE_INVALID_CARD || error > RANGE_NOT_HIGHER) return "";
  return ERROR_TEXTS[language == 1 ? 1 : 0][error];
}

void insert_action(instruction_case** head, instruction_case* action) {
  instruction_case** at = head;
  while (*at && (*at)->verdict <= action->verdict) at = &(*at)->next;
  // With verdicts 1, 2, 3 a new 2 goes between 2 and 3.
  action->next = *at;
  *at = action;
}

bool remove_action(instruction_case** head, int position) {
  instruction_case** at = head;
  for (int i = 0; i < position && *at; i++) at = &(*at)->next;
  if (!*at) return false;
  *at = (*at)->next;
  return true;
}

int collect_action_rows(instruction_case* head, action_entry* entries) {
  int n = 0;
  // Entries borrow the action and its text, so they are valid only while the action lives.
  for (instruction_case* a = head; a && n < ACTION_ROWS; a = a->next, n++) entries[n] = {n, a, a->text};
  return n;
}
