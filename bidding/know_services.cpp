// The knowledge as the rule language and the game core read it.
#include "bidding/bid_services.h"
#include "bidding/know_blocks.h"
#include "bidding/know_relations.h"
#include "bidding/knowledge.h"

// For viewpoint 0, seats 0 and 2 get 120 plus the knowledge step and seats 1 and 3 get 80 plus it.
// The flag is set for the viewpoint itself, or for any seat in calculation mode 3.
void get_active_know_records(int seat, player_know** first, player_know** second, int* certainty,
                             int* flag) {
  get_view_player(seat, first, second);
  int v = get_know_viewpoint();
  seat &= 3;
  *certainty = ((seat == v || seat == partner_of(v)) ? CERT_SURE : CERT_KNOWN) + get_know_step(v);
  *flag = seat == v || get_bid_calc_mode() == 3;
}

// The seat chooses whose partner lengths are noted in the node; the owner chooses the list.
void add_rel_item(player_know* owner, int seat, set_relation* relation) {
  add_rel_item_to(&owner->relations, seat, relation);
}
