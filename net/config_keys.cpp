// The network module's key: the TCP port.
#include "net/config_keys.h"

#include "core/fileutil.h"
#include "net/config_services.h"

namespace {

int read_tcp_port(const ConfigLine& l, char) { return set_used_tcp_port(config_number(l.value1)), 1; }
void write_tcp_port(const char*, const ConfigWrite& to) {
  bool default_port = true;
  int port = get_used_tcp_port(&default_port);
  if (!default_port) append_format(to.out, "directory.tcp_port = %d\n", port);
}

const ConfigKey kRows[] = {
    {"directory", "tcp_port", read_tcp_port, write_tcp_port},
};

}  // namespace

const ConfigKeyTable net_config_keys = make_config_key_table(kRows);
