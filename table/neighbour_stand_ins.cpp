// Stand-ins of the score windows' services until they land.
#include "table/neighbour_services.h"

void open_pair_results(owl::TWindow*, MatchBoard*) {}
bool show_board_of_room(MatchBoard*, int) { return false; }
