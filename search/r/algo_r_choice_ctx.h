// Shared helpers of algorithm r's choice generators (follow, lead, void).
#pragma once
#include "search/r/algo_r.h"
#include "search/r/algo_r_suits.h"

// What the follow and lead rules read of the seat's view of one suit.
struct r_suit_ctx {
  const suit_state* s;       // the suit at this move
  const suit_state* trump;   // the trump suit when it is another suit, else none
  uint16_t entry, trump_entry;
  int suit, trump_suit;
  int seat, pa, nx, pv;
  int first;                 // list index of this suit's first choice
  int count;                 // choices made so far (whole list)
  const byte* rec;           // the suit's estimate record
  const char* reason;
  const char* reason2;
  byte marks[16];

  int holder(int p) const { return p >= 0 && p < 14 ? s->holder_at[p] : 255; }
  int cnt(int x) const { return s->hold[x].count; }
  int top(int x) const { return seat_top(s, x); }
  int bottom(int x) const { return s->hold[x].count ? s->hold[x].bottom : 15; }
  bool ours(int p) const { int h = holder(p); return h == seat || h == pa; }
  bool theirs(int p) const { int h = holder(p); return h == nx || h == pv; }
  int card_at(int p) const { return card_at_pos(s, p); }
  // Position of the k-th card of seat x from its top.
  int nth(int x, int k) const { return k < s->hold[x].count ? s->lists[s->hold[x].first + k] : 15; }
};

// Appends a choice for the seat's card at position p of the context's suit;
// answers false when the card is already in the list.
bool add_r_choice(r_suit_ctx& c, int p, int hint1, int hint2, bool mark);
// Removes the choices from list index `from` on (the suit's own choices
// only) and clears the suit's marks.
void drop_r_choices(r_suit_ctx& c, int from);
// Every distinct card of the seat not yet offered: from the lowest up (up=1)
// or from the highest down.
void complete_r_choices(r_suit_ctx& c, int up, int hint1, int hint2);
// True when a card already in the trick ranks between the cards at the two
// positions (a card of another suit than the led one leaves its suit at once).
bool r_trick_splits(const suit_state* s, int p, int q);
void fill_r_suit_ctx(r_suit_ctx& c, int suit, int trick, int position, int seat);
// Choices in the list so far.
int r_choice_count();
// Count of incomplete lists (decision-store and scheme lists).
void note_r_incomplete_list();
void set_last_r_reason(const char* reason, const char* reason2);
const char* last_r_reason2();
int scheme_choices_r(r_suit_ctx& c, int* cards, int* tags);
// The decision store's cards for the seat in the context's suit (in the
// identifying run cards[0] holds the scheme's card on entry).
int store_choices_r(r_suit_ctx& c, int* cards, int* hints, int trace);
bool r_store_mode(int a, int b);
bool r_declaring_seat(int seat);
// Appends the listed cards (of the seat, in the context's suit), each with its hint.
void add_listed_cards_r(r_suit_ctx& c, const int* cards, const int* hints, int k);
// The decision store's list for a seat of the declaring side in store modes
// 4 and 5 ("d-scheme"); answers true when the store made the list.
bool add_store_list_r(r_suit_ctx& c, int trace);
// A single scheme card of a seat of the declaring side widened by the store's
// alternatives (store mode 3, "d+p-scheme"): answers the number of cards now
// in cards and hints, k when nothing changed.
int widen_scheme_choice_r(r_suit_ctx& c, int* cards, int* hints, int k, int trace);
// An opponent's card lies between the seat's highest and lowest card.
bool opp_card_between(const r_suit_ctx& c);
// The partner's cards right above and below the seat's highest card.
int partner_touch(const r_suit_ctx& c);
// The seat's lowest card (with the hint), or when the partner holds the
// longest hand the seat's card above its lowest one that passes the lead to
// the partner (note: the second reason then, none to keep it).
void add_low_card_r(r_suit_ctx& c, int lowest_high, int hint, const char* note);

// Counts of the lists made (lead, follow, void) and of their choices, and of
// the lists weighed with the choices the search keeps of them (the relevant
// ones where the weighting narrows); cleared by the caller.
struct r_choice_stats {
  uint64_t lists[3], choices[3];
  uint64_t weighed, weighed_choices, relevant;
};
r_choice_stats* get_r_choice_stats();
