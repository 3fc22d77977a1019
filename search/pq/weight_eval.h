// Scenario evaluation of a suit for a side's weight record: the trick (and
// its alternative) that the side would play in the suit, built from the
// candidate leads and follows, and the final evaluation of a suit the side
// cannot play actively.
#pragma once
#include <cstdint>
#include "search/base/suit_state.h"
#include "search/pq/scenarios.h"

// Fills a DYNA record: its steps are a list of scen_trick, the main trick
// first and, when a player had two choices, the alternative second. The
// leader's card tag is the leader's mark (1 "only" ... 6 "-tra") that the
// simulation reads. The request bytes stay as they came (they are the key of
// the record). Answers false when no trick could be built (the caller turns
// the record into LAST).
bool eval_suit_scenarios(uint16_t index, uint16_t trump_psuit, int side, weight_record* head);
// Final evaluation (LAST): the long hand, its extra tricks and the seats that
// ruff them, in the order they ruff.
void fill_last_record(uint16_t index, uint16_t trump_psuit, int side, weight_record* w);
// Releases a record's step list and the suit states it refers to.
void free_weight_steps(weight_record* w);
// The step list of a DYNA record (none for NONE and LAST).
inline const scen_trick* weight_steps(const weight_record* w) {
  return w->request[0] >= 1 && w->request[0] <= 5 ? static_cast<const scen_trick*>(w->steps) : nullptr;
}
// Traces: a DYNA record with its steps, and the weight chains of a psuit.
void dyna(int channel, const weight_record* w);
void log_psuit_weights(int channel, uint16_t index);
