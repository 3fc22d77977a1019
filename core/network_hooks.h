// What the game and the table ask of network play: whether a network game
// runs and who sits where (and how the local server sees a seat's player), the Table Manager's line of the dummy's cards, the start of a
// networked auction and the board reports. The program fills the record at
// start-up with the network windows' functions, tests with their fakes; a
// null entry answers as without a network (false, 255 none, nothing done).
#pragma once

struct NetworkHooks {
  bool (*in_network_game)();
  bool (*online_session_open)();
  bool (*local_network_open)();
  bool (*table_manager_open)();
  int (*own_network_seat)();             // 255 none
  int (*network_player_kind)(int seat);  // as last reported by the server; 255 above 3
  // The local server's view of a seat's connection (0 none).
  int (*server_player_status)(int seat);
  // The Table Manager's stored "Dummy's cards" line (present until the lead).
  bool (*has_sent_dummy_cards)();
  const char* (*sent_dummy_cards)();
  void (*forget_sent_dummy_cards)();
  // Takes the dummy's cards from the line into the dummy's hand and shows it.
  void (*take_sent_dummy_hand)(const char* line);
  // Saves the dummy and its kind, then gives the dummy that kind.
  void (*give_dummy_kind)(int kind);
  // Hands the calls to the network at the start of a networked auction.
  void (*send_auction_start)(const char* calls);
  // Sends a board report (mode 2 team, 3 or 4 pair) to the other players or
  // the web server.
  void (*send_board_report)(int mode, const char* text);
};
extern NetworkHooks network_hooks;

// The record's entries as the game and the table call them.
namespace net_play {
inline bool in_network_game() { return network_hooks.in_network_game && network_hooks.in_network_game(); }
inline bool online_session_open() { return network_hooks.online_session_open && network_hooks.online_session_open(); }
inline bool local_network_open() { return network_hooks.local_network_open && network_hooks.local_network_open(); }
inline bool table_manager_open() { return network_hooks.table_manager_open && network_hooks.table_manager_open(); }
inline int own_network_seat() { return network_hooks.own_network_seat ? network_hooks.own_network_seat() : 255; }
inline int network_player_kind(int seat) {
  return network_hooks.network_player_kind ? network_hooks.network_player_kind(seat) : 255;
}
inline int server_player_status(int seat) {
  return network_hooks.server_player_status ? network_hooks.server_player_status(seat) : 0;
}
inline bool has_sent_dummy_cards() { return network_hooks.has_sent_dummy_cards && network_hooks.has_sent_dummy_cards(); }
inline const char* sent_dummy_cards() {
  return network_hooks.sent_dummy_cards ? network_hooks.sent_dummy_cards() : "";
}
inline void forget_sent_dummy_cards() {
  if (network_hooks.forget_sent_dummy_cards) network_hooks.forget_sent_dummy_cards();
}
inline void take_sent_dummy_hand(const char* line) {
  if (network_hooks.take_sent_dummy_hand) network_hooks.take_sent_dummy_hand(line);
}
inline void give_dummy_kind(int kind) {
  if (network_hooks.give_dummy_kind) network_hooks.give_dummy_kind(kind);
}
inline void send_auction_start(const char* calls) {
  if (network_hooks.send_auction_start) network_hooks.send_auction_start(calls);
}
inline void send_board_report(int mode, const char* text) {
  if (network_hooks.send_board_report) network_hooks.send_board_report(mode, text);
}
}  // namespace net_play
