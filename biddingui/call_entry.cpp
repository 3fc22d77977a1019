/*
 * Turns typed text into calls and cards, and bid buttons into calls or points. The readers answer
 * a code, or 255 for text that names nothing; the validators decide what may stand in a field. The
 * card validator relies on its reader, while the call validator has looser tests of its own, so a
 * change of the call syntax has to be made in both. Bids are level * 16 + strain and start at 16,
 * which keeps them apart from 5, 6 and 7 for double, redouble and pass.
 */
#include "biddingui/call_entry.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "core/auction.h"
#include "core/game_state.h"
#include "core/letters.h"

namespace {

const int CALL_TEXT_MAX = 23;
const int CARD_TEXT_MAX = 31;

// Writes up to max characters and the closing zero, so out needs max + 1 bytes. Null text gives an
// empty string.
void upper_copy(char* out, const char* text, int max) {
  int n = 0;
  for (; text && text[n] && n < max; n++) out[n] = (char)toupper((unsigned char)text[n]);
  out[n] = 0;
}

// The language's word for a call (pass, double, redouble), upper case,
// without trailing blanks.
void call_word(char* out, int call) {
  const char* name = get_call_name(call);
  // The limit of 31 matches the 32-byte buffer in equals_call_word.
  upper_copy(out, name ? name : "", 31);
  int n = (int)strlen(out);
  while (n > 0 && out[n - 1] == ' ') out[--n] = 0;
}

bool equals_call_word(const char* upper, int call) {
  char word[32];
  call_word(word, call);
  // Without the first test, a call that has no word would match an empty text.
  return word[0] && strcmp(upper, word) == 0;
}

// Pass: "P", "-" or the word; double: "X" or the word.
bool match_call_word(const char* text, int call) {
  char upper[CALL_TEXT_MAX + 1];
  upper_copy(upper, text, CALL_TEXT_MAX);
  if (call == 7 && (strcmp(upper, "P") == 0 || strcmp(upper, "-") == 0)) return true;
  if (call == 5 && strcmp(upper, "X") == 0) return true;
  return equals_call_word(upper, call);
}

bool is_german() { return get_language() == LANG_GERMAN; }

// The strain a strain part names (text upper case, after level and blank).
int read_strain(const char* part) {
  int len = 0;
  while (part[len] && part[len] != ' ') len++;
  if (len == 0) return 255;
  int found = 255;
  // One letter is compared with the strain's short text, a longer part with the first two letters
  // of its name. The loop runs down to 0 without stopping, so the lowest strain wins when several
  // match.
  for (int s = 4; s >= 0; s--) {
    if (len == 1) {
      const char* t = get_strain_text(s);
      if (t && toupper((unsigned char)t[0]) == part[0]) found = s;
    } else {
      const char* w = get_strain_name_padded(s);
      if (w && w[0] && w[1] && toupper((unsigned char)w[0]) == part[0] &&
          toupper((unsigned char)w[1]) == part[1])
        found = s;
    }
  }
  // In German a leading H means strain 2, whatever the loop has found.
  if (is_german() && part[0] == 'H') found = 2;
  return found;
}

int read_points(const char* text) {
  // Empty text is taken as 40 points. Otherwise atoi skips the leading blank that the validator
  // admits.
  if (!text[0]) return points_to_call_code(40);
  return points_to_call_code(atoi(text));
}

bool is_suit_letter(int c) {
  int s = lang_strain_letter_to_index(c);
  // Strains 0 to 3 are the suits; 4 is notrump, which no card has.
  return s < 4;
}
bool is_rank_letter(int c) {
  int r = lang_rank_letter_to_index(c);
  return r < 13;
}

}  // namespace

bool is_point_phase() { return get_game_mode() == 2 && get_bid_round(get_bidder()) <= 1; }

