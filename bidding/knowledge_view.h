// What the card-play search reads of the bidding engine's knowledge records.
#pragma once
#include "core/types.h"

// Card probabilities of one player as a viewpoint sees the auction.
struct mirr_know {
  byte card_prob[4][13];   // suit, rank: 0..100
};

const mirr_know* get_mirr_know(int viewpoint, int player);
// Knowledge record per seat assigned by a bid or lead simulation; none outside one.
const mirr_know* get_simul_knowledge(int seat);
// Assigns (or with null withdraws) the simulated knowledge of a seat.
struct player_know;
void assign_simul_knowledge(int seat, const player_know* record);
