// Fake of the game log's switches that the rule language asks.

#include "tests/fakes/fake_core_services.h"
#include "core/auction.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "files/game_log.h"

bool fake_game_logging = false;
bool fake_deal_logged = false;

bool is_game_logging_on() { return fake_game_logging; }

bool logging_on() {
  bool was = fake_deal_logged;
  fake_deal_logged = true;
  return was;
}

bool logging_off() { return false; }

