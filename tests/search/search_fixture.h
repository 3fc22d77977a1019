// Deals, set-up and the double-dummy solver bridge for the search tests.
#pragma once
#include <cstdint>
#include <random>
#include <vector>
#include "search/base/search_types.h"
#include "search/base/suit_state.h"
#include "search/request_view.h"
#include "tests/support/dd_solve.h"

// A deal by cards: holder of each card code, 255 = out of play.
struct card_layout {
  byte holder[52];
  int cards_per_hand;
};

// k cards to each seat, drawn at random.
card_layout random_layout(std::mt19937& rng, int k);
// A seeded set of random positions at a trick boundary (13 - trick cards a
// hand); trump strain and leader rotate, the declarer sits on the leader's
// right. The same trick always gives the same positions.
struct search_position {
  card_layout layout;
  int trump, leader, declarer;
};
std::vector<search_position> random_positions(int trick, int count);
// Plays count random legal cards from the leader on, removing them from the
// layout; answers count.
int play_random_cards(std::mt19937& rng, card_layout& l, int leader, int count, int* played);
// Holdings written as "AKQ.J2.-.T98" per seat (spades first; '-' void).
card_layout layout_from_text(const char* north, const char* east, const char* south,
                             const char* west);
search_deal deal_from_layout(const card_layout& l);
// Prints the four holdings in the form layout_from_text reads, each followed
// by a blank.
void print_layout(const card_layout& l);
int card_from_text(const char* text);  // "SA", "H7"...

// Fresh search globals and tables for one test.
void setup_search(int trump, int declarer);
void push_deal(const search_deal& d);
void pop_deal();

// Solver: tricks the side of the seat on turn takes from the current trick on,
// for every card it may play (by card code, -1 = not playable).
dd_scores solve_position(const card_layout& l, int trump, int leader, const int* played,
                         int played_count);

// The trick view, candidate list and result row for an analysis of the
// position: leader, cards already played to the trick (in order).
void prepare_analysis(const card_layout& l, int trump, int declarer, int leader,
                      const int* played, int played_count);

// Algorithm r on the position as the endings tests run it: budget level 6
// over open hands, all hands seen, fresh state; answers the analysis's code
// (0 = done).
int analyse_open_ending_r(const card_layout& l, int trump, int declarer, int leader, const int* played,
                          int played_count);

// The sure tricks p_q's estimate beyond the exact horizon (via_tt) gives
// each side with the leader on lead, the declarer on the leader's right;
// the position's tables are closed again.
trick_pair sure_tricks_of(const card_layout& l, int trump, int leader);

// One suit's state from four holdings such as "AKQ", "" (void).
suit_state build_suit_state(int suit, const char* n, const char* e, const char* s, const char* w,
                            const current_trick* t = nullptr, int keep = 1);

// Pushes the deal with a trick under way: leader and the cards played so far
// (the played cards stay in the holdings while the trick is under way).
void push_with_trick(const card_layout& l, int leader, const char* const* played, int count);
// The candidates of the seat in the suit led, as the scenario of that kind
// offers them (a void seat gets its ruffs and discards); answers the count.
int choose(int seat, int suit, int kind, byte* cards);
// Fresh search globals for the candidates of one trick far from the end (one
// choice each): both sides' transfer state and prefer-win flag as given, no
// seat short of entries.
void setup_follow_choices(int trump, int declarer, int transfer, int prefer);
