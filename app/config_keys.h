// The application shell's configuration keys, and what they call in the
// shell: the help menu's documentation items, the product information, the
// logo and the first-run step. The program fills the record at start-up,
// tests with their fakes; a null entry takes nothing.
#pragma once
#include "files/config_keys.h"

extern const ConfigKeyTable app_config_keys;

struct AppConfigHooks {
  int (*set_bidhelpitem)(int item, const char* document, const char* menu_text);
  int (*set_product_info)(const char* document, const char* menu_text);
  void (*set_logo_name)(const char* name);
  void (*set_skip_init_playing_strength)(int value);
  // Platform family that screen.bidhelpitem lines test: true on the NT family.
  bool (*is_nt_platform)();
};
extern AppConfigHooks app_config_hooks;
