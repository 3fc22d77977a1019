/*
 * Builds bridge positions for the search tests and puts the search's global state in order before
 * a call. Positions start as a card_layout, random or read from text, which names the holder of
 * each card; deal_from_layout turns it into rows per seat and suit, and these are pushed as one
 * psuit per suit. Seats run 0 to 3 from North clockwise, suits 0 to 3 from clubs to spades, ranks
 * 0 to 12 from two to ace, and 255 means no holder or no card. The search state is shared, so
 * setup_search comes before any push, and pop_deal must undo each push.
 */
#include "tests/search/search_fixture.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "search/base/position_tables.h"
#include "search/base/suit_state.h"
#include "search/pq/choices.h"
#include "search/pq/search_control.h"
#include "search/pq/trick_estimates.h"
#include "search/r/algo_r.h"

// Deals the first 4k cards of a shuffled pack round the table. With k = 2, eight cards are dealt,
// two to each seat, and the other 44 keep holder 255. k may not exceed 13.
card_layout random_layout(std::mt19937& rng, int k) {
  int cards[52];
  for (int i = 0; i < 52; i++) cards[i] = i;
  std::shuffle(cards, cards + 52, rng);
  card_layout l;
  memset(l.holder, 255, sizeof(l.holder));
  for (int i = 0; i < 4 * k; i++) l.holder[cards[i]] = (byte)(i % 4);
  l.cards_per_hand = k;
  return l;
}

static int rank_of_char(char c) {
  const char* r = "23456789TJQKA";
  const char* p = strchr(r, c);
  return p ? (int)(p - r) : -1;
}

// "HK" gives suit 2 and rank 11. Nothing is checked, so the text must be a capital suit letter
// followed by a valid rank.
int card_from_text(const char* t) {
  const char* s = "CDHS";
  int suit = (int)(strchr(s, t[0]) - s);
  return card_code(rank_of_char(t[1]), suit);
}

// Each hand lists its suits from spades down, separated by dots, with an optional dash for a void:
// "AK.-.Q.2" is two spades, no heart, the queen of diamonds and the two of clubs.
card_layout layout_from_text(const char* north, const char* east, const char* south,
                             const char* west) {
  card_layout l;
  memset(l.holder, 255, sizeof(l.holder));
  const char* hands[4] = {north, east, south, west};
  int count = 0;
  for (int seat = 0; seat < 4; seat++) {
    int suit = 3, held = 0;
    for (const char* p = hands[seat]; *p; p++) {
      if (*p == '.') { suit--; continue; }
      if (*p == '-') continue;
      // A fourth dot takes suit to -1, so a card after it counts as bad instead of reaching
      // card_code.
      int c = rank_of_char(*p) < 0 || suit < 0 ? -1 : card_code(rank_of_char(*p), suit);
      // A mistyped fixture must not become a different deal.
      if (c < 0 || l.holder[c] != 255 || ++held > 13) {
        fprintf(stderr, "layout_from_text: bad or repeated card '%c' or more than 13 in \"%s\"\n", *p, hands[seat]);
        abort();
      }
      l.holder[c] = (byte)seat;
    }
    // With a trick under way the seats still to play hold one card more.
    if (held > count) count = held;
  }
  l.cards_per_hand = count;
  return l;
}

void print_layout(const card_layout& l) {
  for (int seat = 0; seat < 4; seat++) {
    for (int suit = 3; suit >= 0; suit--) {
      bool any = false;
      for (int r = 12; r >= 0; r--)
        if (l.holder[card_code(r, suit)] == seat) {
          putchar("23456789TJQKA"[r]);
          any = true;
        }
      if (!any) putchar('-');
      // A dot follows every suit but clubs, where a space ends the hand, so each printed hand can
      // be passed back to layout_from_text.
      putchar(suit ? '.' : ' ');
    }
  }
}

search_deal deal_from_layout(const card_layout& l) {
  search_deal d;
  memset(&d, 0, sizeof(d));
  for (int c = 0; c < 52; c++) {
    // Cards without a holder carry 255 and stay out of the rows.
    if (l.holder[c] > 3) continue;
    hand_row& r = d.row[l.holder[c]][card_suit(c)];
    r.has[card_rank(c)] = 1;
    r.len++;
  }
  return d;
}

// The old position tables are closed before new ones are set up, so no result from an earlier
// position is found again. The suit context takes the dummy, not the declarer, and an abandoned
// search must not stop the next one.
void setup_search(int trump, int declarer) {
  reset_search_control();
  close_position_tables(0);
  init_position_tables();
  set_suit_context(trump, partner_of(declarer));
  clear_search_abandoned();
}

void push_deal(const search_deal& d) {
  for (int suit = 3; suit >= 0; suit--) {
    const hand_row* rows[4];
    for (int s = 0; s < 4; s++) rows[s] = &d.row[s][suit];
    push_psuit(psuit_from_hands(suit, rows, nullptr, 0));
  }
}