int read_typed_call(const char* text) {
  char upper[CALL_TEXT_MAX + 1];
  upper_copy(upper, text, CALL_TEXT_MAX);
  // Tested first, because "12" means twelve points in this phase and no bid.
  if (is_point_phase()) return read_points(upper);
  if (match_call_word(upper, 7)) return 7;
  if (match_call_word(upper, 5)) return 5;
  if (equals_call_word(upper, 6)) return 6;
  if (strlen(upper) < 2) return 255;
  if (upper[0] < '1' || upper[0] > '7') return 255;
  int level = upper[0] - '0';
  const char* part = upper + 1;
  if (*part == ' ') part++;
  int strain = read_strain(part);
  // Level 2 with strain 3 gives 2 * 16 + 3 = 35, or 0x23.
  return strain == 255 ? 255 : level * 16 + strain;
}

bool is_typed_call_acceptable(const char* text) {
  if (!text || !text[0]) return true;
  if (is_point_phase()) {
    const char* p = text;
    if (*p == ' ') p++;
    if (!isdigit((unsigned char)p[0])) return false;
    int n = 1;
    if (isdigit((unsigned char)p[1])) {
      // A second digit may follow only 0 to 3, so "37" stands and "41" does not; 39 is the highest
      // number admitted.
      if (p[0] > '3') return false;
      n = 2;
    }
    // What follows a blank behind the number is not looked at.
    return p[n] == 0 || p[n] == ' ';
  }
  if (match_call_word(text, 7) || match_call_word(text, 5)) return true;
  char upper[CALL_TEXT_MAX + 1];
  upper_copy(upper, text, CALL_TEXT_MAX);
  if (equals_call_word(upper, 6)) return true;
  int len = (int)strlen(text);
  if (len < 2 || text[0] < '1' || text[0] > '7') return false;
  int letter;
  if (text[1] == ' ') {
    if (len < 3) return false;
    letter = text[2];
  } else {
    letter = text[1];
  }
  if (is_german() && (letter == 'H' || letter == 'h')) return true;
  return lang_strain_letter_to_index(letter) < 5;
}

int read_typed_card(const char* text) {
  char t[CARD_TEXT_MAX + 1];
  int n = 0;
  for (; text && text[n] && n < CARD_TEXT_MAX; n++) t[n] = text[n];
  t[n] = 0;
  if (n < 2) return 255;
  int suit, rank;
  // The suit may come before or after the rank. It is tried first, so a letter that is both a suit
  // and a rank counts as the suit.
  if (is_suit_letter(t[0])) {
    suit = lang_strain_letter_to_index(t[0]);
    if (is_rank_letter(t[1]))
      rank = lang_rank_letter_to_index(t[1]);
    else if (t[1] == '1' && t[2] == '0')
      rank = 8;
    else
      return 255;
  } else {
    const char* s;
    // Ten may be written with two digits; its rank is 8, counting from 0 for the two.
    if (t[0] == '1' && t[1] == '0') {
      rank = 8;
      s = t + 2;
    } else {
      if (!is_rank_letter(t[0])) return 255;
      rank = lang_rank_letter_to_index(t[0]);
      s = t + 1;
    }
    if (!*s || !is_suit_letter(*s)) return 255;
    suit = lang_strain_letter_to_index(*s);
  }
  // The ten of clubs gives 8 * 4 + 0 = 32. Characters behind the card are ignored.
  return rank * 4 + suit;
}

bool is_typed_card_acceptable(const char* text) {
  if (!text || !text[0]) return true;
  if (!text[1]) return false;
  return read_typed_card(text) != 255;
}

// Seven buttons per strain, the highest level first. Index 0 is 0x70; index 34 has level 7 - 6 = 1
// and strain 4, hence 0x14.
int bid_button_call(int index) { return ((7 - index % 7) << 4) | (index / 7); }

int bid_button_points_code(int index) {
  int level = 7 - index % 7, strain = index / 7;
  // Numbers the bids upward from 1: level 1 with strain 0 gives 5 + 0 - 4 = 1, level 7 with strain
  // 4 gives 35 + 4 - 4 = 35.
  return points_to_call_code(5 * level + strain - 4);
}

bool is_mini_contract_call(int call) {
  int level = call >> 4, strain = call & 15;
  // Besides level 1 these are the lowest game contracts: 3 notrump, 4 hearts, 4 spades, 5 clubs
  // and 5 diamonds.
  return (level == 1 && strain <= 4) || call == 0x34 || call == 0x42 || call == 0x43 || call == 0x50 ||
         call == 0x51;
}
