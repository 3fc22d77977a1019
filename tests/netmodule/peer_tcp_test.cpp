// The module's TCP/IP server and client against plain sockets on 127.0.0.1.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "netmodule/module_options.h"
#include "netmodule/peer_tcp.h"
#include "tests/netmodule/module_capture.h"

namespace {

size_t connected_count() {
  size_t n = 0;
  for (const std::string& line : window_lines)
    if (line.find("<---> TCP/IP client") != std::string::npos) n++;
  return n;
}

// The module's server on a free port with clients connected to it.
struct ServerFixture {
  int port = 0;
  std::vector<int> clients;

  explicit ServerFixture(int count) {
    capture_module_output();
    port = free_tcp_port();
    set_tcp_port(port);
    EXPECT_TRUE(tcp_server_start());
    for (int k = 0; k < count; k++) add_client();
  }
  ~ServerFixture() {
    for (int fd : clients) close(fd);
  }
  int add_client() {
    int fd = connect_loopback(port);
    EXPECT_GE(fd, 0);
    clients.push_back(fd);
    size_t accepted = connected_count() + 1;
    EXPECT_TRUE(poll_until([&] { return connected_count() == accepted; }));
    return fd;
  }
};

std::string line_of(int k, int client) { return "\"chat\" [" + std::to_string(client) + "] [" + std::to_string(k) + "]\n"; }

bool peer_closed(int fd) {
  return poll_until([fd] {
    char c;
    return recv(fd, &c, 1, MSG_DONTWAIT) == 0;
  });
}

// A plain listening socket on a free port, standing in for a remote server.
int listen_loopback(int* port) {
  *port = free_tcp_port();
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_port = htons((uint16_t)*port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, (sockaddr*)&addr, sizeof addr);
  listen(fd, 1);
  return fd;
}

}  // namespace

TEST(PeerServer, FourthClientRefusedAndAbortFreesItsSlot) {
  ServerFixture server(3);
  EXPECT_EQ(get_max_slot(), 3);
  EXPECT_STREQ(get_slot_name(0), "<local>");
  EXPECT_STREQ(get_slot_name(2), "127.0.0.1");
  int fourth = connect_loopback(server.port);
  ASSERT_GE(fourth, 0);
  EXPECT_TRUE(peer_closed(fourth));
  close(fourth);
  EXPECT_EQ(get_max_slot(), 3);

  // Client 2 leaves with the command word in capitals; client 3 stays.
  send_all(server.clients[1], "\"ABORT_CONNECTION\"\n");
  ASSERT_TRUE(poll_until([] { return !*get_slot_name(2); }));
  EXPECT_TRUE(window_has("<-X-> TCP/IP client [ 127.0.0.1 ] disconnected"));
  EXPECT_EQ(get_max_slot(), 3);
  EXPECT_TRUE(net_lines(2).empty());
  server.add_client();
  EXPECT_STREQ(get_slot_name(2), "127.0.0.1");
  EXPECT_EQ(get_max_slot(), 3);

  // A client that just goes away loses its slot too.
  close(server.clients[2]);
  server.clients[2] = -1;
  ASSERT_TRUE(poll_until([] { return get_max_slot() == 2; }));
}

// Silent peers do not hold the slots: one that is not accepted at a seat in
// time is disconnected, one accepted keeps its slot, and the freed slots
// take new peers.
TEST(PeerServer, PeersNotSeatedInTimeGiveTheirSlotsBack) {
  set_seat_time_limit(300);
  ServerFixture server(3);
  send_to_client_slot(2, "\"player_accepted\"\n");
  EXPECT_TRUE(peer_closed(server.clients[0]));
  EXPECT_TRUE(peer_closed(server.clients[2]));
  EXPECT_TRUE(window_has("<-X-> TCP/IP client [ 127.0.0.1 ] took no seat in time"));
  EXPECT_STREQ(get_slot_name(2), "127.0.0.1");
  EXPECT_FALSE(*get_slot_name(1));
  server.add_client();
  EXPECT_STREQ(get_slot_name(1), "127.0.0.1");
  set_seat_time_limit(0);
}