// Takes off one psuit per suit, which matches exactly one push_deal or push_with_trick.
void pop_deal() {
  for (int suit = 3; suit >= 0; suit--) release_psuit(pop_psuit(suit));
}

dd_scores solve_position(const card_layout& l, int trump, int leader, const int* played,
                         int played_count) {
  return solve_cards(l.holder, trump, leader, played, played_count);
}

// Fills the trick view, the list of playable cards and the settings as they stand when the next
// seat has to play. That seat follows from the cards on the table: leader 3 with two cards played
// gives seat 1.
void prepare_analysis(const card_layout& l, int trump, int declarer, int leader,
                      const int* played, int played_count) {
  trick_view* tv = get_trick_view();
  memset(tv, 0, sizeof(*tv));
  int player = (leader + played_count) & 3;
  tv->player = (byte)player;
  tv->partner = (byte)partner_of(player);
  tv->declarer = (byte)declarer;
  tv->plays_for = (byte)player;
  tv->my_side = (byte)side_of(player);
  tv->other_side = (byte)(1 - side_of(player));
  tv->declaring_side = (byte)side_of(declarer);
  tv->my_side_declares = side_of(player) == side_of(declarer);
  tv->trump = (byte)trump;
  // Tricks count from 0: with 9 cards per hand four tricks are over, so this is trick 4.
  tv->trick = (byte)(13 - l.cards_per_hand);
  memset(tv->card, 255, 4);
  tv->leader = (byte)leader;
  tv->played = (byte)played_count;
  tv->winning_seat = (byte)leader;
  // These stand for "nothing led yet"; 15 lies outside the real ranks 0 to 12. They are replaced
  // below once a card has been played.
  tv->led_card = tv->winning_card = 255;
  tv->led_suit = tv->winning_suit = 255;
  tv->led_rank = tv->winning_rank = 15;
  tv->contract_level = 3;
  tv->last_dcl_lead = 255;
  memset(tv->closed, 255, sizeof(tv->closed));
  int win = -1;
  for (int i = 0; i < played_count; i++) {
    int seat = (leader + i) & 3;
    tv->card[seat] = (byte)played[i];
    // In the winning card's suit the higher rank wins; from another suit only a trump does. With
    // spades as trumps, after HK, HA and S2 the two wins, and a fourth heart changes nothing.
    // Trump 4 equals no suit, so it works as no trump.
    if (i == 0 || (card_suit(played[i]) == card_suit(win) ? card_rank(played[i]) > card_rank(win)
                                                          : card_suit(played[i]) == trump)) {
      win = played[i];
      tv->winning_seat = (byte)seat;
    }
  }
  if (played_count) {
    tv->led_card = (byte)played[0];
    tv->led_suit = (byte)card_suit(played[0]);
    tv->led_rank = (byte)card_rank(played[0]);
    tv->winning_card = (byte)win;
    tv->winning_suit = (byte)card_suit(win);
    tv->winning_rank = (byte)card_rank(win);
  }
  possible_cards* pc = get_possible_cards();
  memset(pc, 0, sizeof(*pc));
  for (int i = 0; i < 13; i++) pc->entry[i].card = 255;
  bool has_led = false;
  for (int c = 0; c < 52; c++)
    if (l.holder[c] == player && played_count && card_suit(c) == tv->led_suit) has_led = true;
  tv->holds_led_suit = has_led;
  int n = 0;
  for (int suit = 3; suit >= 0; suit--)
    for (int r = 12; r >= 0; r--) {
      int c = card_code(r, suit);
      if (l.holder[c] != player) continue;
      // A seat that can follow suit is offered only that suit; one that cannot, or that leads, is
      // offered its whole hand, spades first and high cards first.
      if (has_led && suit != tv->led_suit) continue;
      pc->entry[n++].card = (byte)c;
    }
  pc->count = n;
  analysis_settings* as = get_analysis_settings();
  memset(as, 0, sizeof(*as));
  as->origin = 2;
  as->deals = 1;
  deal_result_row* row = get_deal_result_row(0);
  memset(row, 0, sizeof(*row));
}

// The four strings hold ranks of this one suit only. A void is an empty string, because a dash or
// any other character is not looked for and has no place in the row.
suit_state build_suit_state(int suit, const char* n, const char* e, const char* s, const char* w,
                            const current_trick* t, int keep) {
  hand_row rows[4];
  memset(rows, 0, sizeof(rows));
  const char* h[4] = {n, e, s, w};
  const char* ranks = "23456789TJQKA";
  for (int seat = 0; seat < 4; seat++)
    for (const char* p = h[seat]; *p; p++) {
      rows[seat].has[strchr(ranks, *p) - ranks] = 1;
      rows[seat].len++;
    }
  const hand_row* r[4] = {&rows[0], &rows[1], &rows[2], &rows[3]};
  suit_state st;
  make_sequence(&st, suit, r, t, keep, 0);
  summarize_suit_state(&st, 0);
  return st;
}

