// The bridge program's link to its network module z-net: finds or starts
// the module, keeps one conversation to it, sends it numbered commands and
// hands its notifications on. The module connects back to the program's
// own service to deliver them.
#pragma once
#include <cstdint>
#include <string>

// Sends a command (the link is set up first when it is not up). False when
// the message could not be sent.
bool netdde_send(uint32_t id, uint32_t wp, uint32_t lp1, uint32_t lp2, uint32_t len, const char* payload);
// Sets the link up now (finding or starting the module); the first command
// does it otherwise.
bool start_net_link();
// True when the module's service answers (it is then used, not started).
bool probe_net_module();
// Asks the module to exit (2000 ms at most) and ends the link.
void free_dde_connection();
bool is_net_module_connected();
// The modem's line device handed to the module (always the first).
int get_modem_device();
// The instance number that ends both service names ("%02d" of the game log
// number).
const char* get_net_instance_suffix();

// A message from the module (what the program's service receives).
void netdde_receive(const std::string& message);

// Where received lines go: the local server (slot the line came from), the
// own line-protocol client and the Table Manager client. The network
// windows set them as they come.
typedef void (*NetLineHandler)(const char* line, int slot);
void set_server_line_handler(NetLineHandler handler);
void set_client_line_handler(NetLineHandler handler);
void set_bc_line_handler(NetLineHandler handler);

// The module ended while the link was up (closed by the user or crashed):
// the link is down, the windows got WM_NET_DISCONNECTED, and the next
// command starts the module again. The shell offers that restart here.
typedef void (*NetModuleLostHandler)();
void set_net_module_lost_handler(NetModuleLostHandler handler);

// The TCP port the module serves and connects on (the configuration's
// directory.tcp_port), and through is_default whether it is the default 1100.
void set_used_tcp_port(int port);
int get_used_tcp_port(bool* is_default);

// The process id of the module this program started; 0 none.
long get_net_module_process();
// The module's program file; the default is "z-net" beside this program.
void set_net_module_program(const std::string& path);
