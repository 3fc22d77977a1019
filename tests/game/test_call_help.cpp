// The call help with the bidding engine's conventions.
#include <string>

#include "bidding/call_help.h"
#include "tests/game/game_fixture.h"

namespace {

TEST_F(GameTest, CallHelpAsksTheRulesForConventions) {
  // No rule knows these names: such a condition never holds, either way.
  EXPECT_EQ(help_convention_state(SOUTH, "Nosuch"), -1);
  EXPECT_EQ(help_convention_state(SOUTH, "Nosuch.Other"), -1);
  static std::string shown;
  window_hooks.show_text_window = [](int, const char*, const char* text) { shown = text; };
  install.write("MANUAL/ENG/BIDDING.HLZ",
                ".h1 \"x\"\n"
                "$if $convention = Nosuch\nnever\n$fi\n"
                "$if $convention <> Nosuch\nnever\n$fi\n"
                "shown\n");
  reset_auction();
  add_call(1, CLUBS, 0);
  HelpRecord record = {};
  snprintf(record.topic, sizeof record.topic, "h1");
  for (int16_t& s : record.strains) s = NONE;
  show_call_help(EAST, make_call(1, CLUBS), 0, &record);
  EXPECT_EQ(shown, "shown\n");
}

}  // namespace
