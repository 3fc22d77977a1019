// Decision store of algorithm r: decisions of the declaring side that recur
// over the deals of one analysis (a card in one suit for a holding, or a lead
// for a shape of all four suits), the results each tried card gave per deal
// and run, and the choices later runs take from them.
#pragma once
#include <cstddef>
#include <cstdint>
#include "core/types.h"
#include "search/base/search_types.h"
#include "search/base/suit_state.h"
#include "search/search.h"

// Main-suit pattern of a suit for a seat (built by algorithm r's weighting).
struct main_suit_pattern {
  uint16_t store;    // the store's own field (short keys: the shown-out flag)
  uint16_t ours;     // cards of the seat and its partner
  uint16_t own;      // cards of the seat
  uint16_t opps;     // cards of the opponents
  uint16_t length;   // pattern length (short keys: our sure tricks)
  byte holder[14];   // by position from the highest: 0 seat, 1 partner, 2 opponent, 3 none
  byte owner[14];    // by rank, two first: 0 seat, 1 partner, 3 other; [13] spare = 3
};
// Fills the pattern of the suit (none: no cards) for the seat; our_cards gets
// the seat's and its partner's cards.
void make_main_suit_pattern(main_suit_pattern* out, int* our_cards, int seat,
                            const suit_state* s);

// From algorithm r: tricks of both sides won before trick t in the searched
// line, and the declaring side's tricks before the first analysed trick.
trick_pair get_r_side_tricks(int t);
int get_r_declarer_tricks();

// One result of a card: deal, run and the rest of the deal.
struct ds_result {
  uint16_t deal;
  uint16_t run;
  trick_pair result;
  ds_result* next;
};
struct ds_card_node {
  int32_t card;
  ds_result* first;
  ds_card_node* next;
};

// Scores of an entry's cards against the best one; hints 0/1 choice, 999 not.
struct ds_calc_tab {
  int32_t deals;
  int16_t count;
  int16_t run;
  int16_t mod[4];
  int16_t card[13];
  int16_t h[13];
  int16_t sc[13];
  int16_t tr[13];
  int16_t td[13], pv[13], tv[13];
};

const int kDsRuns = 16;          // run flags 0..15 (run 1 is the first)
enum DsEntryKind { DS_SIDE_ENTRY = 1, DS_FULLHAND_ENTRY = 2 };

// What a side-suit entry and a full-hand entry share.
struct ds_entry {
  byte kind;                 // DsEntryKind
  byte seat;
  trick_pair side_tricks;    // tricks won before the decision (no marks)
  ds_card_node* cards;       // in the order first reported
  uint16_t run_flag[kDsRuns];
  ds_calc_tab* calc;         // made on demand
};

// A main-suit decision refined by the other suits and the tricks won: the
// trump suit's key is its full pattern, the others' a short one.
struct ds_side_entry {
  ds_entry e;
  main_suit_pattern key[3];  // the other suits in suit order
  ds_side_entry* next;
};

struct ds_ms_entry {
  int32_t suit;
  int16_t rld;               // folded position of the card led, 15 when the seat leads
  int16_t rho;               // folded position of the right-hand opponent's card
  byte seat;
  byte move;                 // cards in the trick
  main_suit_pattern pattern;
  ds_side_entry** side_tab;  // 192 slots, made when first needed
  ds_ms_entry* next;
};

struct ds_fh_entry {
  ds_entry e;
  main_suit_pattern pattern[4];   // by suit
  ds_fh_entry* next;
};

const int kDsBlockSize = 64000;
const int kDsMaxBlocks = 20000;      // first size of the block list; it grows
const int kDsMainSuitSlots = 4860;
const int kDsSideSlots = 192;
const int kDsFullHandSlots = 33792;

// Memory: n bytes (rounded up to the alignment) inside the current 64000-byte
// block; 0 marks the block full and answers null. A request above the block
// size or an exhausted heap is a search fault (null).
void* ds_alloc(size_t n);
size_t ds_alloc_alignment();

void enter_ds_decision();
void leave_ds_decision();
bool ds_may_decide(int trick);

// Results.
ds_result* ds_add_result(int card, trick_pair result, ds_entry* entry);
ds_result* ds_report_ms_results(int seat, ds_side_entry* entry, int card, trick_pair result,
                                int trace);
ds_result* ds_report_fh_results(int seat, ds_fh_entry* entry, int card, trick_pair result,
                                int trace);

// Choices from the results of one run: cards and hints (13 places each);
// answer the number of choices.
int ds_get_unscored_choices(int run, ds_entry* entry, int* cards, int* hints);
int ds_get_scored_choices(int run, int trick, ds_entry* entry, int* cards, int* hints);
void ds_calc_card_scores(int seat, int trick, ds_entry* entry, int run);

// Main-suit decisions: the seat's choices in the suit at trick t with m cards
// in the trick (cards by seat, leader and winner as in the trick record). In
// the identifying run the caller has put the scheme's card into the first
// place and the store adds its alternatives behind it. The side entry to
// report to is handed out through entry (null when none).
int ds_get_ms_choices(int seat, const suit_state* s, const simtr* trick, int t, int m,
                      int trace, ds_side_entry** entry, int* cards, int* hints);

// Full-hand decisions: the lead of a seat of the declaring side at trick t.
void ds_add_fh_result(int seat, int card, int t, trick_pair side_tricks, trick_pair result,
                      int trace);
int ds_get_fh_choices(int seat, int t, trick_pair side_tricks, int trace, ds_fh_entry** entry,
                      int* cards, int* hints);

// Index of a decision in its table; -1 out of range (logged).
int ds_main_suit_index(int seat, int m, const main_suit_pattern* p);
int ds_side_suit_index(int t, int suit, const main_suit_pattern patterns[4]);
int ds_fullhand_index(int t, const main_suit_pattern patterns[4]);

// Frees everything, tables included (tests).
void reset_ds_store();
// First size of the block list, which grows when full (tests; 0 = kDsMaxBlocks).
void set_ds_block_list_size(int blocks);
// Blocks recorded for freeing (tests and statistics).
int ds_block_count();
