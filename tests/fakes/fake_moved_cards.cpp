// The card-flight speed setting alone (the configuration keeps it in the program).
#include "table/config_services.h"

namespace {
int speed = 50;
}

int get_moved_cards_speed(bool) { return speed; }
void set_moved_cards_speed(int percent, char) { speed = percent < 0 ? 0 : percent > 100 ? 100 : percent; }
