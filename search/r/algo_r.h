// Algorithm r: a trick search that tries, at each move, only a short list of
// sensible cards, spends a node budget split among them and cuts with the
// trick bounds and its own trick estimates.
#pragma once
#include <cstdint>
#include "search/base/search_types.h"
#include "search/base/suit_state.h"
#include "search/pq/decision_tree.h"
#include "search/r/decision_store.h"
#include "search/search.h"

// One trick of the searched line.
struct r_trick {
  byte card[4];
  byte mark[4];
  byte leader, winner, played;
};

// One entry of a choice list.
struct r_choice {
  uint16_t card;
  uint16_t total_weight;
  byte low_card;
  byte promised;
};

// Work record of a choice: hints, expected winner and weighting rules.
struct r_choice_work {
  uint16_t hint1, hint2;
  uint16_t winner;
  uint16_t choice_weight, side_weight;
  int32_t rule_count;
  uint16_t rule_id[12];
  uint16_t rule_weight[12];
};

struct r_choice_header {
  int32_t trick, depth_limit;
  int32_t seat, partner, next, previous;
};

// Per-suit record of a trick's estimate (ten bytes, see via_tt_r).
enum RSuitRecord { RS_ZERO = 0, RS_LEADER = 1, RS_CASH_NS = 2, RS_CASH_EW = 3, RS_FLAGS_NS = 4,
                   RS_FLAGS_EW = 5, RS_SEAT = 6 };
struct r_estimate_record {
  byte suit[4][10];
};
struct r_second_record {
  int32_t first, second, open;
};

// Counters of one side in one suit, replayed round by round.
struct suit_count_group {
  int8_t tricks[4], entries[4], length_wins[4], hand_changes[4], ruffs[4], excess_ruffs[4];
  int8_t plus, minus, opp_ruffs, score;
  uint16_t transfer;
};
struct suit_count_record {
  suit_count_group group[4];
};

struct r_suit_view {
  uint16_t entry;
  const suit_state* ss;
  const lohi_block* lohi;
  const lohi_side* side[2];
  byte blocked[2];
  byte limit[2];    // the side's run without an outside entry when blocked (255: none)
};

// Work tables of the trick estimate.
struct r_estimate_table {
  r_suit_view view[4];
  suit_count_record plain[2][4];    // side, suit
  suit_count_record ruffed[2][4];   // side, suit; the trump suit's is the side's trump count
  int16_t need[4];
  int32_t played, left, dcl;
  int16_t count[4][4][6];           // seat, suit: i, r, an, al, ap, hand changes elsewhere
  int16_t trump_view[2];
  int16_t ruff_limit[4];
  int16_t max_ruffs[4][4], safe_ruff[2][4];
  int16_t trump_tricks[2];
  int16_t trump_counts[4][3];       // entries, length wins, hand changes of groups 1..3
  int16_t can_draw[2], draw_all[2], ruffs_after[2];
  int16_t tops[4];
  int16_t entries[4];
  int32_t trump, trump_flag, all_cash, declarer, leader, partner, next, previous;
  int32_t L, O, covered, trace, old_dcl;
};

// State of algorithm r; items from first_trick on are the analysis part.
struct r_state {
  r_trick position;
  int32_t led_card, led_suit;
  uint16_t led_entry;
  byte following;
  r_estimate_record* est;
  r_second_record* est2;
  r_choice choice[13];
  ds_side_entry* ms_node[4];
  r_estimate_table table;
  int32_t declarer_tricks;
  int32_t first_trick;
  int32_t root_card;
  r_trick tricks[13];
  trick_pair side_tricks[13];
  trick_pair est_base[13];
  trick_pair est_tricks[13];
  byte est_sure[13];   // the estimate of the trick was sure: its base carries on
  r_estimate_record est_rec[13];
  r_second_record est_rec2[13];
  uint16_t choices_tried[13][4];
  uint64_t trick_budget[13];
  search_result line[4], best_line[4];
  int32_t run_phase;
  uint64_t budget;
};

