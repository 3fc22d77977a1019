// The game log's settings lines (files/game_log.h takes them through its
// settings lines source).
#pragma once
#include <string>

// The settings lines whose change flags are set, the flags cleared.
void write_settings_lines(std::string* out, bool pbn);
// Sets every change flag of the settings lines (a new game log).
void ask_for_all_settings_lines();
