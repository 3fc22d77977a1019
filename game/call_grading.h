// The grading of a call against the hand it was made with: what the call
// showed compared with the real hand, the distance of a call's meaning from
// the hand, and the grade and criticism text of a user's call
// (check_user_bid).
#pragma once
#include <cstdint>

#include "bidding/call_meaning.h"
#include "bidding/know_types.h"

const int GRADE_TEXT_SIZE = 320;

// One evaluation: the class found (0 none, 1..16) with its weight (a larger
// value is a worse call), the distance difference of the user's call against
// the engine's, the records it compares and the text it writes.
struct bid_eval {
  int32_t eclass;
  int32_t value;
  int32_t distance;       // user's call minus engine's call
  int32_t raw_points;     // of the engine's call
  int32_t suit_distance[4];
  int32_t suit, suit2;    // of a length criticism, 255 none
  int32_t points;         // tenths, printed by the point texts
  int32_t len1, len2;     // tenths, printed by the length texts
  int32_t seat;
  char* text;             // GRADE_TEXT_SIZE bytes, the caller's
  const player_know* own_best;   // the real hand
  const player_know* partner;
  const player_know* lho;
  const player_know* rho;
  const player_know* own_mirror;
  const player_mem* partner_call;  // meaning of partner's last call, null none
  const player_mem* rho_call;      // meaning of the right-hand opponent's last call
  const player_know* engine_shown;  // null without an engine call
  const player_mem* engine_meaning;
  int32_t engine_call;              // 255 none
  const player_know* user_shown;
  const player_mem* user_meaning;
  int32_t user_call;
};

// Classes of a user's call.
enum {
  GRADE_FORCING_PASS = 1, GRADE_ARTIFICIAL_PASS = 2, GRADE_POOR_CONTRACT = 3, GRADE_MISSED_GAME = 4,
  GRADE_UNDERBID = 5, GRADE_OVERBID = 6, GRADE_TOO_LONG = 7, GRADE_TOO_SHORT = 8, GRADE_MISDESCRIPTION = 16
};

// Fills class, value, distance and (text mode 1 plain, 2 short) the text.
void eval_bid(bid_eval* r, int mode, bool strict, int text_mode);
// The distance of what the meaning showed (shown) from the hand (own); the
// raw point difference and four suit distances through the outputs.
int calc_call_distance(int* raw, int32_t suits[4], const player_mem* meaning, const player_know* own,
                       const player_know* shown, const player_know* partner, bool opponent, bool log,
                       int channel);
int overbid_points(const player_know* own, const player_know* partner, const player_know* shown,
                   const player_mem* meaning, int flags);
bool can_afford(const bid_eval* r);
// True when B (with its score) is the better choice than A.
bool compare_bid_evals(const bid_eval* a, int score_a, const bid_eval* b, int score_b);

// The simulation's verdict on a user's call: the IMPs (tenths) the best
// simulated call gains over it give a better value (500, 1000, 2000) and the
// "better" text; a gain below 1.0 IMP confirms the user's call.
struct sim_verdict {
  bool present;      // both results were found
  bool confirming;
  int better_value;  // 0 when none
  char text[80];
};
void judge_by_simulation(int user_imps, int best_imps, int best_call, sim_verdict* verdict);
// The grade after the evaluation: the class value raises the base grade
// (2000: 5, 1000: 4, 300: 3), the simulation's verdict adds its text and
// may raise it further or confirm the call (grade 1, no text).
int grade_user_call(int grade, const bid_eval* r, const sim_verdict* verdict, char* text);

// Grades a user's call (1 as the engine's .. 5) against the engine's own
// call; the engine's call and a criticism text (at most 320 bytes with its
// zero) through the outputs.
int check_user_bid(int user_call, int base_grade, bool evaluate, int* engine_call, char* text);
