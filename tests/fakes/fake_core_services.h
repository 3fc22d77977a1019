// Controls of the game-core fake used by the bidding tests.
#pragma once
#include <cstdint>

extern bool fake_check_call_result;
extern int fake_explanation_count;
extern int16_t fake_explanation_values[8];
extern char fake_explanation_text[256];
extern int fake_log_deal_count;
extern bool fake_game_logging;
