// The score windows' and the preferences dialog's services that the table
// view calls, for the tests of the folders below them (weak: tests that link
// the real windows get those).
#include "table/neighbour_services.h"

__attribute__((weak)) void open_pair_results(owl::TWindow*, MatchBoard*) {}
__attribute__((weak)) bool show_board_of_room(MatchBoard*, int) { return false; }
__attribute__((weak)) void set_preferences_start_page(int) {}
