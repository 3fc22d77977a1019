// Network play as the game and the windows call it. The game reaches these
// through its record (core/network_hooks.h); network_play_hooks answers the
// record filled with them, for the program's wiring and the network tests.
#pragma once
#include "core/network_hooks.h"

NetworkHooks network_play_hooks();

// Table Manager: the stored "Dummy's cards" line (present until the lead).
bool bc_has_dummy_cards();
const char* bc_get_dummy_cards();
void bc_free_dummy_cards();
// Takes the dummy's cards from the line into the dummy's hand and shows it.
void bc_set_dummy_hand(const char* line);
// Saves the dummy and its kind, then gives the dummy that kind.
void bc_set_dummy_player_type(int kind);
int get_net_own_seat();           // 255 none
int get_net_player_type(int seat);  // as last reported by the server; 255 above 3
bool is_bc_active();
bool is_local_net_active();
bool is_net_game();
bool is_online_active();
// Hands the calls to the network layer at the start of a networked auction.
void net_start_bidding(const char* calls);
// Sends a board report (mode 2 team, 3 or 4 pair) to the other players or the
// web server.
void score_to_clients(int mode, const char* text);

// The steps of a deal on the network (nothing outside a network game).
bool is_net_client_connected();
void net_next_deal();
// Sends the current deal and replays its auction and cards so far.
void net_send_new_deal();
void net_set_dealer(int seat, int vulnerability);
void net_send_bid(int seat, int call);
void net_begin_play();
// The auction is over: an online partnership waits for the first trick.
void net_end_bidding();
void net_send_card(int seat, int card);
void net_undo_card(int seat);
void net_next_card();
void net_set_claim();
// The steps after which an online partnership polls again: a trick closed
// (the next trick's start), a card taken back (the card or trick now due),
// the deal over (the partner's next deal, on the side that does not deal).
void net_trick_closed();
void net_card_taken_back();
void net_deal_over();
// What the game waits for from the network: a remote seat's call or card,
// the next deal; closed when it arrives.
void show_net_wait_for_call(int seat);
void show_net_wait_for_card(int seat);
void show_net_wait_for_deal();
void close_net_wait_dialog();
