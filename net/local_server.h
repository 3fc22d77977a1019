// The local bridge server: this program's user holds one seat, remote
// programs join the others as clients through the network module's slots.
// Requests are answered here; game lines are relayed to every other
// program (this one included, slot 0), after a check that the sending
// slot holds the seat the line speaks for.
#pragma once
#include <initializer_list>

enum ServerSeatState { SEAT_NOT_CONNECTED = 0, SEAT_CONNECTED = 1, SEAT_LOCAL = 2 };
// Addresses of send_client_command.
const int NET_TO_ALL = 255, NET_TO_CLIENTS = 32;
inline int net_to_all_but(int slot) { return 0x10 + slot; }

void server_init_seats();
void server_clear_seats();
// transport 0 TCP/IP, 1 modem.
void start_server(int transport, int own_seat);
void stop_server();
bool is_server_running();
bool server_add_client(int seat, const char* name, int slot);
void server_handle_line(const char* line, int slot);
bool send_client_command(int address, const char* command, std::initializer_list<const char*> args = {});

int server_get_player_status(int seat);  // 0 local, 1 not connected, 2 connected
int server_get_local_seat();             // 255 none
const char* server_get_seat_name(int seat);
const char* server_get_seat_status_text(int seat);
int server_get_seat_state(int seat);
// The slot that holds the seat; 255 none (0 for the local seat).
int server_get_seat_slot(int seat);
bool server_has_remote_player();
