// The network module's configuration keys, and what they call in the link
// to the module: the TCP port. The program fills the record at start-up,
// tests with their fakes; a null entry takes nothing and writes nothing.
#pragma once
#include "files/config_keys.h"

extern const ConfigKeyTable net_config_keys;

struct NetConfigHooks {
  void (*set_used_tcp_port)(int port);
  // The port, and through is_default whether it is the default 1100.
  int (*get_used_tcp_port)(bool* is_default);
};
extern NetConfigHooks net_config_hooks;
