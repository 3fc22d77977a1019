// The double-dummy solver on a position given card by card, for the tests
// that check a card choice against it.
#pragma once
#include "core/types.h"

// Tricks the side of the seat on turn takes from the current trick on, for
// every card it may play (by card code, -1 = not playable); holder gives the
// seat of each card (255 = out of play), played the cards of the trick so far.
struct dd_scores { int score[52]; int best; };
dd_scores solve_cards(const byte* holder, int trump, int leader, const int* played, int played_count);
