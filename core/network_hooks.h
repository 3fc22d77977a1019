// What the game, the game controller and the table ask of network play:
// whether a network game runs and who sits where (and how the local server
// sees a seat's player), the Table Manager's line of the dummy's cards, the
// start of a networked auction, the board reports and the steps of a deal
// the controller announces to the other programs. The program fills the record at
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
  // The steps of a deal on the network (nothing outside a network game).
  bool (*network_client_connected)();
  void (*next_network_deal)();
  // Sends the current deal and replays its auction and cards so far.
  void (*send_current_deal)();
  void (*begin_network_play)();
  // The auction is over: an online partnership waits for the first trick.
  void (*end_network_auction)();
  void (*next_network_card)();
  // The steps after which an online partnership polls again.
  void (*network_trick_closed)();
  void (*network_card_taken_back)();
  void (*network_deal_over)();
  void (*send_network_call)(int seat, int call);
  void (*send_network_card)(int seat, int card);
  void (*undo_network_card)(int seat);
  // What the game waits for from the network: a remote seat's call or card;
  // the box closes when it arrives.
  void (*wait_network_call)(int seat);
  void (*wait_network_card)(int seat);
  void (*close_network_wait)();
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
inline bool network_client_connected() {
  return network_hooks.network_client_connected && network_hooks.network_client_connected();
}
inline void run_network_step(void (*entry)()) {
  if (entry) entry();
}
inline void next_network_deal() { run_network_step(network_hooks.next_network_deal); }
inline void send_current_deal() { run_network_step(network_hooks.send_current_deal); }
inline void begin_network_play() { run_network_step(network_hooks.begin_network_play); }
inline void end_network_auction() { run_network_step(network_hooks.end_network_auction); }
inline void next_network_card() { run_network_step(network_hooks.next_network_card); }
inline void network_trick_closed() { run_network_step(network_hooks.network_trick_closed); }
inline void network_card_taken_back() { run_network_step(network_hooks.network_card_taken_back); }
inline void network_deal_over() { run_network_step(network_hooks.network_deal_over); }
inline void close_network_wait() { run_network_step(network_hooks.close_network_wait); }
inline void send_network_call(int seat, int call) {
  if (network_hooks.send_network_call) network_hooks.send_network_call(seat, call);
}
inline void send_network_card(int seat, int card) {
  if (network_hooks.send_network_card) network_hooks.send_network_card(seat, card);
}
inline void undo_network_card(int seat) {
  if (network_hooks.undo_network_card) network_hooks.undo_network_card(seat);
}
inline void wait_network_call(int seat) {
  if (network_hooks.wait_network_call) network_hooks.wait_network_call(seat);
}
inline void wait_network_card(int seat) {
  if (network_hooks.wait_network_card) network_hooks.wait_network_card(seat);
}
}  // namespace net_play
