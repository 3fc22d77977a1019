/*
 * Stands in for the bridge program and the module's window, and gives the tests the far end of a
 * socket. The functions of a fake channel and a window sink append to two global lists, which the
 * search helpers then read. The module works only while net_poll runs, so the waiting helpers call
 * it in their loops, on the same thread as the test. capture_module_output has to come before the
 * action whose output is to be checked.
 */
#include "tests/netmodule/module_capture.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "netmodule/link_commands.h"
#include "netmodule/module_log.h"
#include "netmodule/peer_tcp.h"

std::vector<SentMessage> sent_to_main;
std::vector<std::string> window_lines;

namespace {
bool channel_connected() { return true; }
bool channel_connect() { return true; }
void channel_disconnect() {}
bool channel_send(const std::string& message) {
  SentMessage m;
  const char* payload = nullptr;
  // Parsing sets payload to point into the message text; the assignment below makes the recorded
  // copy independent of it. A message that does not parse counts as not sent.
  if (!parse_link_message(message.c_str(), &m.header, &payload)) return false;
  m.payload = payload;
  sent_to_main.push_back(m);
  return true;
}
const MainChannel capture_channel = {channel_connected, channel_connect, channel_send, channel_disconnect};
void window_sink(const char* text) { window_lines.push_back(text); }
}  // namespace

// Installs the sinks but does not empty the two lists, so counts in a test include whatever was
// recorded earlier in the same process.
void capture_module_output() {
  set_main_channel(&capture_channel);
  set_window_log_sink(window_sink);
}

bool window_has(const std::string& text) {
  for (const std::string& line : window_lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

std::vector<SentMessage> net_lines(uint32_t wp) {
  std::vector<SentMessage> out;
  for (const SentMessage& m : sent_to_main)
    if (m.header.id == DDE_NOTIFY_NET_MSG && m.header.wp == wp) out.push_back(m);
  return out;
}

// The condition is tested before the first net_poll, so one that already holds returns true
// without driving the module.
bool poll_until(const std::function<bool()>& done) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    net_poll(5);
  }
  return true;
}

int connect_loopback(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_port = htons((uint16_t)port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, (sockaddr*)&addr, sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  // Switched only after connect, which thus waits for its result. From here on a full send buffer
  // makes send fail at once, and send_all can let the module read instead of blocking the thread
  // both share.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  return fd;
}

void send_all(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
    if (n <= 0) {
      net_poll(1);  // the module may have to read first
      continue;
    }
    done += (size_t)n;
  }
}

// Lines keep their newline. An unfinished one stays in rest, so pass the same string again to
// continue. More than count lines can be returned, since everything already waiting is taken.
bool read_lines(int fd, size_t count, std::vector<std::string>* lines, std::string* rest) {
  return poll_until([&] {
    pollfd p = {fd, POLLIN, 0};
    while (poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
      char buffer[4096];
      ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      rest->append(buffer, (size_t)n);
      size_t nl;
      while ((nl = rest->find('\n')) != std::string::npos) {
        lines->push_back(rest->substr(0, nl + 1));
        rest->erase(0, nl + 1);
      }
    }
    return lines->size() >= count;
  });
}
