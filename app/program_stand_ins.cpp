// What the program keeps of the parts that are not linked into it yet: the
// table's card-movement speed setting.
#include "table/config_services.h"

namespace {
int moved_cards_speed = 100, saved_moved_cards_speed = 100;
}  // namespace

// The table's card-movement speed setting, kept for the configuration.
int get_moved_cards_speed(bool saved) { return saved ? saved_moved_cards_speed : moved_cards_speed; }
void set_moved_cards_speed(int percent, char how) {
  moved_cards_speed = percent < 0 ? 0 : percent > 100 ? 100 : percent;
  if (how == 'C') saved_moved_cards_speed = moved_cards_speed;
}
