// The hand-over of the bidding knowledge to the play assumptions at the
// first card.
#pragma once

// Writes the viewer's knowledge of the two hidden players through the
// view setters and ends with trans_bid_know_finish.
void adv_fill_base(int viewer);
// Copies the auction's picture of all four hands into the viewer's
// bidding-shown record.
void fill_bidding_shown(int viewer);
