// The main menu's settings commands, opening their dialogs over the main
// window.
#pragma once

namespace owl {
class TApplication;
class TWindow;
}

enum : int {
  CM_LANGUAGE = 1207, CM_PREFERENCES = 1211, CM_SIGNAL_CONV = 1213, CM_STRENGTH = 1215, CM_LEAD_CONV = 1217,
  CM_MONITOR_CFG = 1551, CM_RULE_SELECTION = 1555, CM_CHECK_OPTIONS = 1651, CM_GAME_MODE = 1653
};

void connect_settings_commands(owl::TApplication& app);
// What follows the one-player dialog when it changed the game mode to one
// other than a tournament (the players dialog, installed by the shell).
void set_game_mode_follow_up(void (*follow_up)(owl::TWindow* parent));
