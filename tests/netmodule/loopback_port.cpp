/*
 * Binds a socket to loopback port 0, so the kernel picks an unused one, and closes it again; the
 * number isn't reserved after that.
 */
#include "tests/netmodule/loopback_port.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

int free_tcp_port() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, (sockaddr*)&addr, sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, (sockaddr*)&addr, &len);
  close(fd);
  return ntohs(addr.sin_port);
}
