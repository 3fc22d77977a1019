// What the configuration files call in the network module.
#pragma once

void set_used_tcp_port(int port);
// The port, and through is_default whether it is the default 1100.
int get_used_tcp_port(bool* is_default);
