// Stand-in for network play: no network unless the test says so.
#include "net/net_services.h"
#include "tests/fakes/fake_journal.h"

bool bc_has_dummy_cards() { return false; }
const char* bc_get_dummy_cards() { return ""; }
void bc_free_dummy_cards() {}
void bc_set_dummy_hand(const char*) {}
void bc_set_dummy_player_type(int kind) { fake_note("bc_set_dummy_player_type %d", kind); }
int get_net_own_seat() { return 255; }
int get_net_player_type(int) { return 255; }
bool is_bc_active() { return false; }
bool is_local_net_active() { return fake_net_game; }
bool is_net_game() { return fake_net_game; }
bool is_online_active() { return false; }
void net_start_bidding(const char* calls) { fake_note("net_start_bidding <%s>", calls); }
void score_to_clients(int mode, const char* text) { fake_note("score_to_clients %d %s", mode, text); }
