// The compiled scheme table and the matcher: the first scheme in table order
// whose hand and probability conditions hold for some rotation of the seats.
#include <cstring>
#include "core/log.h"
#include "core/pools.h"
#include "search/schemes/schemes.h"
#include "search/search_session.h"

namespace {


// One bit for each rotation 0 to 3, so 15 means that all four are still possible. Each test below
// clears bit r when rotation r fails.
const int kAllRotations = 15;

// Answers of find_scheme_line, kept by what the matcher reads: the suit's
// holdings and ranks, its column of the view, the discards, the view seat
// and the origin. The same question comes back at many nodes of a search.
struct line_question {
  // The question is hashed and compared as raw bytes, so every input that can change the result of
  // the matcher has to be stored here. If the matcher began to read something else, two different
  // questions would look equal and share an answer.
  int16_t count[4], length[4], discards[4], origin;
  byte first[4];
  byte lists[17];
  byte rank_at[13];
  byte prob[4][13];
  byte suit, view_seat;
};
// One slot of a direct-mapped cache. A slot zeroed at allocation has used false, so it cannot pass
// for a stored answer. The line may be -1, as "no scheme fits" is worth keeping too.
struct line_answer {
  bool used;
  int16_t line;
  byte rotation;
  line_question q;
};
const int kLineAnswers = 1024;
// This file's part of the search session.
struct scheme_match_part {
  scheme_line* table = nullptr;
  int count = 0;
  line_answer* answers = nullptr;
  ~scheme_match_part() { release(); }
  // Each line gives up what it holds before the array itself goes. The answers go with the table
  // because they store indexes into it.
  void release() {
    for (int i = 0; table && i < count; i++) free_scheme_line(&table[i]);
    mem_free(table);
    table = nullptr;
    count = 0;
    mem_free(answers);
    answers = nullptr;
  }
};
scheme_match_part& part() { return session_part<scheme_match_part>(PART_SCHEME_MATCH); }

// Null discards give the same question as four zeros, which matches length_factor_fits, where null
// also adds nothing.
void make_question(line_question* q, int view_seat, int origin, const scheme_view* view,
                   const suit_state* s, const int16_t discards[4]) {
  // The hash and memcmp run over the whole struct, so any byte not assigned below needs a fixed
  // value.
  memset(q, 0, sizeof(*q));
  int suit = s->suit & 3;
  for (int x = 0; x < 4; x++) {
    q->count[x] = s->hold[x].count;
    q->first[x] = s->hold[x].first;
    q->length[x] = view->length[x][suit];
    q->discards[x] = discards ? discards[x] : 0;
    memcpy(q->prob[x], view->prob[x][suit], 13);
  }
  memcpy(q->lists, s->lists, sizeof(q->lists));
  memcpy(q->rank_at, s->rank_at, sizeof(q->rank_at));
  q->suit = s->suit;
  q->view_seat = (byte)view_seat;
  q->origin = (int16_t)origin;
}

// FNV-1a over all the bytes. The remainder by 1024 keeps only the low ten bits, so the shift first
// folds higher bits into them.
uint32_t question_slot(const line_question* q) {
  uint32_t h = 2166136261u;
  const byte* p = (const byte*)q;
  for (size_t i = 0; i < sizeof(*q); i++) h = (h ^ p[i]) * 16777619u;
  return (h ^ h >> 15) % kLineAnswers;
}

// The cards of a seat lie together in lists from index first on; an index past the holding gives
// kNoPos.
int seat_card(const suit_state* s, int seat, int j) {
  const seat_holding& h = s->hold[seat];
  return j < h.count ? s->lists[h.first + j] : kNoPos;
}

// For this type seat2 is the number of card slots, not a seat, and the last slot may repeat
// rep_min to rep_max times. With seat2 3, rep_min 0 and rep_max 2 the hand must hold 2 to 4 cards.
bool hand_factor_fits(const hand_condit* f, const suit_state* s, int seat) {
  int count = f->seat2;
  int len = s->hold[seat].count;
  if (len < count - 1 + f->rep_min || len > count - 1 + f->rep_max) return false;
  for (int j = 0; j < count && j < 7; j++) {
    // An optional last slot with no card left for it is met. With 3 slots and 2 cards, slot 2
    // would otherwise test kNoPos against its range.
    if (j == count - 1 && j == len && f->rep_min == 0) continue;
    int p = seat_card(s, seat, j);
    if (p < f->ranges[j][0] || p > f->ranges[j][1]) return false;
  }
  return true;
}

// Discarded cards are added back, so a seat with 3 cards left and 1 discarded counts as 4. With
// seat2 255 one seat is measured, otherwise the sum of two: seats 0 and 2 under rotation 1 become
// 1 and 3.
bool length_factor_fits(const hand_condit* f, const suit_state* s, int r,
                        const int16_t discards[4]) {
  int a = (f->seat1 + r) % 4;
  int total = s->hold[a].count + (discards ? discards[a] : 0);
  if (f->seat2 != 255) {
    int b = (f->seat2 + r) % 4;
    total += s->hold[b].count + (discards ? discards[b] : 0);
  }
  return total >= f->ranges[0][0] && total <= f->ranges[0][1];
}

// A condition without any factor maps no seats: no rotation is alive.
int hand_rotations(const hand_condit* first, const suit_state* s, const int16_t discards[4]) {
  // Type 0 has two meanings: with seat1 255 the condition failed to compile, with another seat1 it
  // is empty. match_scheme_rotations repeats this test to tell an empty condition from one that no
  // rotation meets.
  if (first->type == 0 && first->seat1 != 255 && !first->next) return 0;
  int alive = kAllRotations;
  for (const hand_condit* f = first; f && alive; f = f->next) {
    if (f->type == 0 && f->seat1 == 255) return 0;   // failed to compile
    for (int r = 0; r < 4; r++) {
      if (!(alive & (1 << r))) continue;
      bool ok = true;
      // Rotation r moves seat x of the pattern to seat (x + r) % 4, so seat 3 under rotation 2 is
      // seat 1.
      if (f->type == 1) ok = hand_factor_fits(f, s, (f->seat1 + r) % 4);
      else if (f->type == 2) ok = length_factor_fits(f, s, r, discards);
      if (!ok) alive &= ~(1 << r);
    }
  }
  return alive;
}

bool compare(int a, int op, int b) {
  switch (op) {
    case 6: return a > b;
    case 7: return a < b;
    case 8: return a >= b;
    case 9: return a <= b;
    default:
      log_message(2, "eval_exp_len_factor unknown op %d\n", op);
      return false;
  }
}

// Rotations of the term's factors; -1 when the term fails as a whole.
int term_rotations(const prob_factor* first, int alive, const scheme_view* v,
                   const suit_state* s) {
  int suit = s->suit;
  for (const prob_factor* f = first; f && alive; f = f->next) {
    // An unknown factor type fails the whole term with 0, and the caller goes on to the next term.
    if (f->type < 3 || f->type > 5) {
      log_message(2, "eval_prob_factor unknown %d\n", f->type);
      return 0;
    }
    for (int r = 0; r < 4; r++) {
      if (!(alive & (1 << r))) continue;
      int a = (f->a + r) % 4;
      bool ok;
      if (f->type == 3) {
        int seat = (f->b + r) % 4;
        // For this type f->a is a card position in the suit, not a seat, so it is not rotated;
        // rank_at turns it into a rank. Without a valid rank the probability counts as 0.
        int rank = f->a >= 0 && f->a < 13 ? s->rank_at[f->a] : 15;
        int p = rank < 13 ? v->prob[seat][suit][rank] : 0;
        ok = p >= f->c && p <= f->d;
      } else if (f->type == 4) {
        // Lengths in a view are in tenths of a card, so a hand of 3 cards is 30 and the bounds use
        // the same scale.
        int len = v->length[a][suit];
        ok = len >= f->b && len <= f->c;
      } else {
        int b = (f->b + r) % 4;
        // The offsets d and e are in tenths too: lengths 40 and 45 with d 10, e 0 and op 6 give 50
        // > 45, which holds.
        ok = compare(v->length[a][suit] + f->d, f->c, v->length[b][suit] + f->e);
      }
      if (!ok) alive &= ~(1 << r);
    }
  }
  return alive;
}

}  // namespace

