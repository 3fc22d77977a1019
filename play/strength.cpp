// Play strength records, their text form and change flag.
#include "play/strength.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Keeps a current and an initial strength record for each side, along with the deal limits derived
// from them. Text goes through parse_play_strength into set_play_strength, which fills in derived
// values, clamps them and updates the limits. Both storing and resetting also forget the player of
// the stored play check, so a check made under the old strength no longer matches. The change flag
// starts raised and is read and replaced in one step by swap_strength_changed.
const play_strength kStart = {60, 18, 6, 0, 1, 1};
play_strength current[2] = {kStart, kStart};
play_strength initial[2] = {kStart, kStart};
const int kUnsetLimit = 90;  // before any strength is stored
int limit_3n[2] = {kUnsetLimit, kUnsetLimit};
int largest_3n = kUnsetLimit;
int strength_changed = 1;
int user_play_info_player = 255;

int c_limit(int g) { return g > 59 ? 18 : g >= 48 ? 16 : 14; }
int default_c(int g) {
  // For 30 deals this gives 12; for 60 it would give 22 and is cut to 18.
  int c = g / 3 + 2;
  return c < c_limit(g) ? c : c_limit(g);
}
int default_q(int g) {
  if (g < 42) return 0;
  if (g < 48) return 4;
  if (g < 54) return 5;
  if (g < 60) return 6;
  if (g < 84) return 7;
  return 8;
}
int default_r(int g) { return g > 95 ? 1 : 0; }

// -1 the derived value, -2 the current one, else as given.
int pick(int given, int derived, int now) { return given == -1 ? derived : given == -2 ? now : given; }

// One token of the text form: up to 15 characters before ',', '.' or the end;
// answers where the next token starts (nullptr after the last).
const char* read_token(const char* p, char* token) {
  int n = 0;
  while (*p && *p != ',' && *p != '.') {
    // Characters past the fifteenth are skipped but still consumed, so the next token starts at
    // the right place.
    if (n < 15) token[n++] = *p;
    p++;
  }
  token[n] = 0;
  return *p ? p + 1 : nullptr;
}

// The token's number after its optional letter (either case).
int token_value(const char* token, char letter) {
  if ((token[0] | 0x20) == letter) token++;
  return atoi(token);
}

}  // namespace

int get_strength_3n_limit(int side) { return limit_3n[side & 1]; }
int get_largest_3n_limit() { return largest_3n; }

void reset_play_strength() {
  for (int side = 0; side < 2; side++) {
    current[side] = initial[side] = kStart;
    limit_3n[side] = kUnsetLimit;
  }
  largest_3n = kUnsetLimit;
  strength_changed = 1;
  reset_user_play_info();
}

void reset_user_play_info() { user_play_info_player = 255; }
int get_user_play_info_player() { return user_play_info_player; }
void set_user_play_info_player(int seat) { user_play_info_player = seat; }

const play_strength* get_play_strength(int side, char origin) {
  return origin == 'I' ? &initial[side & 1] : &current[side & 1];
}

int swap_strength_changed(int value) {
  int old = strength_changed;
  strength_changed = value;
  return old;
}

void set_play_strength(int side, const play_strength* rec, char origin) {
  side &= 1;
  play_strength* s = &current[side];
  int g = s->deals;
  if (rec->deals >= 1) {
    g = rec->deals < 200 ? rec->deals : 200;
    if (g < 15) g = 15;
  }
  s->deals = g;
  limit_3n[side] = 3 * g;
  int other = current[side ^ 1].deals;
  // The other side counts even if only its start record is there: 30 deals here against its 60
  // give 180, while this side's own limit is 90.
  largest_3n = 3 * (g > other ? g : other);
  int c = pick(rec->c, default_c(g), s->c);
  // The cap follows the new deal count, so even a kept value can shrink: 18 kept while going from
  // 60 to 30 deals becomes 14.
  if (c > c_limit(g)) c = c_limit(g);
  if (c < 1) c = 1;
  s->c = c;
  int q = pick(rec->q, default_q(g), s->q);
  s->q = q > 12 ? 12 : q;
  s->r = pick(rec->r, default_r(g), s->r);
  if (rec->t == 0 || rec->t == 1) s->t = rec->t;
  // Judged after clamping; format_play_strength relies on it to shorten the text to the deal
  // count.
  s->all_default = s->c == default_c(g) && s->q == default_q(g) && s->r == default_r(g) && s->t == 1;
  if (origin == 'I') initial[side] = *s;
  if (origin != 'P') strength_changed = 1;
  reset_user_play_info();
}

void parse_play_strength(int side, const char* text, int t_value, char origin) {
  // Parts missing from the text stay -1 and are derived from the deals; 0 deals keeps the present
  // number.
  play_strength rec = {0, -1, -1, -1, t_value, 0};
  char token[16];
  const char* p = text ? text : "";
  while (*p == ' ') p++;
  p = read_token(p, token);
  rec.deals = atoi(token);
  if (p) {
    p = read_token(p, token);
    rec.c = token_value(token, 'c');
  }
  if (p) {
    p = read_token(p, token);
    rec.q = token_value(token, 'q');
  }
  if (p) {
    p = read_token(p, token);
    // t may take the place of r as the fourth part and then ends the text, leaving r derived.
    if ((token[0] | 0x20) == 't') {
      rec.t = atoi(token + 1);
      p = nullptr;
    } else {
      rec.r = token_value(token, 'r');
    }
  }
  if (p) {
    read_token(p, token);
    rec.t = token_value(token, 't');
  }
  set_play_strength(side, &rec, origin);
}

// out must have room for all parts, and only ',' or '.' as separator can be read back by
// read_token.
char* format_play_strength(char* out, const play_strength* r, int form, char separator) {
  int n = sprintf(out, "%d", r->deals);
  if (form == 2 || !r->all_default) {
    n += sprintf(out + n, "%cc%d%cq%d%cr%d", separator, r->c, separator, r->q, separator, r->r);
    if (form == 1 || form == 2) sprintf(out + n, "%ct%d", separator, r->t);
  }
  return out;
}
