// The steps of a deal on the network: the game controller and the game
// core call one operation per step (new deal, dealer, start of the auction,
// call, begin of the play, card, undo, claim, next card, score) and it is
// sent in the form of the active network kind. The receiving side hands the
// steps that arrive to the game controller through its hooks. The seat this
// program's user holds at the network table, and the seats' names and kinds
// saved around a network session.
#pragma once
#include "net/net_services.h"

// What the game controller does with the steps that arrive; null entries
// mean there is no controller (nothing is done).
struct NetGameHooks {
  void (*start_bidding)(const char* calls);
  void (*begin_play)();
  void (*undo_card)(int trick);
  void (*next_card)();
  void (*claim)(int tricks);
  void (*close_deal_windows)();
  void (*redraw_play_window)();
  // A guest took or left a seat of the local server.
  void (*seats_changed)();
};
extern NetGameHooks net_game_hooks;

void set_net_own_seat(int seat);

void save_net_player_names();
void clear_saved_net_player_names();
void restore_net_player_names();

// Receiving.
void net_receive_dealer(int seat, int vulnerability);
void net_set_new_deal_pbn(const char* reference, int scoring, const char* title, const char* deal_line);
void net_receive_start_bidding(const char* calls);
void net_receive_begin_play();
void net_receive_undo(int trick);
void net_receive_next_card();
void net_receive_claim(int tricks);
