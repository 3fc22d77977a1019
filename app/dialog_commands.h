// The menu and control-line commands that open the deal, game and settings
// dialogs (dialogs/), and what the game does with their answers.
#pragma once

namespace owl {
class TApplication;
class TWindow;
}  // namespace owl
class GameController;

// The application's commands: save deals, old logs, configuration save and
// load, result entry.
void add_dialog_commands(owl::TApplication& app);
// The game controller's commands on its window: claim, dealer, rearrange,
// repeat, playing a deal file chosen in the deal-file chooser.
void add_game_dialog_commands(owl::TWindow& client, GameController& controller);
