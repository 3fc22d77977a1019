// One suit as the search sees it, the shared psuit table around it, and the
// per-suit stacks of the current search line.
#pragma once
#include <cstdint>
#include "core/types.h"
#include "search/base/search_types.h"
#include "search/search.h"

// The trick under way when it was led in this suit.
struct simtr {
  byte card[4];
  byte mark[4];
  byte leader, winner, played;
};

struct seat_holding {
  int16_t count;
  byte first, top, bottom, solid;
};

struct suit_state {
  simtr* trick;
  seat_holding hold[4];
  byte rank_at[13];      // rank of the card at each position, 15 after the last
  byte pos_of_rank[13];  // position of each rank, 15 = not in play
  byte holder_at[14];    // seat at each position, 255 after the last
  byte lists[17];        // each seat's positions, ascending, ended by 15
  byte shown_out;
  byte suit;
  byte total;
  byte longest;
  byte ew_longest, ns_longest;
  byte ns_equal, ew_equal;
  byte ns_long_len, ew_long_len, ns_short_len, ew_short_len;
  byte ns_long_seat, ew_long_seat, ns_short_seat, ew_short_seat;
};

// High/low view of one side.
struct lohi_side {
  byte top[7];
  byte win[7];
  byte tr[7];
  int8_t tricks[4];
};
struct lohi_block {
  lohi_side side[2];
  byte lowest_high;
  int8_t length_short, length_long;
};

enum TrumpRole { TR_NONE = 0, TR_DRAW = 1, TR_DRST = 2, TR_STOP = 3, TR_DRRU = 4,
                 TR_STRU = 5, TR_RUFF = 6 };
struct trump_side {
  byte roles[14];
  byte ruffs[4];
};
struct trump_block {
  trump_side side[2];
};

struct disc_cache_entry {
  byte key[22];     // request bytes 2..23, wildcards where not consulted
  byte pos, pos2;
  int16_t cost;
  uint16_t link;
};
struct disc_cache {
  byte count;
  byte recent;
  disc_cache_entry entry[4];
};

// Cached result of a side's evaluation of the suit; the head of a chain of
// older results. Kind (request byte 0): 0 NONE, 1..5 DYNA, 9 LAST.
struct weight_record {
  byte request[10];
  int16_t count;
  uint16_t use;
  uint16_t trump_psuit;
  void* steps;
  weight_record* next;
  byte last_seats[6];   // LAST: the seats in the order they ruff, 255 ends
};
enum WeightKind { WK_NONE = 0, WK_LAST = 9 };

struct psuit {
  uint16_t state;     // 0 clean, 1 set, |2 lohi, |4 weights, |8 trump block
  uint16_t slot;
  uint32_t key;
  int32_t refs;
  uint16_t next;
  suit_state ss;
  lohi_block lohi;
  trump_block trump;
  disc_cache discards;
  weight_record weights[2];   // side N/S, side E/W
  byte run_limit[2];          // per side, see get_psuit_run_limit
  byte run_limit_known;       // bit per side
};

// Table set-up for one analysis and its close.
void init_psuit_tables();
void close_psuit_tables();
void reset_psuit_tables();   // frees everything (tests)
// After an abandoned analysis: every psuit freed whatever its references, the
// stacks and the lohi cache emptied; the tables stay set up, as after init.
void drop_psuit_tables();

uint16_t create_psuit(suit_state* s);
void add_psuit_ref(uint16_t index);
void release_psuit(uint16_t index);
psuit* get_psuit(uint16_t index);
suit_state* get_psuit_suit_state(uint16_t index);

void push_psuit(uint16_t index);
uint16_t pop_psuit(int suit);
uint16_t peek_psuit(int suit);
int psuit_stack_level(int suit);
void set_psuit_stack_limit(int levels);   // tests: a lower bound; 0 = the full 32

uint32_t tick_psuit_clock();
void purge_old_psuits(int all);

void summarize_suit_state(suit_state* s, int totals_only);
bool same_suit_state(const suit_state* a, const suit_state* b);

// Readings of a suit state that both engines' rules share. Side 0 is N/S.
inline int side_long_len(const suit_state* s, int side) { return side ? s->ew_long_len : s->ns_long_len; }
inline int side_short_len(const suit_state* s, int side) { return side ? s->ew_short_len : s->ns_short_len; }
// The seat's highest card (lowest position), 15 when void.
inline int seat_top(const suit_state* s, int seat) { return s->hold[seat].count ? s->hold[seat].top : 15; }
inline int card_at_pos(const suit_state* s, int p) { return card_code(s->rank_at[p], s->suit); }
// The seat's cheapest card above position limit, 15 when none.
int cheapest_above(const suit_state* s, int seat, int limit);
// Whose trump roles a side reads: 1 the E/W view, 0 the N/S view; the
// longer trumps decide, equal lengths leave each side its own view.
inline int trump_view_side(const suit_state* trumps, int side) {
  return side ? trumps->ew_long_len >= trumps->ns_long_len : trumps->ew_long_len > trumps->ns_long_len;
}
// The bit of a side's prefer-win flags that names the seat: 2 North or East,
// 4 South or West.
inline int prefer_win_bit(int seat) { return seat == NORTH || seat == EAST ? 2 : 4; }

// Table figures (tests and statistics).
int psuit_used();
int psuit_capacity();
uint32_t psuit_clock_value();
uint32_t psuit_quarter_mark(int k);

// Building and changing suit states.
void make_sequence(suit_state* out, int suit, const hand_row* rows[4],
                   const current_trick* trick, int keep_trick, int shown_out);
void add_trick_card(simtr** out, const suit_state* src, int seat, int card, int mark);
void card_del(suit_state* s, int seat, int card);
void trick_del(suit_state* s, const byte cards[4]);

uint16_t psuit_after_play(uint16_t index, int seat, int card, int mark);
uint16_t psuit_after_card_del(uint16_t index, int seat, int card);
uint16_t psuit_after_trick_del(uint16_t index, const byte cards[4]);
uint16_t psuit_after_own_trick(uint16_t index);
uint16_t psuit_from_hands(int suit, const hand_row* rows[4], const current_trick* trick,
                          int shown_out);

int get_search_trump();
int get_search_dummy();

// Evaluations on a psuit.
const lohi_block* get_psuit_lohi(uint16_t index);
int get_psuit_lowest_high(uint16_t index);
const lohi_side* get_psuit_lohi_side(uint16_t index, int side);
const trump_side* get_psuit_trump_roles(uint16_t index, int side);
// The run the side cashes in the suit without an entry outside it
// (suit_run_limit), found once per psuit.
int get_psuit_run_limit(uint16_t index, int side);
void calc_suit_lohi(const suit_state* s, lohi_block* out);
void calc_trump_roles(const suit_state* s, const lohi_block* l, trump_block* out);

void log_suit_state(int channel, const suit_state* s, const char* title);
void log_suit_lohi(int channel, const suit_state* s, const lohi_block* l, const char* title);
void log_suit_trump_roles(int channel, const suit_state* s, const trump_block* t,
                          const char* title);
void log_psuit(int channel, uint16_t index, int flags);

// The side's weight record for the request, from the cache or evaluated.
weight_record* eval_tm(uint16_t index, uint16_t trump_psuit, int side, const byte request[10]);
void release_weight_contents(weight_record* w);
int get_chain_limit();
void log_last_record(int channel, const weight_record* w);
