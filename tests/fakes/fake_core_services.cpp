// Fake of the game-log switches and the command line declared in
// bidding/core_services.h.
#include "bidding/core_services.h"

#include "tests/fakes/fake_core_services.h"

bool fake_game_logging = false;
bool fake_deal_logged = false;

bool is_game_logging_on() { return fake_game_logging; }

bool logging_on() {
  bool was = fake_deal_logged;
  fake_deal_logged = true;
  return was;
}

bool logging_off() { return false; }

