// The game tests' fixture with the real card play: the call choice, the
// rules' parts (the opening and overcall tests of the deal check) and the
// bidding knowledge's hand-over stay stand-ins.
#pragma once
#include "game/engine_calls.h"
#include "tests/fakes/fake_rule_calls.h"
#include "tests/game/game_fixture.h"

class RealCardPlayTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    reset_engine_calls();
    use_fake_call_choice();
    use_fake_rule_calls();
    use_fake_knowledge_handover();
  }
};
