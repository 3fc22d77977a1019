// Trump counts that the trick estimates of both engines make alike: the ruff
// potential of a seat, the drawing of the opponents' trumps, the ruffs a seat
// can take in a side suit, a side's sure trump tricks and what the opponents'
// trumps and missing hand changes take from a side's trump tricks.
#pragma once
#include <cstdint>
#include "search/base/suit_state.h"

// Counts per seat and suit: count[seat][suit][EstimateCount] (search/search.h).
typedef int16_t suit_counts[4][6];

// The cards by which the seat is shorter in the side suits than both its
// side's longer hand and the opponents' longer hand (suits by suit).
int ruff_potential(const suit_state* const suits[4], int trump, int seat);

// Per side: it can draw the opponents' trumps, it draws them all at once, and
// the ruffs its short trump hand keeps after drawing.
void count_trump_draw(const suit_state* trumps, int trump, int leader, const suit_counts* count,
                      int16_t can_draw[2], int16_t draw_all[2], int16_t ruffs_after[2]);

// The ruffs seat x can take in side suit s within its ruff limit (limit per
// seat), 0 when none; mark: 1 when no opponent can overruff in turn.
int side_suit_ruffs(const suit_state* s, const lohi_block* l, int x, const int16_t limit[4], int* mark);

// The trump tricks a side takes for sure: its top run, or its length beyond
// the opponents' longer trumps (traced when asked).
int safe_trump_tricks_of(const suit_state* trumps, int side, int trace);

// Takes from the trump tricks of both sides (P, by side) what the other
// side's trumps and the leader's side's missing hand changes cost; te: the
// trump entries, length wins and hand changes of groups 1 to 3 per seat.
// Answers 1 when a trick was taken (the estimate is unsure).
int cut_trump_tricks(const suit_state* trumps, int trump, int leader, const suit_counts* count,
                     const int16_t te[4][3], int P[2], int trace);

// The most tricks the side can cash in suit s without an entry outside it,
// either hand leading, when its shorter hand cannot play each of its cards
// under a higher card of the longer hand: a round one of them wins with
// nothing more to lead ends the run. 255 when the cards fall in order (a
// void shorter hand included) or the search is too large.
int short_hand_limit(const suit_state* s, int side);

// The side's suit s is blocked: both hands hold cards, of unequal length,
// and every card of the shorter hand outranks the longer hand's.
bool suit_blocked(const suit_state* s, int side);

// The run the side cashes in suit s without an entry outside it: the shorter
// hand's length in a blocked suit, else short_hand_limit. 255 when nothing
// limits it.
int suit_run_limit(const suit_state* s, int side);

// The most rounds the seat's side wins in a row in suit s with the lead in
// the seat's hand and no entry outside the suit. 255 when the search is too
// large.
int cash_from_hand(const suit_state* s, int seat);

// The tricks a side can take in blocked suit s: without an entry outside the
// suit (entries, the longer hand's, as the caller counts them) no more than
// limit. That is the run short_hand_limit finds, or the shorter hand's count
// where its cards all outrank the longer hand's: it wins the last of its
// rounds and keeps the lead. A trump entry (trump_entries, 0 without trumps)
// is none when the opponents can ruff the suit before it is through: it goes
// to drawing theirs first.
int blocked_suit_tricks(const suit_state* s, const suit_state* trumps, int side, int long_seat, int entries,
                        int trump_entries, int tricks, int limit);
