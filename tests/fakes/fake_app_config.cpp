// Stand-in for the shell's help-menu items, logo and first-run settings.
#include "app/config_keys.h"
#include "tests/fakes/fake_config_hooks.h"
#include "tests/fakes/fake_journal.h"

// Journals the shell's settings calls, which the program reaches through app_config_hooks once
// use_fake_app_config has run. The platform answer is read from this flag at each call, so a test
// can change it after installing the hooks.
bool fake_nt_platform = true;

namespace {

int set_bidhelpitem(int item, const char* document, const char* menu_text) {
  // An item outside 1 to 9 returns 0 and leaves no journal line.
  if (item < 1 || item > 9) return 0;
  fake_note("set_bidhelpitem %d %s %s", item, document, menu_text);
  return 1;
}
int set_product_info(const char* document, const char* menu_text) {
  fake_note("set_product_info %s %s", document, menu_text);
  return 1;
}
void set_logo_name(const char* name) { fake_note("set_logo_name %s", name); }
void set_skip_init_playing_strength(int value) { fake_note("set_skip_init_playing_strength %d", value); }
bool is_nt_platform() { return fake_nt_platform; }

}  // namespace

void use_fake_app_config() {
  // The initializers go by position, so their order must follow the members of the hook record.
  app_config_hooks = {set_bidhelpitem, set_product_info, set_logo_name, set_skip_init_playing_strength,
                      is_nt_platform};
}
