// What the computer seats do while the bidding and card-play engines are
// not linked into the program: the link-time stand-ins of those engines
// hand their choice to these two functions. A seat with 13 or more points
// opens one of its longest suit when nobody has bid yet, every other call
// is a pass; a card is the core's default card of the seat.
#include "core/auction.h"
#include "core/card_table.h"
#include "core/types.h"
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

struct Install {
  Install() {
    fake_choose_call = choose_call;
    fake_choose_card = choose_card;
  }
} install;

}  // namespace
