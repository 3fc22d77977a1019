// What the bidding knowledge gives beyond the auction's own records: the
// suits a bidder suggested and the agreed trump for the rules. The hand-over to the play
// assumptions is the play's (play/bidding_handover.h).
#pragma once
#include "bidding/know_types.h"

// Stores the bidder's suggested suits and an agreed trump suit (from the
// viewpoint's mirror block) into the rules' predefined variables.
void bind_suggestions(int bidder, int viewpoint);
