// Compiler of the scheme language: hand conditions, probability conditions,
// play lines and trick calculations. Syntax errors are logged on channel 2
// and leave the affected factor, expression or entry unusable.
#include <cstring>
#include "core/log.h"
#include "core/pools.h"
#include "search/schemes/schemes.h"
#include "search/search_session.h"

namespace {

// This file's part of the search session.
struct scheme_compiler_part {
  // Kind and code describe the latest error, while the count keeps growing until
  // clear_scheme_errors. Each compile function compares the count with its value at entry to see
  // whether its own text failed.
  scheme_error error = {SE_NONE, 0, 0};
};
scheme_compiler_part& part() { return session_part<scheme_compiler_part>(PART_SCHEME_COMPILER); }

void note_error(int kind, int code) {
  part().error.kind = kind;
  part().error.code = code;
  part().error.count++;
}

// A column with its blanks removed; positions in messages refer to it.
struct scan {
  // Text beyond 255 characters is cut off by load.
  char text[256];
  int pos;
  char at() const { return text[pos]; }
  // Stops at the terminator, so looking ahead near the end never reads beyond the text.
  char peek(int k) const {
    for (int i = 0; i < k; i++)
      if (!text[pos + i]) return 0;
    return text[pos + k];
  }
};

void load(scan* sc, const char* text) {
  int n = 0;
  // A null column compiles like an empty one.
  for (const char* p = text ? text : ""; *p && n < 255; p++)
    if (*p != ' ' && *p != '\t') sc->text[n++] = *p;
  sc->text[n] = 0;
  sc->pos = 0;
}

int seat_of(char c) {
  switch (c) {
    case 'N': return 0;
    case 'E': return 1;
    case 'S': return 2;
    case 'W': return 3;
    default: return -1;
  }
}

int pos_of(char c) {
  static const char kLetters[] = "AKQJT98765432";
  // Without this test strchr would find the string's own terminator and give position 13 at the
  // end of the text.
  if (!c) return -1;
  const char* p = strchr(kLetters, c);
  return p ? (int)(p - kLetters) : -1;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Integer range: "n", "[n-m]" or "(n-m)". Bounds read so far stay on error.
bool int_range(scan* sc, int16_t* lo, int16_t* hi) {
  bool open = false, closed = false, dash = false;
  int numbers = 0;
  while (!closed) {
    char c = sc->at();
    if (c == '[' || c == '(') {
      if (open || numbers || dash) break;
      open = true;
    } else if (c == ']' || c == ')') {
      if (!open) break;
      closed = true;
    } else if (c == '-') {
      dash = true;
    } else if (is_digit(c)) {
      int v = 0, digits = 0;
      // The digits are consumed here, which is why the loop continues without the step at its end.
      while (digits < 3 && is_digit(sc->at())) {
        v = v * 10 + (sc->at() - '0');
        sc->pos++;
        digits++;
      }
      // The first number sets both bounds and one after the dash only the upper: [3-5] goes from
      // 3..3 to 3..5. In [-5] the lower bound keeps what the caller preset.
      if (dash) *hi = (int16_t)v;
      else *lo = *hi = (int16_t)v;
      numbers++;
      continue;
    } else {
      break;
    }
    sc->pos++;
  }
  // A dash is valid only inside brackets and brackets only with a dash, so both 3-5 and [5] are
  // errors.
  if (!numbers || open != dash || (open && !closed)) {
    log_message(2, "syntax int range <%s> near %d\n", sc->text, sc->pos);
    note_error(SE_INT_RANGE, 0);
    return false;
  }
  return true;
}

// Card range: a rank letter or "[" two rank letters "]" ("-" between them
// allowed). Answers 1 read, 0 no card range here, -1 error.
int card_range(scan* sc, int16_t* high, int16_t* low) {
  int p = pos_of(sc->at());
  if (p >= 0) {
    *high = *low = (int16_t)p;
    sc->pos++;
    return 1;
  }
  // Nothing has been consumed yet, so the caller can try the same character as something else.
  if (sc->at() != '[') return 0;
  sc->pos++;
  int got = 0, code = 0;
  while (sc->at() && sc->at() != ']') {
    char c = sc->at();
    if (c == '-') {
      sc->pos++;
      continue;
    }
    p = pos_of(c);
    if (p < 0) break;
    if (got == 0) *high = (int16_t)p;
    else if (got == 1) *low = (int16_t)p;
    else code = 1;
    got++;
    sc->pos++;
  }
  // Code 1 stands for more than two letters, code 2 for too few or a missing bracket. Both [KT]
  // and [K-T] give 1 and 4.
  if (!code && (got < 2 || sc->at() != ']')) code = 2;
  if (sc->at() == ']') sc->pos++;
  if (code) {
    log_message(2, "syntax card range <%s> near %d (e%d)\n", sc->text, sc->pos, code);
    note_error(SE_CARD_RANGE, code);
    return -1;
  }
  return 1;
}

// Links the node behind prev but does not set its own next, so the lists end properly only if
// mem_alloc hands out zeroed memory.
template <class T>
T* new_node(T* prev, const char* tag) {
  T* n = (T*)mem_alloc(sizeof(T), tag);
  prev->next = n;
  return n;
}

// Reads a length factor such as lNS=[5-8] into type 2 with seats 0 and 2 and bounds 5 and 8. A
// second seat that is not given stays 255.
bool length_factor(scan* sc, hand_condit* f) {
  sc->pos++;   // 'l'
  int seats = 0;
  f->seat1 = f->seat2 = 255;
  for (;;) {
    char c = sc->at();
    if (c == '=') break;
    int s = seat_of(c);
    if (s < 0) {
      seats = 0;
      break;
    }
    if (seats == 0) f->seat1 = (int16_t)s;
    else f->seat2 = (int16_t)s;
    seats++;
    sc->pos++;
  }
  if (!seats) {
    log_message(2, "syntax length factor <%s> near %d\n", sc->text, sc->pos);
    note_error(SE_LENGTH_FACTOR, 0);
    return false;
  }
  sc->pos++;   // '='
  // Presetting the full range lets a text with one open end, such as [-5], mean 0 to 5.
  f->ranges[0][0] = 0;
  f->ranges[0][1] = 13;
  bool ok = int_range(sc, &f->ranges[0][0], &f->ranges[0][1]);
  // Set even when the range failed; compile_hand_condit then puts the type back to 0.
  f->type = 2;
  return ok;
}

bool hand_factor(scan* sc, hand_condit* f) {
  f->seat1 = (int16_t)seat_of(sc->at());
  sc->pos++;
  int count = 0;
  bool ok = sc->at() == '=';
  if (ok) {
    sc->pos++;
    for (;;) {
      int16_t hi = kNoPos, lo = kNoPos;
      int r = card_range(sc, &hi, &lo);
      if (r == 0) break;
      if (r < 0) return false;
      // Ranges past the seventh are read to keep the scan in step, but not stored.
      if (count < 7) {
        f->ranges[count][0] = hi;
        f->ranges[count][1] = lo;
        count++;
      }
    }
  }
  if (!count) {
    log_message(2, "syntax hand factor <%s> near %d\n", sc->text, sc->pos);
    note_error(SE_HAND_FACTOR, 0);
    return false;
  }
  // In this type of factor seat2 holds the number of ranges, not a seat.
  f->seat2 = (int16_t)count;
  f->rep_min = f->rep_max = 1;
  // The optional repeat range needs round brackets and a dash: N=[AQ](2-3) gives 2 and 3, and
  // without it both stay 1.
  if (sc->at() == '(' && !int_range(sc, &f->rep_min, &f->rep_max)) return false;
  f->type = 1;
  return true;
}

// Probability factor; answers 0 or the error code (the factor keeps type 0).
int prob_factor_at(scan* sc, prob_factor* f) {
  char c = sc->at();
  if (c == 'p') {
    sc->pos++;
    int p = pos_of(sc->at());
    if (p < 0) return 10;
    sc->pos++;
    int s = seat_of(sc->at());
    if (s < 0) return 11;
    sc->pos++;
    if (sc->at() != '=') return 12;
    sc->pos++;
    f->a = (int16_t)p;
    f->b = (int16_t)s;
    // A bad range has already been noted by int_range, so 0 avoids a second report from here while
    // the type stays 0.
    if (!int_range(sc, &f->c, &f->d)) return 0;
    f->type = 3;
    return 0;
  }
  if (c != 'l') return 99;
  sc->pos++;
  int s = seat_of(sc->at());
  if (s < 0) return 21;
  sc->pos++;
  f->a = (int16_t)s;
  if (sc->at() == '=') {
    sc->pos++;
    if (!int_range(sc, &f->b, &f->c)) return 0;
    f->type = 4;
    return 0;
  }
  // Reads an optional +n and leaves the field alone when there is none.
  auto addend = [sc](int16_t* v) {
    if (sc->at() != '+') return;
    sc->pos++;
    int n = 0;
    while (is_digit(sc->at())) n = n * 10 + (sc->at() - '0'), sc->pos++;
    *v = (int16_t)n;
  };
  addend(&f->d);
  int op;
  if (sc->at() == '>') op = 6;
  else if (sc->at() == '<') op = 7;
  else return 22;
  sc->pos++;
  if (sc->at() == '=') {
    // The operators become 6 for >, 7 for <, 8 for >= and 9 for <=. So lN+1>=lE stores seats 0 and
    // 1, operator 8 and addend 1.
    op += 2;
    sc->pos++;
  }
  if (sc->at() != 'l') return 24;
  sc->pos++;
  s = seat_of(sc->at());
  if (s < 0) return 21;
  sc->pos++;
  f->b = (int16_t)s;
  f->c = (int16_t)op;
  addend(&f->e);
  f->type = 5;
  return 0;
}

// Play expression; answers 0 or the error code.
int trick_expr_at(scan* sc, trick_expr* e) {
  // An expression lists the cards already played, then the seat to play with a colon and its card.
  // W=K,N:h means that after position 1 from West, North plays its highest card.
  int items = 0, last = -1;
  e->card = kNoPos;
  for (;;) {
    int s = seat_of(sc->at());
    if (s < 0) return sc->at() ? 1 : 99;
    sc->pos++;
    int flags = 0;
    if (sc->at() == 'q') flags |= 1, sc->pos++;
    if (sc->at() == 'n') flags |= 2, sc->pos++;
    if (sc->at() == 'p') flags |= 4, sc->pos++;
    // Seats must follow each other round the table, because trick_fits matches the ranges by order
    // of play.
    if (last >= 0 && s != (last + 1) % 4) return 2;
    if (sc->at() == '=') {
      // The suffixes belong only to the seat that is to play.
      if (flags) return 20;
      // Three earlier cards are the limit, since the fourth hand completes the trick.
      if (items == 3) return 3;
      sc->pos++;
      int16_t hi = kNoPos, lo = kNoPos;
      if (card_range(sc, &hi, &lo) <= 0) return 11;
      e->played[items][0] = hi;
      e->played[items][1] = lo;
      items++;
      last = s;
      if (sc->at() == ',') sc->pos++;
      continue;
    }
    if (sc->at() != ':') return 99;
    sc->pos++;
    e->seat = (int16_t)s;
    e->flags = (int16_t)flags;
    break;
  }
  e->count = (int16_t)items;
  char c = sc->at();
  int p = pos_of(c);
  if (p >= 0) {
    e->card = (int16_t)p;
  } else if (c == 'h') {
    e->card = 20;
  } else if (c == 'l') {
    e->card = 30;
  } else if (c == 'c' && sc->peek(1) >= '1' && sc->peek(1) <= '9') {
    sc->pos++;
    // The codes c1 to c9 become 20 to 28, so c1 equals h; play_line counts down the hand from 20.
    e->card = (int16_t)(20 + sc->at() - '1');
  } else {
    return 11;
  }
  sc->pos++;
  // Mode is 2 for a lead and 0 for a following card, unless t+, t-, r+ or r- replaces it with 3,
  // 4, 5 or 6.
  e->mode = items ? 0 : 2;
  c = sc->at();
  if (c == 't' || c == 'r') {
    char sign = sc->peek(1);
    if (sign != '+' && sign != '-') return c == 't' ? 12 : 13;
    e->mode = (int16_t)((c == 't' ? 3 : 5) + (sign == '-'));
    sc->pos += 2;
  }
  if (sc->at() && sc->at() != ';') return 99;
  return 0;
}

// Trick calculation entry; answers 0 or the error code.
int tricks_calc_at(scan* sc, tricks_calc* t) {
  // Reads a seat and its pairs: N:tt=l-1,pd=2 stores t_kind 1 with t_value -1, and p_kind 2 with
  // p_value 2. A repeated first letter overwrites the earlier pair.
  int s = seat_of(sc->at());
  if (s < 0) return 1;
  sc->pos++;
  if (sc->at() != ':') return 2;
  sc->pos++;
  t->seat = (int16_t)s;
  for (;;) {
    char k1 = sc->at();
    if (k1 != 't' && k1 != 'p') return 4;
    sc->pos++;
    char k2 = sc->at();
    if (k2 != 't' && k2 != 'd') return 3;
    sc->pos++;
    if (sc->at() != '=') return 5;
    sc->pos++;
    int kind, value;
    if (sc->at() == 'l') {
      sc->pos++;
      kind = 1;
      value = 0;
      if (sc->at() == '-') {
        sc->pos++;
        if (!is_digit(sc->at())) return 11;
        value = -(sc->at() - '0');
        sc->pos++;
      }
    } else {
      int sign = 1;
      if (sc->at() == '-') sign = -1, sc->pos++;
      if (!is_digit(sc->at())) return 12;
      value = sign * (sc->at() - '0');
      sc->pos++;
      // For a plain number the second letter picks the kind, 3 for t and 2 for d; after l the kind
      // is 1 whichever letter was given.
      kind = k2 == 't' ? 3 : 2;
    }
    if (k1 == 't') t->t_kind = (int16_t)kind, t->t_value = (int16_t)value;
    else t->p_kind = (int16_t)kind, t->p_value = (int16_t)value;
    if (sc->at() != ',') break;
    sc->pos++;
  }
  return sc->at() && sc->at() != ';' ? 99 : 0;
}

// Leaves the scan on the stop character, which the caller then consumes to go on with the next
// item.
void skip_to(scan* sc, const char* stops) {
  while (sc->at() && !strchr(stops, sc->at())) sc->pos++;
}

}  // namespace

const scheme_error& last_scheme_error() { return part().error; }
void clear_scheme_errors() { part().error = {SE_NONE, 0, 0}; }

// The first factor goes into out and the others into allocated nodes. The result is the latest
// error code, and some errors carry code 0, so the count in last_scheme_error is what shows every
// failure.
int compile_hand_condit(const char* text, hand_condit* out) {
  scan sc;
  load(&sc, text);
  int before = part().error.count;
  hand_condit* f = out;
  bool first = true;
  while (sc.at()) {
    if (!first) f = new_node(f, "hand_condit");
    first = false;
    char c = sc.at();
    bool ok;
    if (c == 'l') {
      ok = length_factor(&sc, f);
    } else if (seat_of(c) >= 0) {
      ok = hand_factor(&sc, f);
    } else {
      log_message(2, "syntax hand condit <%s> %c at %d\n", sc.text, c, sc.pos);
      note_error(SE_HAND_CONDIT, 0);
      break;
    }
    if (!ok) {
      f->type = 0;   // an unusable factor never matches
      f->seat1 = 255;
      // Resuming at the next comma keeps the factors after a bad one usable.
      skip_to(&sc, ",");
    }
    if (sc.at() == ',') {
      sc.pos++;
    } else if (sc.at()) {
      log_message(2, "syntax hand condit <%s> %c at %d\n", sc.text, sc.at(), sc.pos);
      note_error(SE_HAND_CONDIT, 0);
      break;
    }
  }
  return part().error.count > before ? part().error.code : 0;
}

// An & adds a factor to the current term and a | begins a new term. Factors are always allocated,
// even those of the first term, which itself lies in out.
int compile_prob_condit(const char* text, prob_term* out) {
  scan sc;
  load(&sc, text);
  int before = part().error.count;
  prob_term* term = out;
  bool first_term = true;
  while (sc.at()) {
    if (!first_term) term = new_node(term, "prob_term");
    first_term = false;
    prob_factor* last = nullptr;
    for (;;) {
      prob_factor* f = (prob_factor*)mem_alloc(sizeof(prob_factor), "prob_factor");
      if (last) last->next = f;
      else term->first = f;
      last = f;
      int code = prob_factor_at(&sc, f);
      if (!code && sc.at() && sc.at() != '&' && sc.at() != '|') code = 99;
      if (code) {
        f->type = 0;
        log_message(2, "syntax prob factor in <%s> near %d (%d)\n", sc.text, sc.pos, code);
        note_error(SE_PROB_FACTOR, code);
        skip_to(&sc, "&|");
      }
      if (sc.at() != '&') break;
      sc.pos++;
    }
    if (sc.at() == '|') sc.pos++;
  }
  return part().error.count > before ? part().error.code : 0;
}

int compile_trick_exprs(const char* text, trick_expr* out) {
  scan sc;
  load(&sc, text);
  int before = part().error.count;
  trick_expr* e = out;
  bool first = true;
  while (sc.at()) {
    if (!first) e = new_node(e, "trick_expr");
    first = false;
    int start = sc.pos;
    int code = trick_expr_at(&sc, e);
    if (code) {
      // Seat 255 keeps play_line from ever matching this expression.
      e->seat = 255;
      log_message(2, "syntax trick expr in <%s> near %d (%d)\n", sc.text, sc.pos, code);
      note_error(SE_TRICK_EXPR, code);
      if (sc.pos == start || !sc.at()) break;   // nothing to resume from
      skip_to(&sc, ";");
    }
    if (sc.at() == ';') sc.pos++;
  }
  return part().error.count > before ? part().error.code : 0;
}

int compile_tricks_calc(const char* text, tricks_calc* out) {
  scan sc;
  load(&sc, text);
  int before = part().error.count;
  tricks_calc* t = out;
  bool first = true;
  while (sc.at()) {
    if (!first) t = new_node(t, "tricks_calc");
    first = false;
    int code = tricks_calc_at(&sc, t);
    if (code) {
      t->seat = 255;
      log_message(2, "syntax tricks calc in <%s> near %d (%d)\n", sc.text, sc.pos, code);
      note_error(SE_TRICKS_CALC, code);
      // Stopping at the semicolon, consumed below, makes every round advance, so a bad entry
      // cannot stall the loop.
      skip_to(&sc, ";");
    }
    if (sc.at() == ';') sc.pos++;
  }
  return part().error.count > before ? part().error.code : 0;
}

// Frees the allocated nodes of a line but not the line itself. The heads of the four lists are
// embedded in it, so hand, play and calc start at next, while prob starts at its head because that
// head owns allocated factors.
void free_scheme_line(scheme_line* line) {
  for (hand_condit* h = line->hand.next; h;) {
    hand_condit* n = h->next;
    mem_free(h);
    h = n;
  }
  for (prob_term* t = &line->prob; t;) {
    for (prob_factor* f = t->first; f;) {
      prob_factor* n = f->next;
      mem_free(f);
      f = n;
    }
    prob_term* n = t->next;
    if (t != &line->prob) mem_free(t);
    t = n;
  }
  for (trick_expr* e = line->play.next; e;) {
    trick_expr* n = e->next;
    mem_free(e);
    e = n;
  }
  for (tricks_calc* c = line->calc.next; c;) {
    tricks_calc* n = c->next;
    mem_free(c);
    c = n;
  }
  // Clears the freed pointers, so a second call finds nothing to free and the line can be compiled
  // into again.
  memset(line, 0, sizeof(*line));
}
