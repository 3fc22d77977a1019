// Sure-trick estimates of a position beyond the exact horizon, and the test
// that a deal fits the declaring side's earlier play.
#pragma once
#include "search/base/search_types.h"
#include "search/base/trump_counts.h"
#include "search/pq/trick_plan.h"

// Change-of-hand record of one suit ("ci:" trace): flag bits 1 "some",
// 2 "can", 4 "must".
struct suit_change_record {
  int16_t d, t;
  byte flags;
};

struct trick_estimate_table {
  int16_t count[4][4][6];      // seat, suit: i, r, an, al, ap, sixth
  int16_t view[2];             // per side: the seat whose trumps count
  int16_t trump_tricks[2];
  int16_t can_draw[2], draw_all[2], ruffs_after[2];   // draw_all: "all" of the trump2 trace
  int16_t before_opp[2][4];
  int16_t ruff_plus[4];
  int16_t ruff_trumps[4];      // ruffs that count as extra trump tricks
  int16_t max_ruffs[4][4];
  int16_t te[4][3];
  int16_t tops_i[4], tops_a[4];
  int16_t delta_tricks, ruffs, avoid, should, now, weak;
  int16_t need[4];
  int16_t after_loss[4];       // counted winners of the seat that come after its side lost the lead once
  byte block[4][2];            // suit, side
  byte limit[4][2];            // suit, side: the run without an entry outside the suit, 255 none
  byte over_flag;              // both sides' sure tricks exceed the tricks left
  byte trumps_present;         // trump cards are still in play
  byte cash;                   // the open tricks are cashed (via_tt step 5)
  int16_t open_tricks;         // "q" of the via_tt trace
  suit_change_record change[4];
  int16_t change_suit[2], change_all[2], nr_nt;   // "changes suit %d %d all %d %d, nr_nt %d"
  trick_plan plan_t[2][4];     // side, suit: trick plan with trumps of the change analysis
};

// The tables of the position last estimated.
trick_estimate_table& estimate_table();

void trump_tricks(int leader, int n, trick_pair* out);
int via_tt(int leader, int n, int dcl_so_far, trick_pair* out);
void set_trump_views(int views_only);
void mark_prefer_win(byte* flags, int suit);
// 1 when the deal is rejected; fills the request bytes of the four suits.
int old_dcl_tops(int exact, int tricks_to_play, int dcl_tricks);

// Running sum of the tables of the deals analysed (not rejected).
trick_estimate_table* get_estimate_sum();
void reset_estimate_sum();
void add_trick_estimates(trick_estimate_table* sum, const trick_estimate_table* deal);
// Algorithm r's table of a deal into the same sum.
struct r_estimate_table;
void add_trick_estimates_r(trick_estimate_table* sum, const r_estimate_table* deal);
void log_trick_counts(int channel, int seat, const int16_t* counts);
void log_suit_trick_counts(int channel, const trick_estimate_table* t, int with_trumps);
