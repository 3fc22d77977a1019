// Records shared by the whole card-play search.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstring>
#include "core/letters.h"
#include "core/types.h"

// Tricks of both sides; marks tell which entries are cut bounds.
struct trick_pair {
  int8_t ns, ew;
  uint16_t marks;   // 1 N/S lower cut, 2 E/W lower, 4 N/S upper, 8 E/W upper
};
static_assert(sizeof(trick_pair) == 4 && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "tp_put writes a pair as one little-endian word");
// Writes the whole pair as one word. A pair is mostly read whole soon after
// it changed, and a word read back over a field just written alone waits
// until that store is done; the search does this at nearly every move.
inline void tp_put(trick_pair& p, int ns, int ew, int marks) {
  uint32_t w = (uint32_t)(uint8_t)ns | (uint32_t)(uint8_t)ew << 8 | (uint32_t)(uint16_t)marks << 16;
  memcpy(&p, &w, sizeof w);
}
inline int tp_get(const trick_pair& p, int side) { return side ? p.ew : p.ns; }
inline void tp_set(trick_pair& p, int side, int v) {
  if (side) tp_put(p, p.ns, v, p.marks);
  else tp_put(p, v, p.ew, p.marks);
}
inline void tp_add(trick_pair& p, int side, int v) { tp_set(p, side, tp_get(p, side) + v); }
inline trick_pair tp_make(int ns, int ew) { trick_pair p = {(int8_t)ns, (int8_t)ew, 0}; return p; }

struct search_result {
  int32_t sum_ns, sum_ew;
  int32_t local_ns, local_ew;
  int32_t winner;      // 255 = none
  int32_t score;
  int32_t tree_node;   // 0 = none
};

// One suit of one hand: presence by rank (two first) and the length.
struct hand_row {
  byte has[13];
  byte len;
};
// The four hands of a deal, by seat and suit.
struct search_deal {
  hand_row row[4][4];
};

// The trick under way as 32-bit values.
struct current_trick {
  int32_t card[4];
  int32_t leader, winner, played;
};

bool is_better_result(int kind, int seat, int cards_in_trick, int card_a,
                      const search_result& a, int card_b, const search_result& b);
const char* format_search_result(const search_result& r);

// True when card b beats card a (same suit not lower, or a trump over another suit).
inline bool search_card_beats(int a, int b, int trump) {
  if (card_suit(a) == card_suit(b)) return card_rank(b) >= card_rank(a);
  return card_suit(b) == trump;
}

// An analysis that cannot go on is abandoned, never the program: the fault is
// logged on channel 2 and the flag tells the entry points to stop.
void search_fault(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The flag is also raised once the analysis's deadline is past: the loops
// that poll it look at the clock every so many polls.
bool is_search_abandoned();
void clear_search_abandoned();
// The deadline of the analysis that starts (steady clock ns, 0 = none) and
// its stop flag (null = none; looked at as often as the clock), and whether
// the analysis stopped at either.
void set_search_deadline(int64_t deadline_ns, const std::atomic<bool>* stop = nullptr);
bool is_search_out_of_time();

// Letters come from the core (seat_letter, rank_letter, strain_letter).
const char* card_text(int card);     // two alternating buffers
const char* side_name(int side);
