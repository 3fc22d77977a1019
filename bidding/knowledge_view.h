// What the card-play search reads of the bidding engine's knowledge records
// (search/search_request.h), and the simulations' records of a seat.
#pragma once
#include "core/types.h"
#include "search/search.h"

// Card probabilities of one player as a viewpoint sees the auction.
const shown_cards* get_mirr_know(int viewpoint, int player);
// Knowledge record per seat assigned by a bid or lead simulation; none outside one.
const shown_cards* get_simul_knowledge(int seat);
// Assigns (or with null withdraws) the simulated knowledge of a seat.
struct player_know;
void assign_simul_knowledge(int seat, const player_know* record);
