// The shell's keys: help-menu items, product information, the logo and the
// first-run playing strength.
#include "app/config_keys.h"

#include "files/config_record.h"

// Static storage leaves each hook null until the record is filled, so the readers below test a
// hook before they call it.
AppConfigHooks app_config_hooks;

namespace {

// screen.bidhelpitem.<n>; an item "w9?<n>" applies on the 95 family only,
// "wx?<n>" on the NT family only.
int read_bidhelpitem(const ConfigLine& l, char) {
  const char* item = l.key[2];
  if ((item[0] == 'w' || item[0] == 'W') && (item[1] == '9' || item[1] == 'x' || item[1] == 'X')) {
    // The third character may be anything but must be there, otherwise item + 3 would run past the
    // terminator.
    if (!item[2]) return 0;
    bool for_nt = item[1] != '9';
    const bool nt = app_config_hooks.is_nt_platform && app_config_hooks.is_nt_platform();
    // An item for the other family is accepted without effect. Off the NT family "wx?12" stops
    // here; on it, "12" is read as the item number. With no platform hook the 95 family is
    // assumed.
    if (for_nt != nt) return 1;
    item += 3;
  }
  if (!app_config_hooks.set_bidhelpitem) return 1;
  return app_config_hooks.set_bidhelpitem(config_number(item), l.value1, l.value2) ? 1 : 0;
}

int read_product_info(const ConfigLine& l, char) {
  if (!app_config_hooks.set_product_info) return 1;
  return app_config_hooks.set_product_info(l.value1, l.value2) ? 1 : 0;
}

// The value is stored in the configuration record even when no hook is set; the hook then gets it
// read back from there.
int read_skip_strength(const ConfigLine& l, char) {
  edit_config().skip_init_playing_strength = config_number(l.value1);
  if (app_config_hooks.set_skip_init_playing_strength)
    app_config_hooks.set_skip_init_playing_strength(get_config().skip_init_playing_strength);
  return 1;
}

int read_logo(const ConfigLine& l, char) {
  if (app_config_hooks.set_logo_name) app_config_hooks.set_logo_name(l.value1);
  return 1;
}

const ConfigKey kRows[] = {
    {"screen", "bidhelpitem", read_bidhelpitem, nullptr},
    {"screen", "product_info", read_product_info, nullptr},
    {"screen", "skip_init_playing_strength", read_skip_strength, nullptr},
    {"directory", "logo", read_logo, nullptr},
    {"directory", "logo2", accept_config_line, nullptr},
};

}  // namespace

const ConfigKeyTable app_config_keys = make_config_key_table(kRows);
