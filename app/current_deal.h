// The current deal as one record for a deal view: its hands, the deal
// file's auction (or the one bid here) and the play the file stores.
#pragma once

struct full_deal;

// Fills the record of the current deal; false (nothing to show) when the
// deal has neither a stored play nor a file auction that differs from the
// one bid.
bool build_current_deal_record(full_deal* deal);
