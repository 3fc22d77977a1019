// Stand-in for the network module's port setting.
#include "net/config_keys.h"
#include "tests/fakes/fake_config_hooks.h"

namespace {

int port = 1100;

void set_used_tcp_port(int value) { port = value; }
int get_used_tcp_port(bool* is_default) {
  if (is_default) *is_default = port == 1100;
  return port;
}

}  // namespace

void use_fake_net_config() {
  port = 1100;
  net_config_hooks = {set_used_tcp_port, get_used_tcp_port};
}
