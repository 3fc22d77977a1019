// A TCP port on 127.0.0.1 that nothing listens on (for the network tests).
#pragma once

int free_tcp_port();
