/*
 * Turns integer codes of bidding knowledge into short display texts, reads some of them back, and
 * computes grades, weights and chances from such codes. Built texts go into static buffers, mostly
 * rings whose cursor moves on with each use, so a caller must copy a text it wants to keep;
 * format_rel_factor fills the caller's buffer instead. A stamp is a call's index plus one, which
 * leaves 0 free for a meaning of its own.
 */
#include "bidding/value_texts.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "bidding/knowledge.h"
#include "core/auction.h"
#include "core/letters.h"
#include "core/texts.h"

namespace {

// Ring buffers: a text stays valid until its ring wraps.
char graded[7][8];
int graded_next = 0;
char stamps[5][16];
int stamps_next = 0;
char penalty[3][4];
int penalty_next = 0;
char flags_ring[16];
int flags_pos = 0;

bool half_letter_d() { return get_language() == LANG_FRENCH || get_language() == LANG_ITALIAN; }

}  // namespace

// Bands are 40 wide and start three early, so a value just under a band shows as a negative step
// of it: 37 gives w = 40 and C-3, 85 gives w = 88 and O5.
const char* format_graded_value(int v) {
  int w = v + 3;
  char letter = w >= 160 ? 'S' : w >= 120 ? 'P' : w >= 80 ? 'O' : w >= 40 ? 'C' : 'N';
  char* out = graded[graded_next];
  graded_next = (graded_next + 1) % 7;
  snprintf(out, sizeof graded[0], "%c%d", letter, (w % 40) - 3);
  return out;
}

// Stamp 6 is call index 5, so its round is 5 / 4 + 1 = 2 and a pass there reads p.2. The two
// stamps following the last call's own read L and D; others out of range, negative ones included,
// read M?.
const char* format_stamp_text(int s) {
  char* out = stamps[stamps_next];
  stamps_next = (stamps_next + 1) % 5;
  int last = get_last_call_index();
  if (s == 0) return strcpy(out, "H");
  if (s - 1 > last || s < 0) {
    strcpy(out, s == last + 2 ? "L" : s == last + 3 ? "D" : "M?");
    return out;
  }
  int call = get_call(s - 1);
  int strain = call_strain(call);
  int round = (s - 1) / 4 + 1;
  if (call == CALL_PASS || strain == STRAIN_PASS) snprintf(out, sizeof stamps[0], "p.%d", round);
  else if (strain == STRAIN_DOUBLE) snprintf(out, sizeof stamps[0], "x.%d", round);
  else if (strain == STRAIN_REDOUBLE) snprintf(out, sizeof stamps[0], "xx.%d", round);
  else snprintf(out, sizeof stamps[0], "%s", get_call_text(call, 'q'));
  return out;
}

bool is_stamp_by_seat(int seat, int stamp) {
  if (stamp < 1 || stamp - 1 > get_last_call_index()) return false;
  return get_call_seat(stamp - 1) == seat;
}

bool is_stamp_of_call(int stamp, int index) { return index == 0 || stamp == index + 1; }

bool is_either_stamp_of_call(int stamp, int other, int index) {
  return index == 0 || stamp == index + 1 || other == index + 1;
}

// Uses the bands of format_graded_value but lifts negative steps to 0: 37 and 40 both give 0, 45
// gives 5.
int get_certainty_step(int v) {
  int step = ((v + 3) % 40) - 3;
  return step < 0 ? 0 : step;
}

int get_certainty_grade(int v) {
  for (int g : {160, 120, 80, 40})
    if (g <= v + 3) return g;
  return 0;
}

// Rises linearly from 0 at mid - spread to 100 at mid + spread: with mid 10 and spread 4, x = 12
// gives 6 * 50 / 4 = 75. Testing equality first makes a spread of 0 a plain step without a
// division.
int chance_value_below(int x, int mid, int spread) {
  if (x == mid) return 50;
  if (x <= mid - spread) return 0;
  if (x < mid + spread) return (x + spread - mid) * 50 / spread;
  return 100;
}

// The falling mirror of chance_value_below: the same 12, 10 and 4 give 2 * 50 / 4 = 25.
int chance_value_above(int x, int mid, int spread) {
  if (x == mid) return 50;
  if (x >= mid + spread) return 0;
  if (x > mid - spread) return (mid + spread - x) * 50 / spread;
  return 100;
}