// Does nothing once the session has a table, so callers can ask for it each time. Line i comes
// from scheme_rows[i], which lets an index found here be used to log the source row.
void compile_scheme_table() {
  if (part().table) return;
  part().table = (scheme_line*)mem_alloc(sizeof(scheme_line) * kSchemeRows, "comp_scheme");
  part().count = kSchemeRows;
  for (int i = 0; i < kSchemeRows; i++) {
    const scheme_row& row = scheme_rows[i];
    scheme_line* line = &part().table[i];
    line->kind = row.kind;
    line->flag = row.flag;
    compile_hand_condit(row.hand, &line->hand);
    compile_prob_condit(row.prob, &line->prob);
    compile_trick_exprs(row.play, &line->play);
    compile_tricks_calc(row.calc, &line->calc);
  }
}

// The pointer leads into the session's table and is valid until reset_scheme_table.
const scheme_line* get_scheme_line(int index) {
  return part().table && index >= 0 && index < part().count ? &part().table[index] : nullptr;
}

int scheme_line_count() { return part().count; }

void reset_scheme_table() {
  if (part().table) part().release();
}

// Factors within a term must all hold; the terms are alternatives, and the first that leaves a
// rotation decides. matched is reported apart from the result because an empty hand condition with
// an empty term matches with no rotation alive.
int match_scheme_rotations(const scheme_line* line, const scheme_view* view,
                           const suit_state* s, const int16_t discards[4], bool* matched) {
  if (matched) *matched = false;
  int alive = hand_rotations(&line->hand, s, discards);
  bool empty_hand = line->hand.type == 0 && line->hand.seat1 != 255 && !line->hand.next;
  if (!alive && !empty_hand) return 0;
  for (const prob_term* t = &line->prob; t; t = t->next) {
    if (!t->first) {   // an empty term holds at once
      if (matched) *matched = true;
      return alive;
    }
    // Each term starts again from the rotations the hand condition left, not from what the
    // previous term left.
    int r = term_rotations(t->first, alive, view, s);
    if (r > 0) {
      if (matched) *matched = true;
      return r;
    }
  }
  return 0;
}

