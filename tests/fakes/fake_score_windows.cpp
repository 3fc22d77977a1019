// The score windows' services that the table view calls, for the tests of
// the folders below the score windows.
#include "table/neighbour_services.h"

void open_pair_results(owl::TWindow*, MatchBoard*) {}
bool show_board_of_room(MatchBoard*, int) { return false; }
// Until the preferences dialog lands, its start page is only kept here.
__attribute__((weak)) void set_preferences_start_page(int) {}
