// What the configuration files call in the table view: colour scheme and the
// card-movement speed.
#pragma once

void load_color_file(const char* name);
// Loads the colour scheme of that name (as load_color_file) for the
// configuration key and the preferences; always answers 1.
int set_color_scheme(const char* name);
// The name of the current colour scheme (empty when none).
const char* get_color_scheme_name();
int get_moved_cards_speed(bool saved);
void set_moved_cards_speed(int percent, char how);