// The rotation equal to the view seat is preferred, then the highest one alive. With alive 5
// (rotations 0 and 2) and view seat 1, the loop passes 3 and takes 2. With none alive the row is
// logged and -1 returned.
int map_scheme_rotation(int index, int alive, int view_seat, int* rotation) {
  *rotation = 255;
  if (alive & (1 << view_seat)) {
    *rotation = view_seat;
    return index;
  }
  for (int r = 3; r >= 0; r--)
    if (alive & (1 << r)) {
      *rotation = r;
      return index;
    }
  const scheme_row* row = index >= 0 && index < kSchemeRows ? &scheme_rows[index] : nullptr;
  log_message(2, "map scheme ?\n");
  if (row)
    log_message(2, "scheme %d: E%dF%d H <%s> P <%s> T <%s>\n", index, row->kind, row->flag, row->hand, row->prob,
                row->play);
  return -1;
}

int find_scheme_line(int* rotation, int view_seat, int origin, const scheme_view* view,
                     const suit_state* s, const int16_t discards[4]) {
  compile_scheme_table();
  *rotation = 255;
  if (!part().answers) {
    part().answers = (line_answer*)mem_alloc(sizeof(line_answer) * kLineAnswers, "scheme answers");
    memset(part().answers, 0, sizeof(line_answer) * kLineAnswers);
  }
  line_question q;
  make_question(&q, view_seat, origin, view, s, discards);
  // Different questions can fall into one slot, so the stored question is compared in full before
  // its answer is used; a newer question overwrites the older.
  line_answer& a = part().answers[question_slot(&q)];
  if (a.used && memcmp(&a.q, &q, sizeof(q)) == 0) {
    *rotation = a.rotation;
    return a.line;
  }
  int found = -1;
  for (int i = 0; i < part().count; i++) {
    const scheme_line* line = &part().table[i];
    // Kind 0 serves every origin; any other kind serves only the origin of that number.
    if (line->kind != 0 && line->kind != origin) continue;
    bool matched;
    int alive = match_scheme_rotations(line, view, s, discards, &matched);
    // Tests matched rather than alive, since a line can match with no rotation alive and must then
    // reach the report in map_scheme_rotation.
    if (!matched) continue;
    found = map_scheme_rotation(i, alive, view_seat, rotation);
    if (found < 0) return found;   // reported: asked again, it is reported again
    break;
  }
  // A scan without a match is stored as well, with line -1 and rotation 255, so the table is not
  // scanned again for it.
  a.used = true;
  a.q = q;
  a.line = (int16_t)found;
  a.rotation = (byte)*rotation;
  return found;
}