// A burst of connections is taken at once: a hundred peers are accepted or
// turned away within a second, none left waiting in the queue.
TEST(PeerServer, HundredConnectionsAreAnsweredWithinASecond) {
  ServerFixture server(0);
  const int count = 100;
  std::vector<int> peers;
  for (int k = 0; k < count; k++) {
    // Not blocking: a connection the listener's queue has no room for
    // waits on the peer's side instead of stopping the test.
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_port = htons((uint16_t)server.port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int rc = connect(fd, (sockaddr*)&addr, sizeof addr);
    ASSERT_TRUE(rc == 0 || errno == EINPROGRESS) << k;
    peers.push_back(fd);
  }
  auto start = std::chrono::steady_clock::now();
  // Three get the slots, the other 97 are closed by the module.
  size_t refused = 0;
  std::vector<bool> seen(count, false);
  while (refused < count - 3 && std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) {
    net_poll(10);
    for (int k = 0; k < count; k++) {
      char c;
      if (!seen[k] && recv(peers[k], &c, 1, MSG_DONTWAIT) == 0) {
        seen[k] = true;
        refused++;
      }
    }
  }
  EXPECT_EQ(refused, (size_t)count - 3);
  EXPECT_EQ(connected_count(), 3u);
  for (int fd : peers) close(fd);
}

TEST(PeerServer, LinesAreCutPerClient) {
  ServerFixture server(2);
  int a = server.clients[0], b = server.clients[1];
  // A line in two chunks, and two clients' partial lines crossing.
  send_all(a, "\"bid\" [S]");
  net_poll(20);
  send_all(b, "\"card\" [");
  net_poll(20);
  send_all(a, " [1C]\n");
  net_poll(20);
  send_all(b, "W] [SA]\n");
  ASSERT_TRUE(poll_until([] { return net_lines(2).size() == 2; }));
  std::vector<SentMessage> lines = net_lines(2);
  for (const SentMessage& m : lines) {
    if (m.header.lp2 == 1) EXPECT_EQ(m.payload, "\"bid\" [S] [1C]\n");
    else EXPECT_EQ(m.payload, "\"card\" [W] [SA]\n");
  }
  EXPECT_NE(lines[0].header.lp2, lines[1].header.lp2);
  // 1030 characters before the newline: error 9, the line is lost, the next
  // one arrives.
  send_all(a, std::string(1030, 'x') + "\n\"next_deal\"\n");
  ASSERT_TRUE(poll_until([] { return net_lines(2).size() == 3; }));
  EXPECT_TRUE(window_has("ERROR: server recv buffer overflow"));
  EXPECT_EQ(net_lines(2)[2].payload, "\"next_deal\"\n");
}

TEST(PeerServer, ThousandLinesEachWayInOrder) {
  const int count = 1000;
  ServerFixture server(3);
  for (int k = 0; k < count; k++) {
    for (int c = 0; c < 3; c++) send_all(server.clients[c], line_of(k, c + 1));
    send_direct(32, line_of(k, 0).c_str());
    if (k % 50 == 0) net_poll(0);
  }
  ASSERT_TRUE(poll_until([&] { return net_lines(2).size() == 3u * count; }));
  int next[4] = {0, 0, 0, 0};
  for (const SentMessage& m : net_lines(2)) {
    int slot = (int)m.header.lp2;
    ASSERT_EQ(m.payload, line_of(next[slot]++, slot));
  }
  for (int c = 0; c < 3; c++) {
    std::vector<std::string> lines;
    std::string rest;
    ASSERT_TRUE(read_lines(server.clients[c], count, &lines, &rest));
    ASSERT_EQ(lines.size(), (size_t)count);
    for (int k = 0; k < count; k++) ASSERT_EQ(lines[k], line_of(k, 0));
  }
}

TEST(PeerServer, RoutingOfTheBridgeProgramsLines) {
  ServerFixture server(3);
  net_send_line("\"bid\" [S] [P]\n");  // back to the own server part as slot 0
  ASSERT_EQ(net_lines(2).size(), 1u);
  EXPECT_EQ(net_lines(2)[0].header.lp2, 0u);
  send_direct(0x12, "\"x\"\n");  // all but slot 2, the own client part included
  ASSERT_EQ(net_lines(1).size(), 1u);
  // Stopping tells each client; slot 2 never got the line.
  tcp_server_stop();
  const std::vector<std::string> expected[3] = {{"\"x\"\n", "\"server_stopped\"\n"},
                                                {"\"server_stopped\"\n"},
                                                {"\"x\"\n", "\"server_stopped\"\n"}};
  for (int c = 0; c < 3; c++) {
    std::vector<std::string> lines;
    std::string rest;
    EXPECT_TRUE(read_lines(server.clients[c], expected[c].size(), &lines, &rest));
    EXPECT_EQ(lines, expected[c]) << c;
    EXPECT_TRUE(peer_closed(server.clients[c]));
  }
}

TEST(PeerClient, ConnectsSendsReceivesAndNoticesTheEnd) {
  capture_module_output();
  int port;
  int listener = listen_loopback(&port);
  set_tcp_port(port);
  tcp_client_connect("127.0.0.1");
  ASSERT_TRUE(poll_until([] { return is_client_connected(); }));
  EXPECT_EQ(sent_to_main.back().header.id, DDE_NOTIFY_CONNECTED);
  EXPECT_EQ(sock_get_state(), 17);
  int peer = accept(listener, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  const int count = 1000;
  for (int k = 0; k < count; k++) {
    net_send_line(line_of(k, 9).c_str());
    send_all(peer, line_of(k, 0));
  }
  std::vector<std::string> lines;
  std::string rest;
  ASSERT_TRUE(read_lines(peer, count, &lines, &rest));
  ASSERT_TRUE(poll_until([&] { return net_lines(1).size() == (size_t)count; }));
  for (int k = 0; k < count; k++) {
    ASSERT_EQ(lines[k], line_of(k, 9));
    ASSERT_EQ(net_lines(1)[k].payload, line_of(k, 0));
  }
  // The server closes: the client notices and says so.
  close(peer);
  ASSERT_TRUE(poll_until([] { return !is_client_connected(); }));
  EXPECT_EQ(sent_to_main.back().header.id, DDE_NOTIFY_DISCONNECTED);
  close(listener);
  // Nothing listens any more: the connect fails with 202.
  tcp_client_connect("127.0.0.1");
  ASSERT_TRUE(poll_until([] { return sent_to_main.back().header.id == DDE_NOTIFY_CONNECT_FAILED; }));
  EXPECT_TRUE(window_has("< ! > Cannot connect : remote server not active"));
}
