// What the configuration files call in the table view: colour scheme and the
// card-movement speed.
#pragma once

void load_color_file(const char* name);
// The name of the current colour scheme (empty when none).
const char* get_color_scheme_name();
int get_moved_cards_speed(bool saved);
void set_moved_cards_speed(int percent, char how);
