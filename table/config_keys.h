// The table view's configuration keys, and what they call in the windows:
// the colour scheme of the window kit and the card-movement speed of the card
// flight. The program fills the record at start-up, tests with their fakes; a
// null entry reads and writes nothing.
#pragma once
#include "files/config_keys.h"

extern const ConfigKeyTable table_config_keys;

struct TableConfigHooks {
  void (*load_color_file)(const char* name);
  // The name of the current colour scheme (empty when none).
  const char* (*get_color_scheme_name)();
  int (*get_moved_cards_speed)(bool saved);
  void (*set_moved_cards_speed)(int percent, char how);
};
extern TableConfigHooks table_config_hooks;
