// Shared encodings of the whole system: seats, cards, calls, strains.
#pragma once
#include <cstdint>

typedef unsigned char byte;

enum : int { NORTH = 0, EAST = 1, SOUTH = 2, WEST = 3 };
enum : int { CLUBS = 0, DIAMONDS = 1, HEARTS = 2, SPADES = 3, NOTRUMP = 4,
             STRAIN_DOUBLE = 5, STRAIN_REDOUBLE = 6, STRAIN_PASS = 7 };

const int NONE = 255;          // no seat, card, call or strain
const int CALL_DOUBLE = 5;
const int CALL_REDOUBLE = 6;
const int CALL_PASS = 7;
const int MINI_CALL_BASE = 192; // mini bridge: 192 + points 0..40

// A seat 0..3 (255 and every other value is none).
inline bool valid_seat(int s) { return s >= 0 && s <= 3; }
inline int next_seat(int s) { return s < 3 ? s + 1 : 0; }
inline int previous_seat(int s) { return s > 0 ? s - 1 : 3; }
inline int partner_of(int s) { return (s + 2) & 3; }
inline int side_of(int s) { return s & 1; }

// The mini bridge calls: the points shown, 0..40 (clamped), as call codes.
inline int points_to_call_code(int points) { return MINI_CALL_BASE + (points < 0 ? 0 : points > 40 ? 40 : points); }
inline int call_code_to_points(int code) {
  return code < MINI_CALL_BASE ? 0 : code > MINI_CALL_BASE + 40 ? 40 : code - MINI_CALL_BASE;
}
inline bool is_points_call_code(int code) { return code >= MINI_CALL_BASE && code <= MINI_CALL_BASE + 40; }

inline int card_code(int rank, int suit) { return rank * 4 + suit; }
inline int card_rank(int card) { return card >> 2; }
inline int card_suit(int card) { return card & 3; }
// Suit test that never matches for 255 or any code of 64 or more.
inline bool card_in_suit(int card, int suit) { return (card & 0xc3) == suit; }
inline bool is_card_code(int card) { return card >= 0 && card <= 51; }

inline int make_call(int level, int strain) { return level * 16 + strain; }
inline int call_level(int call) { return call >> 4; }
inline int call_strain(int call) { return call & 15; }
