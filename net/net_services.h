// What the game core calls of network play and the web client.
#pragma once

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
