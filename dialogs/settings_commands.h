// The main menu's settings commands, opening their dialogs over the main
// window.
#pragma once
#include "winkit/command_ids.h"

namespace owl {
class TApplication;
class TWindow;
}

void connect_settings_commands(owl::TApplication& app);
// What follows the one-player dialog when it changed the game mode to one
// other than a tournament (the players dialog, installed by the shell).
void set_game_mode_follow_up(void (*follow_up)(owl::TWindow* parent));
