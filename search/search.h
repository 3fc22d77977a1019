// The card-play search as the floors above see it: the one header they
// include. It names the records an analysis reads and gives back (the trick
// view, the candidates and result rows, the estimate tables), the session an
// analysis works in, the two engines' entries and the limits the caller sets
// before an analysis series. Everything else in search/ is the engines' own.
#pragma once
#include <cstdint>
#include "core/types.h"
#include "search/base/search_types.h"
#include "search/request_view.h"
#include "search/search_session.h"

// One analysis of the request's player on its deal, in the given session:
// the request is copied into the session, which keeps it for the series calls
// below (decision tree, decision store, traces) until its next analysis. The
// analysed deal's row is written into the request's rows.
search_answer analyse_request(const search_request& request, search_session& session);

// Tables of an analysis series: set up before the first analysis, released
// after the series (0: keep nothing; the set-up also registers the release
// as a pool release hook of the core).
void init_position_tables();
void close_position_tables(int keep);
// Contract context of the suit changes: trump strain and dummy (255 = none).
void set_suit_context(int trump, int dummy);

// Limits of the p_q search: the analysis record back to its start values,
// the exact horizon (tricks left after the present one that the search plays
// with complete choice lists) and the first-trick alternatives, the simulation of the
// rest of the deal (budget by level, its depth as text for the trace) and
// where its play parameters come from (the play driver's by default).
void reset_search_control();
void set_trick_rm_alpha(int tricks, int q_flag);
int get_trick_rm_alpha();
void set_first_choices(int n);
uint32_t calc_simul_budget(int trick, int flag);
void set_simul_budget(int level, int trick, int flag);
const char* format_search_depth();
// Play parameters 1..36 by name and default (notrump/suit pairs are two ids).
const char* simul_param_name(int id);
int simul_param_default(int id);
typedef int (*simul_param_reader)(int id);
void set_simul_param_reader(simul_param_reader reader);

// Limits of algorithm r: its state back to the start, the run phase, the
// tricks whose decisions the store keeps, the budget by level (and as text).
void reset_r_state();
void set_r_run_phase(int phase);
void set_r_search_range(int first, int last);
void set_r_budget(int level, int trick, int open);
uint64_t get_r_budget();
const char* format_r_budget();

// The decision store of algorithm r over the deals of a card decision:
// emptied before the series, its horizon, the decisions it holds, its trace.
void clear_ds_tables();
void set_ds_horizon(int horizon, int last_trick);
int get_ds_decision_count();
void log_ds_tables(int channel);

// The decision tree merged over the deals analysed: the first
// min(deals_to_process, deals) deals; answers the number of deals whose
// results changed. Its counts start afresh for each card decision.
int recalc_tree_height(int deals_to_process, int deals);
void reset_select_tree_counts();

// Trick plan of a suit: round by round the tricks and ruffs of each seat when
// a side plays the suit against the current trump suit.
enum PlanCounter { PC_T = 0, PC_N = 1, PC_L = 2, PC_P = 3, PC_R = 4, PC_S = 5 };
struct plan_row {
  byte c[4][6];        // per seat: t, n, l, p, r, s
  int8_t plus, minus, s, n;
  uint16_t b;          // 255 = none
};
struct trick_plan {
  plan_row row[4];
};

// Change-of-hand record of one suit ("ci:" trace): flag bits 1 "some",
// 2 "can", 4 "must".
struct suit_change_record {
  int16_t d, t;
  byte flags;
};

// Sure-trick estimates of a position beyond the exact horizon. Counts per
// seat and suit (count[seat][suit][k]); the sixth (EC_SIX) is kept but not
// traced.
enum EstimateCount { EC_I = 0, EC_R = 1, EC_AN = 2, EC_AL = 3, EC_AP = 4, EC_SIX = 5 };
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

// Running sum of the estimate tables of the deals analysed (not rejected),
// and its trace per suit.
trick_estimate_table* get_estimate_sum();
void reset_estimate_sum();
// Adds a deal's table (or another sum) into the sum.
void add_trick_estimates(trick_estimate_table* sum, const trick_estimate_table* deal);
void log_suit_trick_counts(int channel, const trick_estimate_table* t, int with_trumps);

// A deal of a card decision's series analysed in another session (a worker
// thread's) than the decision's own. Before the analysis the bound session
// takes the series' limits and the scheme table from the decision's session
// and starts its decision tree, estimate sum and position tables afresh;
// after it the tree nodes the analysis made are copied out and taken into
// the decision's session, the row's tree references renumbered.
void start_series_deal(const search_session& decision);
// What start_series_deal takes from the decision's session (limits, scheme
// table, the room its decision tree leaves), copied into the bound session:
// a start the series' deals may take while the decision's session goes on
// and its tree takes in the deals analysed before them.
void copy_series_start(const search_session& decision);
// Whether two such starts give a later deal of the series at the trick the
// same analysis: the limits, the simulation's control and the scheme table as
// that deal reads them (the room of their trees aside, and what its analysis
// sets before it reads it).
bool same_series_start(const search_session& a, const search_session& b, int trick);
// The series' first deal set up without its search in the bound session,
// started as start_series_deal starts it from the decision's: the scheme table
// and the candidates' equal marks as that deal's analysis (the request) leaves
// them, so that the deals after it may start from the bound session before it
// is analysed (whether that start held, same_series_start tells once it is).
// Answers the candidates with those marks.
possible_cards prepare_series_deal(const search_request& first, const search_session& decision);
// The nodes the bound session's decision tree may still take; -1 once it has
// run out (a node was refused).
int select_tree_room();
// Whether the p_q analysis of the request may reject its deal (status 1): only
// a defender's, by the tops the declarer has played before.
bool may_reject_deal(const search_request& request);
struct select_tree_copy;
select_tree_copy* copy_select_tree();
// Frees the copy; nodes beyond a full store are left out, as new ones would be.
void adopt_select_tree(select_tree_copy* nodes, deal_result_row* row);
void drop_select_tree_copy(select_tree_copy* nodes);
