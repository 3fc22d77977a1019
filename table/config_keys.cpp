// The table view's keys: the colour scheme and the moving cards.
#include "table/config_keys.h"

#include "core/fileutil.h"
#include "files/config_record.h"

TableConfigHooks table_config_hooks;

namespace {

int read_colorfile(const ConfigLine& l, char) {
  if (table_config_hooks.load_color_file) table_config_hooks.load_color_file(l.value1);
  return 1;
}
// Writes no line when the hook is null or the scheme has no name.
void write_colorfile(const char*, const ConfigWrite& to) {
  const char* scheme = table_config_hooks.get_color_scheme_name ? table_config_hooks.get_color_scheme_name() : nullptr;
  if (scheme && scheme[0]) append_format(to.out, "colorfile = %s\n", scheme);
}

// preference.moved_cards = <on>[.<speed in percent>]
int read_moved_cards(const ConfigLine& l, char) {
  // The flag is set even without a speed; a line with no second value leaves the speed as it is.
  // 'C' also makes the speed the saved one that write_moved_cards compares with.
  set_pref_flag(0, PF_MOVED_CARDS, is_config_switch_on(l.value1));
  if (l.value2[0] && table_config_hooks.set_moved_cards_speed)
    table_config_hooks.set_moved_cards_speed(config_number(l.value2), 'C');
  return 1;
}
// Writes only a difference: the flag from its default, or the speed in force from the saved speed.
// Cards moving at 80 after a saved 60 give "preference.moved_cards = 1.80"; with the default flag
// and speed 60 nothing is written.
void write_moved_cards(const char*, const ConfigWrite& to) {
  if (!table_config_hooks.get_moved_cards_speed) return;
  const int speed = table_config_hooks.get_moved_cards_speed(false);
  bool moved = is_pref_flag(0, PF_MOVED_CARDS);
  if (moved != is_default_pref_flag(0, PF_MOVED_CARDS) || speed != table_config_hooks.get_moved_cards_speed(true))
    append_format(to.out, "preference.moved_cards = %d.%d\n", moved ? 1 : 0, speed);
}

const ConfigKey kRows[] = {
    {"colorfile", nullptr, read_colorfile, write_colorfile},
    {"preference", "moved_cards", read_moved_cards, write_moved_cards},
};

}  // namespace

const ConfigKeyTable table_config_keys = make_config_key_table(kRows);
