// The replay of the tricks played so far against one generated deal, and the
// rules that judge the replayed cards (play_plausibility.cpp runs the replay,
// replay_follow_rules.cpp and replay_lead_rules.cpp hold the rules).
#pragma once
#include "core/tricks.h"
#include "core/types.h"
#include "play/deal_checks.h"

enum { RANK_TEN = 8, RANK_JACK = 9, RANK_QUEEN = 10, RANK_KING = 11, RANK_ACE = 12 };

// The cards of one suit still in the four hands, ordered from the highest
// down and numbered from 0 (their positions), and the position of the
// suit's lowest high card (the card search's figure for the suit).
struct suit_positions {
  int total;
  int owner[13];
  int count[4];
  int top[4], low[4];  // 15 for a seat without a card of the suit
  int pos_of_rank[13];  // 15 for a card out of play
  int lowest_high;
};
void build_suit_positions(const hand_set* hands, int suit, suit_positions* sp);

struct replay {
  hand_set hands;  // each card leaves once its turn in the replay is over
  int viewer, declarer, dummy;
  int weight;  // 0..100
  deal_trace* trace;
  // Each suit at the start of the current trick; a suit is rebuilt after a
  // trick that played it.
  suit_positions state[4];
  bool stale[4];
  int first_leader[4];  // the first seat that led each suit
  int rounds[4];        // tricks led in each suit before the current one
};

// One card of a trick as the rules see it.
struct replay_card {
  const TrickRecord* trick_record;
  int trick;    // index of the trick
  int k;        // 0 for the lead .. 3 for the fourth hand
  int seat;
  int slot;     // the judged hidden slot
  int card;
  int winning;  // the trick's winning card before this one
};

void apply_verdict(replay* rp, int verdict, int item);
bool holds(const replay* rp, int seat, int suit, int rank);
bool holds_any(const replay* rp, int seat, int suit, int from, int to);
bool in_any_hand(const replay* rp, int suit, int rank);

// Readings of a suit's positions: the seat's count, its highest and lowest card's
// position (15 without a card) and the seat at a position (NONE past the end).
inline int count_of(const suit_positions* s, int seat) { return s->count[seat]; }
inline int top_of(const suit_positions* s, int seat) { return s->top[seat]; }
inline int low_of(const suit_positions* s, int seat) { return s->low[seat]; }
inline int owner_at(const suit_positions* s, int pos) { return pos >= 0 && pos < s->total ? s->owner[pos] : NONE; }
// The longer hand's count of the side (0 N/S, 1 E/W).
inline int long_of(const suit_positions* s, int side) {
  return s->count[side] > s->count[side + 2] ? s->count[side] : s->count[side + 2];
}

// Following suit, discarding, and a defender's card before dummy's singleton.
void check_follow(replay* rp, const replay_card& c);
void check_discard(replay* rp, const replay_card& c);
void check_before_singleton(replay* rp, const replay_card& c);
// Leads after the first trick.
void check_leads(replay* rp, const replay_card& c);
void check_later_lead(replay* rp, const replay_card& c);
