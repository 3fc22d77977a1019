// Stand-in for the table view's colour scheme and card-movement speed.
#include <string>

#include "table/config_services.h"
#include "tests/fakes/fake_journal.h"

namespace {
std::string scheme;
int speed = 50, saved_speed = 50;
}  // namespace

void load_color_file(const char* name) { scheme = name; }
int set_color_scheme(const char* name) {
  load_color_file(name);
  return 1;
}
const char* get_color_scheme_name() { return scheme.c_str(); }
int get_moved_cards_speed(bool saved) { return saved ? saved_speed : speed; }
void set_moved_cards_speed(int percent, char how) {
  speed = percent < 0 ? 0 : percent > 100 ? 100 : percent;
  if (how == 'C') saved_speed = speed;
}
