/*
 * Carries protocol lines between the main program and remote peers over non-blocking TCP, as a
 * server with numbered slots or as a client with one connection. net_poll waits on the descriptors
 * and dispatches to the accept, slot, client or modem handlers; reassemble turns received bytes
 * into whole lines for the main program. Outgoing lines are queued per peer and sent as far as the
 * socket takes them, the rest on a later POLLOUT. Slot 0 is the local side and has no socket, so
 * its lines go straight to the main program. In modem mode the routing functions use modem_send
 * instead.
 */
#include "netmodule/peer_tcp.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "net/link_message.h"
#include "netmodule/link_commands.h"
#include "netmodule/modem_link.h"
#include "netmodule/module_log.h"
#include "netmodule/module_options.h"

namespace {

const int SEND_FLUSH_SECONDS = 5;
const int SEAT_TIME_LIMIT_MS = 30000;

long now_ms() {
  return (long)std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// One peer connection: its socket, the lines waiting to be sent (the first
// may be partly sent) and its own reassembly buffer.
struct Peer {
  int fd = -1;
  std::string name;
  std::deque<std::string> queue;
  // Bytes of the first queued line already sent: after 4 of 10 bytes the next send starts at byte
  // 4. It must return to 0 whenever that line leaves the queue.
  size_t head_sent = 0;
  std::string line;
  bool skipping = false;  // the rest of an overlong line is dropped
  long seat_deadline = 0;  // a remote peer must be accepted at a seat before this time (0: it was)
};

Peer slots[SLOT_COUNT];
Peer client;
int listen_fd = -1;
// Upper end of the slot range, -1 while no server runs. Slots below it may be empty, so loops test
// fd as well.
int max_slot = -1;
bool server_running = false;
bool client_connecting = false;
bool client_connected = false;
int seat_time_limit_ms = SEAT_TIME_LIMIT_MS;

void set_non_blocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Sends what the queue holds until the socket would block; false on an error.
bool drain(Peer& p) {
  while (!p.queue.empty()) {
    const std::string& head = p.queue.front();
    // MSG_NOSIGNAL turns a write to a closed connection into an error; without it SIGPIPE would by
    // default end the program.
    ssize_t n = send(p.fd, head.data() + p.head_sent, head.size() - p.head_sent, MSG_NOSIGNAL);
    if (n < 0) {
      // A full send buffer is no failure: the line stays at the head, and get_net_poll_fds asks
      // for POLLOUT while the queue is not empty.
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return true;
      log_trace("SOCK : send() error");
      return false;
    }
    p.head_sent += (size_t)n;
    if (p.head_sent == head.size()) {
      p.queue.pop_front();
      p.head_sent = 0;
    }
  }
  return true;
}

// Lines keep their order: a line goes behind whatever waits.
void queue_line(Peer& p, const char* line) {
  p.queue.push_back(line);
  drain(p);
}

// Before a socket closes, what still waits is sent (blocking, bounded).
void flush_and_close(Peer& p) {
  if (p.fd < 0) return;
  if (!p.queue.empty()) {
    // Made blocking again so that drain waits for room. A send that times out fails with EAGAIN,
    // which drain takes as a reason to stop, so a stuck peer cannot hold up the close for ever.
    fcntl(p.fd, F_SETFL, fcntl(p.fd, F_GETFL) & ~O_NONBLOCK);
    timeval tv = {SEND_FLUSH_SECONDS, 0};
    setsockopt(p.fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    drain(p);
  }
  linger lg = {1, SEND_FLUSH_SECONDS};
  setsockopt(p.fd, SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
  if (close(p.fd) != 0) log_trace("SOCKET : closesocket() failed (%x)", (unsigned)errno);
  p = Peer();
}

std::string host_name() {
  char name[80] = "";
  gethostname(name, sizeof name - 1);
  return name;
}

// Slot 0 never has a descriptor, so it counts as used while the server runs.
bool is_used(int slot) { return slot == 0 ? server_running : slots[slot].fd >= 0; }

void close_client_slot(int slot) {
  log_status("<-X-> TCP/IP client [ %s ] disconnected", slots[slot].name.c_str());
  if (close(slots[slot].fd) != 0) log_trace("SOCKET : closesocket() failed (%x)", (unsigned)errno);
  slots[slot] = Peer();
  // Lowers the range by one at most; empty slots inside it are handed out again by free_slot. With
  // 1 to 3 in use, closing 2 and then 3 leaves max_slot at 2 with slot 2 empty.
  if (slot == max_slot && slot > 0) max_slot--;
}

// The first double-quoted word, lower-cased.
std::string extract_quoted_command(const std::string& line) {
  if (line.size() > (size_t)LINE_MAX + 1) return "";
  size_t open = line.find('"');
  if (open == std::string::npos) return "";
  size_t close_quote = line.find('"', open + 1);
  if (close_quote == std::string::npos) return "";
  std::string word = line.substr(open + 1, close_quote - open - 1);
  for (char& c : word) c = (char)tolower((unsigned char)c);
  return word;
}

// abort_connection is consumed here and not passed on; in TCP mode it also closes the sender's
// slot, so callers must check the slot before using it again. Other lines go to the main program
// marked 2 with the slot number, while lines received on the client side are marked 1.
void deliver_server_line(int slot, const std::string& line) {
  if (extract_quoted_command(line) == "abort_connection") {
    if (!is_modem_mode() && slot > 0 && slots[slot].fd >= 0) close_client_slot(slot);
    return;
  }
  dde_send_to_main(DDE_NOTIFY_NET_MSG, 2, 0, (uint32_t)slot, line.c_str());
}

// Cuts bytes into lines; slot < 0 is the client side.
void reassemble(Peer& p, int slot, const char* data, int count) {
  for (int k = 0; k < count; k++) {
    char c = data[k];
    if (p.skipping) {
      if (c == '\n') p.skipping = false;
      continue;
    }
    p.line += c;
    if (c == '\n') {
      std::string line;
      // Moved out before delivery, because delivering may reset the Peer that p refers to.
      line.swap(p.line);
      if (slot < 0) dde_send_to_main(DDE_NOTIFY_NET_MSG, 1, 0, 0, line.c_str());
      else deliver_server_line(slot, line);
      // The line may have closed this slot.
      if (slot > 0 && !is_modem_mode() && slots[slot].fd < 0) return;
    } else if (p.line.size() > (size_t)LINE_MAX) {
      // A line may hold LINE_MAX characters plus its newline. One character more drops what was
      // gathered and skips up to the next newline, so that the following line is read from its
      // start.
      report_error(slot < 0 ? 8 : 9);
      p.line.clear();
      p.skipping = true;
    }
  }
}

// Reads what a socket has; false when the peer closed it or it failed.
bool read_peer(Peer& p, const char* trace_format, int slot) {
  char buffer[LINE_MAX + 1];
  ssize_t n = recv(p.fd, buffer, LINE_MAX, 0);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
  if (n <= 0) return false;
  buffer[n] = 0;
  if (slot < 0) log_trace(trace_format, buffer);
  else log_trace(trace_format, slot, buffer);
  if (slot < 0) client_receive_bytes(buffer, (int)n);
  else server_receive_bytes(slot, buffer, (int)n);
  return true;
}

// Takes the lowest empty slot, else one past the highest; -1 when the array is full. The search
// starts at 1 because 0 is the local side.
int free_slot() {
  for (int s = 1; s <= max_slot; s++)
    if (slots[s].fd < 0) return s;
  return max_slot + 1 < SLOT_COUNT ? max_slot + 1 : -1;
}

// Takes one waiting connection; false when none waits.
bool accept_client() {
  sockaddr_in addr;
  socklen_t len = sizeof addr;
  int fd = accept(listen_fd, (sockaddr*)&addr, &len);
  if (fd < 0) {
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) log_trace("SOCK : accept() error : %d", errno);
    return errno == EINTR;
  }
  char dotted[INET_ADDRSTRLEN] = "";
  inet_ntop(AF_INET, &addr.sin_addr, dotted, sizeof dotted);
  int slot = free_slot();
  if (slot < 0) {
    // No free slot: the connection is closed at once.
    log_trace("SOCK : TCP/IP client [ %s ] refused, no free slot", dotted);
    close(fd);
    return true;
  }
  set_non_blocking(fd);
  if (slot > max_slot) max_slot = slot;
  slots[slot].fd = fd;
  slots[slot].name = dotted;
  // The time runs from the connection until send_to_client_slot passes a player_accepted line.
  // With the default limit, a peer connected at 1000 ms must be seated before 31000.
  slots[slot].seat_deadline = now_ms() + seat_time_limit_ms;
  log_status("<---> TCP/IP client [ %s ] connected (slot %d)", dotted, slot);
  return true;
}

// Every connection that waits is taken at once.
void accept_clients() {
  while (listen_fd >= 0 && accept_client()) {
  }
}

// A peer that holds a slot without being accepted at a seat in time gives
// the slot back.
void close_unseated_peers() {
  long now = now_ms();
  for (int s = 1; s <= max_slot; s++) {
    if (slots[s].fd < 0 || !slots[s].seat_deadline || now < slots[s].seat_deadline) continue;
    log_status("<-X-> TCP/IP client [ %s ] took no seat in time", slots[s].name.c_str());
    close_client_slot(s);
  }
}

// Handles a connection that broke by itself. The client state is reset before the main program is
// told; tcp_client_disconnect, by contrast, sends no notification.
void client_lost() {
  close(client.fd);
  client = Peer();
  client_connecting = false;
  if (client_connected) log_status("< ! > Connection aborted");
  client_connected = false;
  dde_send_to_main(DDE_NOTIFY_DISCONNECTED, 0, 0, 0, nullptr);
}

void on_client_event(short revents) {
  // A non-blocking connect reports its outcome by making the socket writable; SO_ERROR then holds
  // 0 on success or the reason for the failure.
  if (client_connecting) {
    if (!(revents & (POLLOUT | POLLERR | POLLHUP))) return;
    int error = 0;
    socklen_t len = sizeof error;
    getsockopt(client.fd, SOL_SOCKET, SO_ERROR, &error, &len);
    client_connecting = false;
    if (error) {
      log_status("< ! > Cannot connect : remote server not active");
      close(client.fd);
      client = Peer();
      dde_send_to_main(DDE_NOTIFY_CONNECT_FAILED, 0, 0, 0, nullptr);
      return;
    }
    log_status("<--> Connected to server");
    client_connected = true;
    dde_send_to_main(DDE_NOTIFY_CONNECTED, 0, 0, 0, nullptr);
    return;
  }
  if ((revents & (POLLIN | POLLHUP | POLLERR)) && !read_peer(client, "CB:S->C# %s", -1)) {
    client_lost();
    return;
  }
  if ((revents & POLLOUT) && !client.queue.empty()) {
    log_trace("CB:C->S# %s", client.queue.front().c_str());
    drain(client);
  }
}

void on_slot_event(int slot, short revents) {
  Peer& p = slots[slot];
  if ((revents & (POLLIN | POLLHUP | POLLERR)) && !read_peer(p, "SB:C%d->S# %s", slot)) {
    // The client went away without saying so.
    close_client_slot(slot);
    return;
  }
  // Reading may have handled an abort_connection that closed this slot, so the descriptor is
  // tested again before sending.
  if (p.fd >= 0 && (revents & POLLOUT) && !p.queue.empty()) {
    log_trace("SB:S->C%d# %s", slot, p.queue.front().c_str());
    drain(p);
  }
}

void log_addresses() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return;
  int index = 1;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
    const unsigned char* b = (const unsigned char*)&((sockaddr_in*)a->ifa_addr)->sin_addr;
    char text[64];
    snprintf(text, sizeof text, "#%d = %d.%d.%d.%d", index++, b[0], b[1], b[2], b[3]);
    log_status("< I > IP Addr %s", text);
  }
  freeifaddrs(list);
}

}  // namespace

