// Suit schemes: the built-in table of standard suit combinations, its
// compiled records and the matcher that finds the first scheme fitting a suit.
#pragma once
#include <cstdint>
#include "search/base/suit_state.h"

const int kSchemeRows = 113;

// One row of the built-in table: kind (0 always, 1 bidding simulations,
// 2 card play), flag (1 = play the suit high afterwards) and four strings.
struct scheme_row {
  int16_t kind, flag;
  const char* hand;
  const char* prob;
  const char* play;
  const char* calc;
};
extern const scheme_row scheme_rows[kSchemeRows + 1];

// Positions: 0 = highest card in play ... 12; 15 = no card.
const int kNoPos = 15;

struct hand_condit {
  int16_t seat1;
  int16_t seat2;          // hand factor: number of card ranges
  int16_t ranges[7][2];   // high, low; length factor: min, max in ranges[0]
  int16_t rep_min, rep_max;
  int32_t type;           // 1 hand factor, 2 length factor, 0 empty
  hand_condit* next;
};

struct prob_factor {
  int16_t a, b, c, d, e;
  int32_t type;           // 3 card probability, 4 length range, 5 comparison, 0 failed
  prob_factor* next;
};

struct prob_term {
  prob_factor* first;
  prob_term* next;
};

struct trick_expr {
  int16_t count;          // cards in the trick before the actor
  int16_t seat;           // actor, 255 = unusable
  int16_t flags;          // 1 q, 2 n, 4 p
  int16_t card;           // position, 20+k-1 k-th highest, 30 lowest, 15 invalid
  int16_t mode;           // 0 follow, 2 lead, 3 t+, 4 t-, 5 r+, 6 r-
  int16_t played[3][2];
  trick_expr* next;
};

struct tricks_calc {
  int16_t seat;           // 255 = unusable
  int16_t t_kind, t_value;   // kind: 0 none, 1 length plus value, 2 relative, 3 absolute
  int16_t p_kind, p_value;
  tricks_calc* next;
};

struct scheme_line {
  int16_t kind, flag;
  hand_condit hand;
  prob_term prob;
  trick_expr play;
  tricks_calc calc;
};

// Column compilers; each fills the record given (first node) and links the
// rest. The answer is the code of the first syntax error, 0 when clean.
int compile_hand_condit(const char* text, hand_condit* out);
int compile_prob_condit(const char* text, prob_term* out);
int compile_trick_exprs(const char* text, trick_expr* out);
int compile_tricks_calc(const char* text, tricks_calc* out);
void free_scheme_line(scheme_line* line);

// Error kinds of the last syntax error (tests and statistics).
enum SchemeErrorKind { SE_NONE = 0, SE_INT_RANGE, SE_CARD_RANGE, SE_LENGTH_FACTOR,
                       SE_HAND_FACTOR, SE_HAND_CONDIT, SE_PROB_FACTOR, SE_TRICK_EXPR,
                       SE_TRICKS_CALC };
struct scheme_error {
  int kind;
  int code;
  int count;    // errors since the last reset
};
const scheme_error& last_scheme_error();
void clear_scheme_errors();

// The compiled table, built once on first use.
void compile_scheme_table();
const scheme_line* get_scheme_line(int index);
int scheme_line_count();
void reset_scheme_table();   // frees the compiled table (tests)

// What the matcher needs of one view: expected lengths in tenths of a card
// and card probabilities 0..100 by seat, suit and rank (0 = two).
struct scheme_view {
  int16_t length[4][4];
  byte prob[4][4][13];
};

// Rotation r maps scheme seat s to seat (s + r) mod 4. Answers a mask of the
// rotations for which the line's hand and probability conditions hold;
// matched tells whether the line fits at all (a line without hand factors
// fits with no rotation alive).
int match_scheme_rotations(const scheme_line* line, const scheme_view* view,
                           const suit_state* s, const int16_t discards[4], bool* matched = nullptr);
// The rotation of a matched line: the view seat when alive, else the highest
// alive one. With none alive: "map scheme ?" and the line on channel 2, -1.
int map_scheme_rotation(int index, int alive, int view_seat, int* rotation);

// First line in table order that fits (kind filtered by the analysis origin:
// 1 bidding simulation, 2 card play); -1 when none. The rotation is the view
// seat when it may play the scheme's North, otherwise the highest alive one.
int find_scheme_line(int* rotation, int view_seat, int origin, const scheme_view* view,
                     const suit_state* s, const int16_t discards[4]);
