// What the program uses of the parts that are not linked into it yet.
// The computer seats call through the bidding engine; the link-time
// stand-in of the card-play engine hands its choice to the function below:
// a card is the core's default card of the seat.
#include "core/card_table.h"
#include "core/types.h"
#include "table/config_services.h"
#include "tests/fakes/fake_journal.h"

namespace {

void choose_card(int seat) {
  fake_journal.clear();
  play_card(pick_default_card(seat), true);
}

int moved_cards_speed = 100, saved_moved_cards_speed = 100;

struct Install {
  Install() {
    fake_choose_card = choose_card;
  }
} install;

}  // namespace

// The table's card-movement speed setting, kept for the configuration.
int get_moved_cards_speed(bool saved) { return saved ? saved_moved_cards_speed : moved_cards_speed; }
void set_moved_cards_speed(int percent, char how) {
  moved_cards_speed = percent < 0 ? 0 : percent > 100 ? 100 : percent;
  if (how == 'C') saved_moved_cards_speed = moved_cards_speed;
}
