// The program's configuration: every folder's key table and the bidding
// engine's convention reader, handed to the configuration files once at start.
#pragma once

void connect_configuration();
