// The computer's call: the call choice over the rules with the simulation
// and the hand variation, and the explanation records of the humans.
#pragma once

struct player_know;

// Chooses (mode 0, adds the call), evaluates (1, the call becomes the proposed
// call), interprets the own call (2), the last call from a view (3) or
// another seat's call (4). given_call 255 = none.
int find_bid(int bidder, int viewpoint, int mode, int given_call);
// Enters the stated values of an explanation record into the bidder's
// knowledge with the update primitives.
void enter_know_record(int bidder, const player_know* record);
// Grades the selectable calls of a choosing pass, varies the bidder's hand
// when the rules' choice may be fragile, adds and explains the calls the
// rules did not propose and lets the best-graded call replace the rules'
// choice; bm: the side's bid-simulation mode (0 auto, 1 off, 2 ext).
void vary_bidhand(int seat, int bm);