// The state and the choice work area of the current choice generation,
// reached inline from the search's inner loops.
typedef r_choice_work r_choice_work_list[13];
struct r_choice_work_part {
  r_choice_work_list list;
};
inline r_state& algo_r() { return session_part<r_state>(PART_ALGO_R); }
inline r_choice_work_list& r_work() { return session_part<r_choice_work_part>(PART_R_CHOICE_WORK).list; }
inline r_choice_header& r_header() { return session_part<r_choice_header>(PART_R_CHOICE_HEADER); }

// Entry points and run settings (the analysis and the limits the caller sets
// are in search/search.h).
trick_pair search_rest_r(int leader, int n, trick_pair so_far, selnode* node);
void get_r_search_range(int* first, int* last);
void set_r_budget_value(uint64_t budget);
int get_r_depth_limit();
void set_r_depth_limit(int limit);
void fill_local_tricks_r(int seat, int card, int trick, int winner, search_result* r);
void clear_r_analysis();
// Opens trick t of the line: no cards yet, the leader also winning so far.
void start_r_trick(int t, int leader);
// The scheme tab learns the completed trick t of the line (first_position:
// the cards of the real trick before the analysed move).
void learn_line_trick(int t, int first_position);

// Recursion.
trick_pair recurs(int m, int n, uint64_t budget, selnode* node);
// Sub-budget of choice i of c (spread: uneven split).
uint64_t r_sub_budget(uint64_t budget, int c, int i, int spread);
// Choices left after the budget check: c, c - 1 or c - 2 (two choices: 1 past twice the budget).
int r_narrow_by_budget(int c, uint64_t spent, uint64_t budget);
// Moves tricks to the seat's side when a result falls short of what the
// estimate promised; answers 1 when it changed the result.
int r_correct_result(trick_pair* r, trick_pair estimate, int trace);

// Positions searched by algorithm r (keys from the suits at a trick's start).
void clear_qhand_tab();
bool find_qhand(int leader, int trick, trick_pair so_far, trick_pair* out, int side, int low, int high,
                uint64_t* work);
void insert_qhand(int leader, int trick, trick_pair so_far, trick_pair result, int side, int low, int high,
                  uint64_t work);
uint64_t get_qhand_hits();

// Choice lists.
int make_r_choices(int trace);
int make_r_follow_choices(int trace);
int make_r_lead_choices(int trace);
int make_r_void_choices(int trace);
int predict_trick_winner_r(const r_trick* t, const suit_state* led, const suit_state* trump);
void mark_touching_cards(const suit_state* s, byte* marks, int position);
// Reason texts of the last list (tests and traces).
const char* last_r_reason();
// Lists that skip the completion step since the start of the analysis.
uint64_t get_r_incomplete_lists();

// Trick estimates.
int safe_trump_tricks(int side);
int via_tt_r(int leader, int n, int dcl, r_estimate_record* E, trick_pair B, trick_pair* F,
             trick_pair* P, r_second_record* second, int trace);
int old_dcl_tops_r(int leader, int last_lead, int last_leader, const byte* suits_led, int skip,
                   int n, int dcl, r_estimate_record* E, r_second_record* second);

// Weights (the main-suit pattern is declared with the decision store).
int apply_q_weight(int count, int trace);
const char* get_q_rule_name(int code);

// Suit trick counts.
void count_suit_holdings_r(suit_count_record* R, int n, int side, int view, uint16_t entry,
                           uint16_t trump_entry);
void count_suit_holdings_on(suit_count_record* R, int n, int side, const suit_state* Q,
                            const lohi_side* V, const suit_state* trumps,
                            const byte ruffs[4]);
void log_suit_counts_r(int channel, int suit, const suit_count_record* R, char mark);
void log_seat_counts_r(int channel, const suit_count_group* g);
