// The knowledge as the rule language, the card-play search and the game
// core read it.
#include <cstring>

#include "bidding/bid_services.h"
#include "bidding/know_blocks.h"
#include "bidding/know_relations.h"
#include "bidding/knowledge.h"
#include "bidding/knowledge_view.h"

namespace {
mirr_know views[4][4];
mirr_know simul_views[4];
bool simul_assigned[4];

void fill_view(mirr_know* out, const player_know* record) {
  for (int s = 0; s < 4; s++) memcpy(out->card_prob[s], record->suits[s].card_prob, 13);
}
}  // namespace

void get_active_know_records(int seat, player_know** first, player_know** second, int* certainty,
                             int* flag) {
  get_view_player(seat, first, second);
  int v = get_know_viewpoint();
  seat &= 3;
  *certainty = ((seat == v || seat == partner_of(v)) ? CERT_SURE : CERT_KNOWN) + get_know_step(v);
  *flag = seat == v || get_bid_calc_mode() == 3;
}

void add_rel_item(player_know* owner, int seat, set_relation* relation) {
  add_rel_item_to(&owner->relations, seat, relation);
}

const mirr_know* get_mirr_know(int viewpoint, int player) {
  mirr_know* out = &views[viewpoint & 3][player & 3];
  if (know_blocks_allocated()) fill_view(out, get_mirr_record(viewpoint, player));
  return out;
}

void assign_simul_knowledge(int seat, const player_know* record) {
  seat &= 3;
  simul_assigned[seat] = record != nullptr;
  if (record) fill_view(&simul_views[seat], record);
}

const mirr_know* get_simul_knowledge(int seat) {
  return simul_assigned[seat & 3] ? &simul_views[seat & 3] : nullptr;
}
