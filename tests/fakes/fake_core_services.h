// Controls of the game-log switch fake used by the bidding tests.
#pragma once

extern bool fake_game_logging;
extern bool fake_deal_logged;
