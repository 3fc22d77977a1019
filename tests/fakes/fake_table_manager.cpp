// Stand-in for the Table Manager client: no Table Manager link.
#include "net/net_services.h"

__attribute__((weak)) bool bc_has_dummy_cards() { return false; }
__attribute__((weak)) const char* bc_get_dummy_cards() { return ""; }
__attribute__((weak)) void bc_free_dummy_cards() {}
__attribute__((weak)) void bc_set_dummy_hand(const char*) {}
__attribute__((weak)) void bc_set_dummy_player_type(int) {}
