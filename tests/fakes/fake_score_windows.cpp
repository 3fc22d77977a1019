// The score windows' and the shell's services
// that the table view calls, for the tests of the folders below them (weak: tests that link
// the real windows get those).
#include "game/deal_source.h"
#include "table/neighbour_services.h"

__attribute__((weak)) void open_pair_results(owl::TWindow*, MatchBoard*) {}
__attribute__((weak)) bool show_board_of_room(MatchBoard*, int) { return false; }
__attribute__((weak)) owl::TModule* get_language_module() { return nullptr; }
__attribute__((weak)) int get_deal_source(char*, int) { return DSRC_GENERATOR; }