bool tcp_server_start() {
  set_modem_mode(false);
  if (server_running) {
    log_trace("SOCK : error - server allready running");
    return false;
  }
  listen_fd = socket(AF_INET, SOCK_STREAM, 0);
  if (listen_fd < 0) return report_error(6) == 0;
  int on = 1;
  setsockopt(listen_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_port = htons((uint16_t)get_tcp_port());
  unsigned char bytes[4];
  if (has_local_address() && parse_local_address(bytes)) memcpy(&addr.sin_addr, bytes, 4);
  else addr.sin_addr.s_addr = htonl(INADDR_ANY);
  if (bind(listen_fd, (sockaddr*)&addr, sizeof addr) != 0 || listen(listen_fd, SOMAXCONN) != 0) {
    log_trace("SOCK : bind() error : %d", errno);
    report_error(7);
    close(listen_fd);
    listen_fd = -1;
    return false;
  }
  set_non_blocking(listen_fd);
  for (Peer& p : slots) p = Peer();
  log_status("< I > Server [ %s ] started, waiting for TCP/IP connections ...", host_name().c_str());
  log_addresses();
  server_running = true;
  slots[0].name = "<local>";
  log_status("< I > Local client connected (slot %d)", 0);
  max_slot = 0;
  return true;
}

void tcp_server_stop() {
  if (!server_running) return;
  // The farewell goes to all clients before the first close, since each close can block for
  // seconds.
  for (int s = 1; s <= max_slot; s++)
    if (slots[s].fd >= 0) send_to_client_slot(s, "\"server_stopped\"\n");
  for (int s = 0; s <= max_slot; s++) flush_and_close(slots[s]);
  for (Peer& p : slots) p = Peer();
  max_slot = -1;
  close(listen_fd);
  listen_fd = -1;
  log_trace("SOCK : free");
  server_running = false;
  log_status("< I > Server [ %s ] stopped", host_name().c_str());
}

bool is_server_running() { return server_running; }
int get_max_slot() { return max_slot; }
const char* get_slot_name(int slot) {
  return slot >= 0 && slot < SLOT_COUNT ? slots[slot].name.c_str() : "";
}

void tcp_client_connect(const char* host) {
  set_modem_mode(false);
  if (client_connected || client_connecting) {
    log_trace("SOCK : allready connected");
    return;
  }
  if (!host || !*host) {
    log_trace("SOCK : invalid address");
    dde_send_to_main(DDE_NOTIFY_CONNECT_FAILED, 0, 0, 0, nullptr);
    return;
  }
  client = Peer();
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_port = htons((uint16_t)get_tcp_port());
  // A dotted address is used directly; a name is looked up by getaddrinfo, which blocks until it
  // has an answer and is held to IPv4 by the hints.
  if (inet_pton(AF_INET, host, &addr.sin_addr) != 1) {
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    int rc = getaddrinfo(host, nullptr, &hints, &found);
    if (rc != 0 || !found) {
      log_trace("SOCK : gethostbyname() error %u", (unsigned)rc);
      log_status("< ! > Cannot resolve host name \"%s\"", host);
      dde_send_to_main(DDE_NOTIFY_CONNECT_FAILED, 0, 0, 0, nullptr);
      return;
    }
    addr.sin_addr = ((sockaddr_in*)found->ai_addr)->sin_addr;
    freeaddrinfo(found);
  }
  client.fd = socket(AF_INET, SOCK_STREAM, 0);
  if (client.fd < 0) {
    report_error(6);
    return;
  }
  set_non_blocking(client.fd);
  int rc = connect(client.fd, (sockaddr*)&addr, sizeof addr);
  // Even an immediate success waits for the first POLLOUT, so that on_client_event announces every
  // connection in one place.
  if (rc == 0 || errno == EINPROGRESS) {
    const unsigned char* b = (const unsigned char*)&addr.sin_addr;
    log_status("---> Connecting to \"%s\" [%u.%u.%u.%u] ...", host, b[0], b[1], b[2], b[3]);
    client_connecting = true;
    return;
  }
  log_status("< ! > Cannot connect to remote host");
  close(client.fd);
  client = Peer();
  dde_send_to_main(DDE_NOTIFY_CONNECT_FAILED, 0, 0, 0, nullptr);
}

// The connection closes after what waits was sent; the protocol on top (the
// own one or the Table Manager's) says its good-bye itself.
void tcp_client_disconnect() {
  bool was_connected = client_connected;
  flush_and_close(client);
  client_connecting = false;
  client_connected = false;
  if (was_connected) log_status("< ! > Connection aborted");
}

bool is_client_connected() { return client_connected; }

void net_socket_send_to_server(const char* line) {
  if (!client_connected) {
    log_trace("SOCK : net_socket_send_to_server() - not connected");
    return;
  }
  log_trace("CS:C->S# %s", line);
  queue_line(client, line);
}

void send_to_client_slot(int slot, const char* line) {
  if (slot < 0 || slot > max_slot) {
    log_trace("SOCK : client ID(%d) out of range", slot);
    return;
  }
  if (slots[slot].fd < 0) return;
  log_trace("SS:S->C%d# %s", slot, line);
  // Acceptance is recognised from the outgoing line itself; zero takes the slot out of the seat
  // timing.
  if (extract_quoted_command(line) == "player_accepted") slots[slot].seat_deadline = 0;
  queue_line(slots[slot], line);
}

void client_receive_bytes(const char* data, int count) { reassemble(client, -1, data, count); }

void server_receive_bytes(int slot, const char* data, int count) {
  if (slot >= 0 && slot < SLOT_COUNT) reassemble(slots[slot], slot, data, count);
}

// Sends the local side's own line. Where this module is the server it goes back to the main
// program marked 2 with slot 0, as if a client had sent it; otherwise it goes to the far end.
void net_send_line(const char* line) {
  if (server_running || is_modem_server()) dde_send_to_main(DDE_NOTIFY_NET_MSG, 2, 0, 0, line);
  else if (is_modem_mode()) modem_send(line);
  else net_socket_send_to_server(line);
}

void send_to_slot(int slot, const char* line) {
  if (!line) return;
  if (slot == 0) dde_send_to_main(DDE_NOTIFY_NET_MSG, 1, 0, 0, line);
  else if (is_modem_mode()) modem_send(line);
  else send_to_client_slot(slot, line);
}

void resend_to_others(int slot, const char* line) {
  if (is_modem_mode()) {
    // The modem link has two ends, so the only other one is 1 for slot 0 and 0 for slot 1.
    send_to_slot(slot == 0 ? 1 : 0, line);
    return;
  }
  for (int s = 0; s <= max_slot; s++)
    if (s != slot && is_used(s)) send_to_slot(s, line);
}

// 255 reaches all slots in use, 32 all but slot 0. Bit 0x10 means everyone except the slot in the
// low four bits: 0x13 leaves out slot 3. Other values name one slot. 255 has bit 0x10 set too, so
// it must be tested first.
void send_direct(int address, const char* line) {
  int last = is_modem_mode() ? 1 : max_slot;
  if (address == 255 || address == 32) {
    for (int s = address == 32 ? 1 : 0; s <= last; s++)
      if (is_modem_mode() || is_used(s)) send_to_slot(s, line);
  } else if (address & 0x10) {
    resend_to_others(address & 15, line);
  } else if (is_modem_mode() || (address < SLOT_COUNT && is_used(address))) {
    send_to_slot(address, line);
  }
}

int sock_get_state() { return server_running ? 16 : client_connected ? 17 : 0; }

// Applies to peers that connect from now on; deadlines already set stay. Zero or less restores the
// default.
void set_seat_time_limit(int ms) { seat_time_limit_ms = ms > 0 ? ms : SEAT_TIME_LIMIT_MS; }

void get_net_poll_fds(std::vector<pollfd>* fds, std::vector<int>* owners) {
  fds->clear();
  owners->clear();
  if (listen_fd >= 0) {
    fds->push_back({listen_fd, POLLIN, 0});
    owners->push_back(-2);
  }
  for (int s = 1; s <= max_slot; s++) {
    if (slots[s].fd < 0) continue;
    // POLLOUT is asked for only while lines wait; an idle socket is normally writable and would
    // wake the loop without end.
    fds->push_back({slots[s].fd, (short)(POLLIN | (slots[s].queue.empty() ? 0 : POLLOUT)), 0});
    owners->push_back(s);
  }
  if (client.fd >= 0) {
    short events = client_connecting ? POLLOUT : (short)(POLLIN | (client.queue.empty() ? 0 : POLLOUT));
    fds->push_back({client.fd, events, 0});
    owners->push_back(-1);
  }
  int modem_fd = modem_poll_fd();
  if (modem_fd >= 0) {
    fds->push_back({modem_fd, modem_poll_events(), 0});
    owners->push_back(-3);
  }
}

// Time to the nearest seat deadline, 0 when it has passed, -1 when no peer is being timed. With
// 500 and 1200 ms left it gives 500.
int net_poll_timeout_ms() {
  long next = 0;
  for (int s = 1; s <= max_slot; s++)
    if (slots[s].fd >= 0 && slots[s].seat_deadline && (!next || slots[s].seat_deadline < next))
      next = slots[s].seat_deadline;
  if (!next) return -1;
  long left = next - now_ms();
  return left > 0 ? (int)left : 0;
}

void net_poll(int timeout_ms) {
  std::vector<pollfd> fds;
  std::vector<int> owners;  // -2 listener, -1 client, -3 modem, else the slot
  get_net_poll_fds(&fds, &owners);
  int deadline = net_poll_timeout_ms();
  if (deadline >= 0 && (timeout_ms < 0 || deadline < timeout_ms)) timeout_ms = deadline;
  int ready = fds.empty() ? (timeout_ms > 0 ? poll(nullptr, 0, timeout_ms) : 0) : poll(fds.data(), fds.size(), timeout_ms);
  for (size_t k = 0; ready > 0 && k < fds.size(); k++) {
    if (!fds[k].revents) continue;
    int owner = owners[k];
    // An earlier handler in this round may have closed or replaced a socket, so the descriptor
    // from the snapshot must still match; otherwise the event is dropped.
    if (owner == -2 && listen_fd >= 0) accept_clients();
    else if (owner == -1 && client.fd == fds[k].fd) on_client_event(fds[k].revents);
    else if (owner == -3) modem_handle_events(fds[k].revents);
    else if (owner >= 0 && slots[owner].fd == fds[k].fd) on_slot_event(owner, fds[k].revents);
  }
  // Runs even when poll reports nothing, because a seat deadline ends the wait without an event.
  close_unseated_peers();
}
