// The client of the own line protocol: connecting to a local bridge server,
// joining a seat, leaving, and the dispatcher of received lines.
#pragma once

enum ClientState { CLIENT_NONE = 0, CLIENT_CONNECTING = 1, CLIENT_CONNECTED = 2, CLIENT_JOINING = 3, CLIENT_SEATED = 4 };

// The connect window opens and closes a client session (network kind 1).
void client_open();
void client_close();
// transport 0 TCP/IP (host name or address), 1 modem (telephone number).
void client_connect(int transport, const char* host);
void client_connected();
void client_disconnected();
void client_join_game(int seat, const char* name);
void client_leave_game();
void client_disconnect();
// Asks the server for its conventions; only an asked-for answer is applied.
void client_request_config();
int get_client_state();
int get_joined_seat();
// True when the line was understood.
bool client_handle_line(const char* line);
// Back to the start state (tests).
void reset_net_client();
// Lines from the network module go to this client and to the local server.
void install_line_protocol();
