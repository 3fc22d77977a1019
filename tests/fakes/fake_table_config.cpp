// Stand-in for the table view's colour scheme and card-movement speed.
#include <string>

#include "table/config_keys.h"
#include "tests/fakes/fake_config_hooks.h"

namespace {

std::string scheme;
int speed = 50, saved_speed = 50;

void load_color_file(const char* name) { scheme = name; }
// The pointer reaches into scheme itself, so it holds only until the next load or reset.
const char* get_color_scheme_name() { return scheme.c_str(); }
int get_moved_cards_speed(bool saved) { return saved ? saved_speed : speed; }
// Limits the speed to 0 to 100, so 130 becomes 100. Only 'C' also stores the limited value as the
// saved speed.
void set_moved_cards_speed(int percent, char how) {
  speed = percent < 0 ? 0 : percent > 100 ? 100 : percent;
  if (how == 'C') saved_speed = speed;
}

}  // namespace

void use_fake_table_config() {
  scheme.clear();
  speed = saved_speed = 50;
  table_config_hooks = {load_color_file, get_color_scheme_name, get_moved_cards_speed, set_moved_cards_speed};
}
