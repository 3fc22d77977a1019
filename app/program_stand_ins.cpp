// What the program uses of the parts that are not linked into it yet.
// The computer seats: the link-time stand-ins of the bidding and card-play
// engines hand their choice to the two functions below. A seat with 13 or more points
// opens one of its longest suit when nobody has bid yet, every other call
// is a pass; a card is the core's default card of the seat.
#include "core/auction.h"
#include "core/card_table.h"
#include "core/types.h"
#include "table/config_services.h"
#include "tests/fakes/fake_journal.h"

namespace {

int high_card_points(int seat) {
  int points = 0;
  for (int card = 0; card < 52; card++)
    if (get_card_owner(card) == seat && card_rank(card) >= 9) points += card_rank(card) - 8;
  return points;
}

bool nobody_has_bid() {
  for (int i = 0; i <= get_last_call_index(); i++)
    if ((get_call(i) & 15) < 5) return false;
  return true;
}

void choose_call(int seat) {
  fake_journal.clear();  // the stand-in's notes are not kept in the program
  if (nobody_has_bid() && high_card_points(seat) >= 13 && add_call(1, get_longest_suit(seat), 0)) return;
  add_call(0, CALL_PASS, 0);
}

void choose_card(int seat) {
  fake_journal.clear();
  play_card(pick_default_card(seat), true);
}

int moved_cards_speed = 100, saved_moved_cards_speed = 100;

struct Install {
  Install() {
    fake_choose_call = choose_call;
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
