/*
 * Picks a final call by comparing the expected scores of candidate contracts. Each estimate of
 * tricks is spread over 0..13 tricks as weights, each possible result is scored undoubled and
 * doubled, and the weighted sums are compared from the seat's side. Scoring works through the
 * global contract, double and scoring settings, so optim_contract saves them first and restores
 * them before it returns.
 */
#include "bidding/contract_optimiser.h"

#include <cstring>

#include "bidding/rule_services.h"
#include "core/auction.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/match_table.h"
#include "core/score.h"
#include "core/types.h"

namespace {

// Starting value of the best choice; values are expectations times 300.
const long WORST_VALUE = -900000;

int clamp_tricks(int p) { return p < 0 ? 0 : (p > 130 ? 130 : p); }

// The second, lower limit applies only while the auction is not saved, so such auctions are logged
// in more detail.
bool log_on(int above_saved, int above_unsaved) {
  int amount = get_log_amount(LOG_BID_PROT);
  return amount > above_saved || (amount > above_unsaved && !is_auction_saved());
}

// A score as the comparison counts it: IMP-weighted under team and pair
// scoring, plain under rubber scoring.
int value_of(int score) {
  if (get_scoring_kind() == SCORING_RUBBER) return score;
  // A score of 420 worth 9 IMPs counts as 42 + 90 = 132.
  return score / 10 + 10 * points_to_imps(score);
}

struct Expectation {
  long undoubled;
  long doubled;
};

// Leaves the declarer, contract and double state changed; the caller has to restore them.
Expectation expect_candidate(int seat, int index, const OptimCandidate& c) {
  int declarer = c.side == 1 ? seat : next_seat(seat);
  bool vulnerable = is_seat_vulnerable(declarer);
  set_declarer(declarer);
  set_contract_strain(call_strain(c.call));
  set_contract_level(call_level(c.call));
  if (log_on(15, 5))
    log_message(LOG_BID_PROT, "%d: %d %s %d tricks %d var %d\n", index, c.side, get_call_text(c.call, 'p'),
                vulnerable ? 1 : 0, c.tricks, c.spread);
  int weights[14];
  optim_trick_weights(c.tricks, c.spread, weights);
  Expectation e = {0, 0};
  for (int j = 0; j <= 13; j++) {
    if (weights[j] <= 0) continue;
    set_double_state(1);
    int undoubled = enter_to_match_table(vulnerable ? 1 : 0, j, true);
    set_double_state(2);
    int doubled = enter_to_match_table(vulnerable ? 1 : 0, j, true);
    // Going down doubled on the own side hurts more than the score says.
    if (doubled <= -400 && c.side == 1) doubled += (doubled + 400) / 2;
    int undoubled_value = value_of(undoubled);
    int doubled_value = value_of(doubled);
    e.undoubled += (long)weights[j] * undoubled_value;
    e.doubled += (long)weights[j] * doubled_value;
    if (log_on(17, 7))
      log_message(LOG_BID_PROT, " tricks %d pb %d  norm %d (i %d) dbl %d (i %d)\n", j, weights[j], undoubled,
                  undoubled_value, doubled, doubled_value);
  }
  if (log_on(15, 5))
    log_message(LOG_BID_PROT, "%d: exp norm %ld  exp dbl %ld\n\n", index, e.undoubled / 300, e.doubled / 300);
  return e;
}

}  // namespace

// Spreads 100 each over the estimate less the spread, the estimate, and the estimate plus the
// spread, sharing each between the two nearest whole tricks. For 87 and 10 the points are 77, 87
// and 97: 7 tricks get 30, 8 get 70 + 30, 9 get 70 + 30 and 10 get 70.
void optim_trick_weights(int tricks, int spread, int weights[14]) {
  memset(weights, 0, 14 * sizeof(int));
  int p = clamp_tricks(tricks - spread);
  for (int k = 0; k < 3; k++) {
    if (k > 0) p = clamp_tricks(p + spread);
    int whole = p / 10;
    int part = p % 10;
    weights[whole] += 100 - 10 * part;
    // At 130 the remainder is 0, so this test keeps the write inside the 14 entries.
    if (part) weights[whole + 1] += 10 * part;
  }
}

int optim_contract(int seat, int count, const OptimCandidate* candidates) {
  if (count <= 0 || !candidates) return CALL_PASS;
  if (count > OPTIM_CANDIDATES_MAX) count = OPTIM_CANDIDATES_MAX;
  if (log_on(15, 5))
    log_message(LOG_BID_PROT, "--> %s %s: player %s, anz %d\n", "optim_contract", format_rule_pos(),
                get_seat_name_padded(seat), count);
  int saved_declarer = get_declarer();
  int saved_strain = get_contract_strain();
  int saved_level = get_contract_level();
  int saved_double = get_double_state();
  ScoreTable* table = get_score_table();
  int saved_variant = table->sim_variant;
  if (get_scoring_kind() == SCORING_MP) set_sim_scoring(2);

  int result = CALL_PASS;
  long best = WORST_VALUE;
  for (int i = 0; i < count; i++) {
    const OptimCandidate& c = candidates[i];
    Expectation e = expect_candidate(seat, i, c);
    if (c.side == 1) {
      // The opponents decide whether to double an own contract, so the worse of the two results
      // counts.
      long value = e.undoubled < e.doubled ? e.undoubled : e.doubled;
      if (value > best) {
        result = c.call;
        best = value;
      }
    } else {
      // The opponents' score is negated to the seat's view. The comparisons are strict, so on a
      // tie pass is kept over double and an earlier candidate over a later one.
      if (-e.undoubled > best) {
        result = CALL_PASS;
        best = -e.undoubled;
      }
      if (-e.doubled > best) {
        result = CALL_DOUBLE;
        best = -e.doubled;
      }
    }
  }

  // Runs under every kind of scoring, which is harmless where the variant was not changed above.
  set_sim_scoring(saved_variant);
  set_declarer(saved_declarer);
  set_contract_strain(saved_strain);
  set_contract_level(saved_level);
  set_double_state(saved_double);
  if (log_on(15, 5))
    log_message(LOG_BID_PROT, " erg %s, best_score %ld\n\n", get_call_text(result, 'p'), best / 300);
  return result;
}
