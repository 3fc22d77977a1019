// Whether a contract or call is poor for the partnership, from the bidder's
// own and the partner's records (values in tenths).
#pragma once
#include "bidding/know_types.h"

// True when the call is poor (or should go higher); first_use selects the
// notrump shape tests; bit 2 of s_value keeps a suit call where it is.
bool judge_poor_contract(const player_know* own, const player_know* partner, int call, bool first_use,
                         int s_value);
