// Peer links over TCP/IP: the server that up to three remote programs join
// (slot 0 is the bridge program itself), the client of such a server, the
// cutting of received bytes into lines, and the routing of the bridge
// program's lines to peers over TCP/IP or the modem.
#pragma once
#include <poll.h>

#include <vector>

const int SLOT_COUNT = 4;
// A line holds at most this many characters before its newline.
const int LINE_MAX = 1024;

bool tcp_server_start();
void tcp_server_stop();
bool is_server_running();
int get_max_slot();  // -1 while the server is stopped
// "<local>" for slot 0, the client's dotted address, or "" when free.
const char* get_slot_name(int slot);

void tcp_client_connect(const char* host);
void tcp_client_disconnect();
bool is_client_connected();

void net_socket_send_to_server(const char* line);
void send_to_client_slot(int slot, const char* line);
// Received bytes of the client side, and of a server slot.
void client_receive_bytes(const char* data, int count);
void server_receive_bytes(int slot, const char* data, int count);

// Commands 105, 106 and 107 of the bridge program.
void net_send_line(const char* line);
void resend_to_others(int slot, const char* line);
void send_direct(int address, const char* line);
void send_to_slot(int slot, const char* line);

// 16 while the server runs, else 17 while the client is connected, else 0.
int sock_get_state();

// A remote peer that is not accepted at a seat ("player_accepted" sent to
// its slot) within this time is disconnected (default 30 s).
void set_seat_time_limit(int ms);

// The sockets and serial port to wait on, with the events wanted; owners
// name them for net_poll (-2 listener, -1 client, -3 modem, else the slot).
void get_net_poll_fds(std::vector<pollfd>* fds, std::vector<int>* owners);
// Milliseconds until the next peer's time to take a seat runs out; -1 none.
int net_poll_timeout_ms();
// Waits up to timeout_ms (-1: until an event) for socket and serial events,
// or a seat time running out, and handles them.
void net_poll(int timeout_ms);