const char* get_stopper_text(int grade) {
  switch (grade) {
    case 0: return " ";
    case 30: return "--";
    case 32: return "-";
    case 34: return half_letter_d() ? "d-" : "h-";
    case 36: return half_letter_d() ? "d+" : "h+";
    case 38: return "+";
    case 40: return "++";
    case 44: return "?x?";
    default: break;
  }
  // From here the tens hold a digit and the units a side: 72 gives 12 - 7 = 5 and side 2, so x5l.
  // The range keeps the digit within 1 to 7, so the text fits its four bytes.
  if (grade < 50 || grade > 115) return "???";
  char* out = penalty[penalty_next];
  penalty_next = (penalty_next + 1) % 3;
  int side = grade % 10;
  snprintf(out, sizeof penalty[0], "x%d%s", 12 - grade / 10, side == 2 ? "l" : side == 1 ? "r" : "");
  return out;
}

int parse_stopper_text(const char* t) {
  if (!t) return 0;
  if (t[0] == '+') return t[1] == '+' ? 40 : 38;
  if (t[0] == '-') return t[1] == '-' ? 30 : 32;
  // strchr also finds the terminator, so the second test keeps an empty text from counting as a
  // half grade.
  if (strchr("dhDH", t[0]) && t[0]) return t[1] == '-' ? 34 : 36;
  if (t[0] == 'x') return 44;
  return 0;
}

int get_stopper_weight(int grade) {
  switch (grade) {
    case 0: return 50;
    case 30: return 0;
    case 32: return 20;
    case 34: return 30;
    case 36: return 70;
    case 38: return 80;
    case 40: return 100;
    case 44: return 190;
    default: return grade >= 50 && grade <= 115 ? grade + 200 : 55;
  }
}

int symbol_value(int symbol) { return get_stopper_weight(symbol); }

const char* get_control_text(int value) {
  if (value >= 20) return "1. ";
  if (value >= 10) return "2. ";
  if (value < 5) return "-- ";
  return "   ";
}

// Returns one value for each band of get_control_text, so a text survives the round trip but a
// value may not: 12 prints as 2. and comes back as 15.
int parse_control_text(const char* t) {
  if (!t) return 7;
  return t[0] == '-' ? 0 : t[0] == '1' ? 20 : t[0] == '2' ? 15 : 7;
}

const char* format_length_relation(const honour_response* r, int rank) {
  static char out[64];
  int n = snprintf(out, sizeof out, "n=%d ", r->count);
  if (r->alt_count != r->count) n += snprintf(out + n, sizeof out - n, "a=%d ", r->alt_count);
  for (int i = 0; i < 2; i++)
    if (r->plus_suit[i] < 4)
      n += snprintf(out + n, sizeof out - n, "+%c%c ", strain_letter(r->plus_suit[i]), rank_letter(rank - 1));
  if (r->minus_suit < 4) snprintf(out + n, sizeof out - n, "-%c%c ", strain_letter(r->minus_suit), rank_letter(rank));
  return out;
}

const char* format_range_flags(int flags) {
  if (flags == 0) return "-";
  // A text takes at most five bytes, so one that starts at 9 or lower ends inside the 16.
  if (flags_pos > 9) flags_pos = 0;
  char* out = flags_ring + flags_pos;
  int n = 0;
  if (flags & 2) out[n++] = 'L';
  if (flags & 8) out[n++] = 'l';
  if (flags & 4) out[n++] = 'U';
  if (flags & 16) out[n++] = 'u';
  out[n++] = 0;
  flags_pos += n;
  return out;
}

char* format_rel_factor(char* out, int code) {
  switch (code) {
    case 8: sprintf(out, "%s", get_text_by_id(94)); break;
    case 9: sprintf(out, "%s", get_text_by_id(95)); break;
    case 16: case 17: case 18: case 19: {
      const char* t = get_text_by_id(114);
      char c = t && t[0] ? t[0] : '?';
      if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
      sprintf(out, "%c%d", c, code - 15);
      break;
    }
    case 25: sprintf(out, "#%c", lang_rank_letter(12)); break;
    case 32: case 33:
      sprintf(out, "(%c%c%c)", code == 32 ? '>' : '<', strain_letter(3), strain_letter(2));
      break;
    case 34: case 35:
      sprintf(out, "(%c%c%c)", code == 34 ? '>' : '<', strain_letter(1), strain_letter(0));
      break;
    case 42: case 43: case 44: case 45: sprintf(out, "stp-%c", strain_letter(code - 42)); break;
    default: sprintf(out, "?rf%x?", code); break;
  }
  return out;
}
