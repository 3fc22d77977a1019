// The network module's key: the TCP port.
#include "net/config_keys.h"

#include "core/fileutil.h"
#include "net/web_request.h"

// As a global it starts zeroed, so both hooks are null until the program fills them.
NetConfigHooks net_config_hooks;

namespace {

int read_tcp_port(const ConfigLine& l, char) {
  if (net_config_hooks.set_used_tcp_port) net_config_hooks.set_used_tcp_port(config_number(l.value1));
  // The result is 1 with or without a hook, so a missing hook is not reported to the caller.
  return 1;
}
void write_tcp_port(const char*, const ConfigWrite& to) {
  if (!net_config_hooks.get_used_tcp_port) return;
  // Starts as true, so a hook that leaves the flag alone causes no line to be written.
  bool default_port = true;
  int port = net_config_hooks.get_used_tcp_port(&default_port);
  if (!default_port) append_format(to.out, "directory.tcp_port = %d\n", port);
}

// The exchange server as "host" or "host:port" (written only when set).
int read_web_server(const ConfigLine& l, char) { return set_web_server(l.value1), 1; }
void write_web_server(const char*, const ConfigWrite& to) {
  if (get_web_server_setting()[0]) append_format(to.out, "exchange.webserver = \"%s\"\n", get_web_server_setting());
}

// The first two fields joined by a dot must agree with the name its writer prints, such as
// "directory.tcp_port", or a saved value would not be found under its key again.
const ConfigKey kRows[] = {
    {"directory", "tcp_port", read_tcp_port, write_tcp_port},
    {"exchange", "webserver", read_web_server, write_web_server},
};

}  // namespace

const ConfigKeyTable net_config_keys = make_config_key_table(kRows);
