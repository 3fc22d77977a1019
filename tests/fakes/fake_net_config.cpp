// Stand-in for the network module's port setting.
#include "net/config_services.h"

namespace {
int port = 1100;
}  // namespace

__attribute__((weak)) void set_used_tcp_port(int value) { port = value; }
__attribute__((weak)) int get_used_tcp_port(bool* is_default) {
  if (is_default) *is_default = port == 1100;
  return port;
}
