// Stand-in for network play: no network unless the test says so.
#include "core/network_hooks.h"
#include "net/local_server.h"
#include "net/net_services.h"
#include "tests/fakes/fake_journal.h"

// Plays the network side for the game: queries answer as if no network were there, and most
// notifications leave a journal line. One flag, fake_net_game, turns the local network on for the
// functions that read it. The game reaches these functions by name or, after use_fake_network,
// through network_hooks.
bool bc_has_dummy_cards() { return false; }
const char* bc_get_dummy_cards() { return ""; }
void bc_free_dummy_cards() {}
void bc_set_dummy_hand(const char*) {}
void bc_set_dummy_player_type(int kind) { fake_note("bc_set_dummy_player_type %d", kind); }
// Stays 255 even while fake_net_game is set, so no seat is reported as the network player's own.
int get_net_own_seat() { return 255; }
int get_net_player_type(int) { return 255; }
bool is_bc_active() { return false; }
// This, is_net_game and is_net_client_connected read the same flag and so change together, while
// is_online_active and is_bc_active stay false.
bool is_local_net_active() { return fake_net_game; }
bool is_net_game() { return fake_net_game; }
bool is_online_active() { return false; }
// The brackets make an empty call string visible in the journal, as "net_start_bidding <>".
void net_start_bidding(const char* calls) { fake_note("net_start_bidding <%s>", calls); }
void score_to_clients(int mode, const char* text) { fake_note("score_to_clients %d %s", mode, text); }
bool is_net_client_connected() { return fake_net_game; }
void net_next_deal() { fake_note("net_next_deal"); }
void net_send_new_deal() { fake_note("net_send_new_deal"); }
void net_set_dealer(int seat, int vulnerability) { fake_note("net_set_dealer %d %d", seat, vulnerability); }
void net_send_bid(int seat, int call) { fake_note("net_send_bid %d %d", seat, call); }
void net_begin_play() { fake_note("net_begin_play"); }
// Leaves no journal line, so a test cannot see from the journal that it was called; the same holds
// for the other empty bodies here.
void net_end_bidding() {}
void net_send_card(int seat, int card) { fake_note("net_send_card %d %d", seat, card); }
void net_undo_card(int seat) { fake_note("net_undo_card %d", seat); }
void net_next_card() { fake_note("net_next_card"); }
void net_set_claim() { fake_note("net_set_claim"); }
void net_trick_closed() {}
void net_card_taken_back() {}
void net_deal_over() {}
// The journal text is shorter than the function's name, so a test must look for "wait_for_call 2".
void show_net_wait_for_call(int seat) { fake_note("wait_for_call %d", seat); }
void show_net_wait_for_card(int seat) { fake_note("wait_for_card %d", seat); }
void show_net_wait_for_deal() { fake_note("wait_for_deal"); }
void close_net_wait_dialog() {}
__attribute__((weak)) int server_get_player_status(int) { return 0; }

void use_fake_network() {
  // Filled by position: many members share a signature, so two swapped entries could still compile
  // and send a call to the wrong function. The order must follow the record's declaration.
  network_hooks = {is_net_game,         is_online_active,         is_local_net_active, is_bc_active,
                   get_net_own_seat,    get_net_player_type,      server_get_player_status,
                   bc_has_dummy_cards,  bc_get_dummy_cards,       bc_free_dummy_cards, bc_set_dummy_hand,
                   bc_set_dummy_player_type, net_start_bidding, score_to_clients,
                   is_net_client_connected, net_next_deal, net_send_new_deal, net_begin_play, net_end_bidding,
                   net_next_card, net_trick_closed, net_card_taken_back, net_deal_over, net_send_bid, net_send_card,
                   net_undo_card, show_net_wait_for_call, show_net_wait_for_card, close_net_wait_dialog};
}
