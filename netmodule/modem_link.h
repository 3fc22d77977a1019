// The modem link: a serial port driven with AT commands. One side waits for
// a call (answers RING), the other dials; after CONNECT the port carries
// the protocol lines (slot 0 this program, slot 1 the other end).
#pragma once

// The serial device of line device n: $ZTMODEM when set, else /dev/ttyS<n>.
bool init_line(int device);
void free_line();
bool make_call(const char* number);
void abort_call();
void free_call();

// Command 101 with wp 1: opens the port and dials.
bool modem_connect(const char* number, int device);
// Command 103 with wp 1: opens the port and waits for calls.
bool modem_start_server(int device);
void modem_stop_server();
bool is_modem_server();
bool is_modem_connected();
void modem_send(const char* line);
int modem_get_state();
void modem_comm_error();
// Everything closed (the bridge program ended its conversation, shut-down).
void modem_shutdown();

// The port for the poll loop: its descriptor (-1 none), the events wanted
// and the handling of what came.
int modem_poll_fd();
short modem_poll_events();
void modem_handle_events(short revents);
