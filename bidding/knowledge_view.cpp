// What the card-play search reads of the knowledge: the card probabilities
// of a player as a viewpoint sees the auction, and the records a simulation
// assigned to the seats.
#include "bidding/knowledge_view.h"

#include <cstring>

#include "bidding/know_blocks.h"
#include "bidding/knowledge.h"

namespace {
shown_cards views[4][4];
shown_cards simul_views[4];
bool simul_assigned[4];

void fill_view(shown_cards* out, const player_know* record) {
  for (int s = 0; s < 4; s++) memcpy(out->card_prob[s], record->suits[s].card_prob, 13);
}
}  // namespace

const shown_cards* get_mirr_know(int viewpoint, int player) {
  shown_cards* out = &views[viewpoint & 3][player & 3];
  if (know_blocks_allocated()) fill_view(out, get_mirr_record(viewpoint, player));
  return out;
}

void assign_simul_knowledge(int seat, const player_know* record) {
  seat &= 3;
  simul_assigned[seat] = record != nullptr;
  if (record) fill_view(&simul_views[seat], record);
}

const shown_cards* get_simul_knowledge(int seat) {
  return simul_assigned[seat & 3] ? &simul_views[seat & 3] : nullptr;
}
