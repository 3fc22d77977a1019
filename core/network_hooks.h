// What the game and the table ask of network play: whether a network game
// runs and who sits where (and how the local server sees a seat's player), the Table Manager's line of the dummy's cards, the start of a
// networked auction and the board reports. The program fills the record at
// start-up with the network windows' functions, tests with their fakes; a
// null entry answers as without a network (false, 255 none, nothing done).
#pragma once

struct NetworkHooks {
  bool (*is_net_game)();
  bool (*is_online_active)();
  bool (*is_local_net_active)();
  bool (*is_bc_active)();
  int (*get_net_own_seat)();             // 255 none
  int (*get_net_player_type)(int seat);  // as last reported by the server; 255 above 3
  // The local server's view of a seat's connection (0 none).
  int (*server_get_player_status)(int seat);
  // The Table Manager's stored "Dummy's cards" line (present until the lead).
  bool (*bc_has_dummy_cards)();
  const char* (*bc_get_dummy_cards)();
  void (*bc_free_dummy_cards)();
  // Takes the dummy's cards from the line into the dummy's hand and shows it.
  void (*bc_set_dummy_hand)(const char* line);
  // Saves the dummy and its kind, then gives the dummy that kind.
  void (*bc_set_dummy_player_type)(int kind);
  // Hands the calls to the network at the start of a networked auction.
  void (*net_start_bidding)(const char* calls);
  // Sends a board report (mode 2 team, 3 or 4 pair) to the other players or
  // the web server.
  void (*score_to_clients)(int mode, const char* text);
};
extern NetworkHooks network_hooks;

// The record's entries as the game and the table call them.
namespace net_play {
inline bool is_net_game() { return network_hooks.is_net_game && network_hooks.is_net_game(); }
inline bool is_online_active() { return network_hooks.is_online_active && network_hooks.is_online_active(); }
inline bool is_local_net_active() { return network_hooks.is_local_net_active && network_hooks.is_local_net_active(); }
inline bool is_bc_active() { return network_hooks.is_bc_active && network_hooks.is_bc_active(); }
inline int get_net_own_seat() { return network_hooks.get_net_own_seat ? network_hooks.get_net_own_seat() : 255; }
inline int get_net_player_type(int seat) {
  return network_hooks.get_net_player_type ? network_hooks.get_net_player_type(seat) : 255;
}
inline int server_get_player_status(int seat) {
  return network_hooks.server_get_player_status ? network_hooks.server_get_player_status(seat) : 0;
}
inline bool bc_has_dummy_cards() { return network_hooks.bc_has_dummy_cards && network_hooks.bc_has_dummy_cards(); }
inline const char* bc_get_dummy_cards() {
  return network_hooks.bc_get_dummy_cards ? network_hooks.bc_get_dummy_cards() : "";
}
inline void bc_free_dummy_cards() {
  if (network_hooks.bc_free_dummy_cards) network_hooks.bc_free_dummy_cards();
}
inline void bc_set_dummy_hand(const char* line) {
  if (network_hooks.bc_set_dummy_hand) network_hooks.bc_set_dummy_hand(line);
}
inline void bc_set_dummy_player_type(int kind) {
  if (network_hooks.bc_set_dummy_player_type) network_hooks.bc_set_dummy_player_type(kind);
}
inline void net_start_bidding(const char* calls) {
  if (network_hooks.net_start_bidding) network_hooks.net_start_bidding(calls);
}
inline void score_to_clients(int mode, const char* text) {
  if (network_hooks.score_to_clients) network_hooks.score_to_clients(mode, text);
}
}  // namespace net_play