std::vector<search_position> random_positions(int trick, int count) {
  // The seed depends only on the trick, so repeated calls in one build give the same positions.
  std::mt19937 rng(2026 + trick);
  std::vector<search_position> v;
  for (int i = 0; i < count; i++) {
    search_position p;
    p.layout = random_layout(rng, 13 - trick);
    // Trump runs through 0 to 4 and the leader through 0 to 3, so each pairing comes up once in
    // every 20 positions. The declarer sits just before the leader.
    p.trump = i % 5;
    p.leader = i % 4;
    p.declarer = (p.leader + 3) & 3;
    v.push_back(p);
  }
  return v;
}

// Plays legal cards into a trick and takes them out of the layout. cards_per_hand stays as it was,
// so prepare_analysis still counts the trick under way. Each seat that plays must hold a card, or
// there would be nothing to choose from.
int play_random_cards(std::mt19937& rng, card_layout& l, int leader, int count, int* played) {
  for (int i = 0; i < count; i++) {
    int seat = (leader + i) & 3;
    int legal[13], n = 0;
    bool follow = false;
    if (i > 0)
      for (int c = 0; c < 52; c++)
        if (l.holder[c] == seat && card_suit(c) == card_suit(played[0])) follow = true;
    for (int c = 0; c < 52; c++)
      if (l.holder[c] == seat && (!follow || card_suit(c) == card_suit(played[0]))) legal[n++] = c;
    played[i] = legal[rng() % n];
    l.holder[played[i]] = 255;
  }
  return count;
}

// Like push_deal, but with a trick on the table. The winner depends on get_search_trump, so
// setup_search must have run first.
void push_with_trick(const card_layout& l, int leader, const char* const* played, int count) {
  search_deal d = deal_from_layout(l);
  current_trick t;
  for (int s = 0; s < 4; s++) t.card[s] = 255;
  t.leader = t.winner = leader;
  t.played = count;
  int win = -1;
  for (int i = 0; i < count; i++) {
    int seat = (leader + i) & 3, c = card_from_text(played[i]);
    t.card[seat] = c;
    if (i == 0 || (card_suit(c) == card_suit(win) ? card_rank(c) > card_rank(win) : card_suit(c) == get_search_trump())) {
      win = c;
      t.winner = seat;
    }
  }
  for (int suit = 3; suit >= 0; suit--) {
    const hand_row* rows[4];
    for (int s = 0; s < 4; s++) rows[s] = &d.row[s][suit];
    push_psuit(psuit_from_hands(suit, rows, &t, 0));
  }
}

// The suit must have been pushed already: its state decides whether the seat follows or plays from
// another suit. The tags are dropped.
int choose(int seat, int suit, int kind, byte* cards) {
  scen_state().suit = suit;
  scen_state().trump = get_search_trump();
  scen_state().kind = kind;
  byte tags[16];
  if (get_psuit_suit_state(peek_psuit(suit))->hold[seat].count > 0) return find_follow_choices(seat, cards, tags);
  return find_other_choices(seat, cards, tags);
}

void setup_follow_choices(int trump, int declarer, int transfer, int prefer) {
  // Runs first so that its resets cannot undo the limits set below.
  setup_search(trump, declarer);
  set_trick_rm_alpha(3, 0);
  set_first_choices(2);
  set_nr_choices(13, 0);
  memset(scen_state().no_entry, 0, 4);
  scen_state().transfer[0] = scen_state().transfer[1] = (byte)transfer;
  scen_state().prefer_win[0] = scen_state().prefer_win[1] = (byte)prefer;
}

// The seat before the leader is the declarer, as at an opening lead. With 5 cards per hand,
// tricks_needed is 8. The push is undone and the tables are closed before returning, so nothing
// pushed here stays behind.
trick_pair sure_tricks_of(const card_layout& l, int trump, int leader) {
  int n = l.cards_per_hand;
  int declarer = previous_seat(leader);
  setup_search(trump, declarer);
  prepare_analysis(l, trump, declarer, leader, nullptr, 0);
  first_trick().declaring_side = side_of(declarer);
  first_trick().tricks_needed = 13 - n;
  push_deal(deal_from_layout(l));
  trick_pair out = tp_make(0, 0);
  via_tt(leader, n, 0, &out);
  pop_deal();
  close_position_tables(0);
  return out;
}

int analyse_open_ending_r(const card_layout& l, int trump, int declarer, int leader, const int* played,
                          int played_count) {
  setup_search(trump, declarer);
  reset_r_state();
  set_r_budget(6, 13 - l.cards_per_hand, 1);
  prepare_analysis(l, trump, declarer, leader, played, played_count);
  // Has to follow prepare_analysis, which clears the whole trick view. The deal is handed over
  // directly below, so nothing is pushed or popped here.
  get_trick_view()->sees_all_hands = 1;
  search_deal d = deal_from_layout(l);
  return analyse_trick_r(&d);
}
