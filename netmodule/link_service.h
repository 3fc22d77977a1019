// The module's end of the local link: its service, on which the bridge
// program connects and sends commands, and its conversation back to the
// bridge program's service for notifications and status lines.
#pragma once

// Registers "z-net-server" (with the instance suffix) and installs the
// channel to the bridge program.
bool dde_server_start();
void dde_server_stop();
