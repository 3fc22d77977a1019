// The stored play-start position and the contract it sets.
#include "core/play_start.h"

#include <cstring>

#include "core/auction.h"
#include "core/card_table.h"
#include "core/tricks.h"

namespace {

play_start position;
bool present = false;

}  // namespace

bool has_play_start() { return present; }

void store_play_start(const play_start* p) {
  position = *p;
  present = p->contract != 0;
}

void get_play_start(play_start* out) {
  if (present)
    *out = position;
  else
    memset(out, 0, sizeof *out);
}

// The old record stays in position, but get_play_start now returns zeros.
void clear_play_start() { present = false; }

bool is_undo_allowed_by_play_start() {
  if (!present) return true;
  if (get_trick_number() > position.tricks_played) return true;
  // Up to the starting trick, undo needs a trick position above 0.
  return get_trick_position() > 0;
}

void apply_play_start_contract() {
  for (int seat = 0; seat < 4; seat++) check_hand(seat, false);
  // Overwrites the stored count that the undo check reads; a return of 9 gives 4 tricks.
  position.tricks_played = 13 - mark_undealt_cards();
  if (position.tricks_played < 0) position.tricks_played = 0;
  // The strain is in the low four bits, the level above: 0x43 is level 4, strain 3.
  set_contract_level(position.contract >> 4);
  set_contract_strain(position.contract & 15);
  set_double_state(position.double_state);
  set_declarer(position.declarer);
}
