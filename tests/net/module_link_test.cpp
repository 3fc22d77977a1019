// The link to the network module: a real z-net process started and ended by
// the link, the notice of its death, the dispatch of its messages, and the
// private folder of the local link.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/game_state.h"
#include "core/log.h"
#include "net/link_message.h"
#include "net/module_link.h"
#include "net/net_events.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/local_link.h"
#include "tests/netmodule/loopback_port.h"

namespace {

std::vector<std::pair<std::string, int>> server_lines;
std::vector<std::string> error_lines;
int lost_count = 0;

void on_server_line(const char* line, int slot) { server_lines.push_back({line, slot}); }
void monitor(const char* text, bool) { error_lines.push_back(text); }
void on_lost() { lost_count++; }

// A window that takes the network events, and a list for the status lines.
struct NetWindow : owl::TWindow {
  std::vector<UINT> events;
  owl::TListBox* list;
  NetWindow() : owl::TWindow(nullptr, "net") {
    Attr.Style = WS_OVERLAPPEDWINDOW;
    Attr.W = 400;
    Attr.H = 200;
    list = new owl::TListBox(this, 101, 0, 0, 400, 180);
    for (UINT msg : {WM_NET_CONNECT_FAILED, WM_NET_CONNECTED, WM_NET_DISCONNECTED})
      OnMessage(msg, [this, msg](WPARAM, LPARAM) {
        events.push_back(msg);
        return (LRESULT)1;
      });
  }
  bool has_line(const std::string& text) const {
    for (int k = 0; k < list->GetCount(); k++)
      if (list->GetString(k).find(text) != std::string::npos) return true;
    return false;
  }
};

class ModuleLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/znet-link-XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    runtime_dir = dir;
    setenv("XDG_RUNTIME_DIR", dir, 1);
    owl::platform_init_for_tests();
    set_log_monitor_sink(monitor);
    set_net_module_program(std::string(ZB_ROOT_PATH) + "/z-net");
    set_server_line_handler(on_server_line);
    set_net_module_lost_handler(on_lost);
    window = new NetWindow;
    ASSERT_TRUE(window->Create());
    register_net_window(window);
    set_net_log_list(window->list);
  }
  void TearDown() override {
    free_dde_connection();
    set_net_log_list(nullptr);
    unregister_net_window(window);
    window->Destroy();
    delete window;
  }
  // The module process ends within the time (it gives itself five seconds
  // to close its window; a loaded machine gets more).
  static bool process_ends(long pid) {
    return owl::pump_until([pid] { return waitpid((pid_t)pid, nullptr, WNOHANG) == pid; }, 15000);
  }
  std::string runtime_dir;
  NetWindow* window = nullptr;
};

std::string message(uint32_t id, uint32_t wp, uint32_t lp2, const char* payload) {
  LinkHeader h;
  h.id = id;
  h.wp = wp;
  h.lp2 = lp2;
  return format_link_message(h, payload) + std::string(1, '\0');
}

}  // namespace

TEST_F(ModuleLinkTest, StartsTheModuleExchangesMessagesAndEndsItOnExit) {
  ASSERT_TRUE(netdde_send(DDE_CMD_STOP_SERVER, 0, 0, 0, 0, nullptr));
  long pid = get_net_module_process();
  ASSERT_GT(pid, 0);
  // A port set after the module started is the one its server uses.
  int port = free_tcp_port();
  set_used_tcp_port(port);
  ASSERT_TRUE(netdde_send(DDE_CMD_START_SERVER, 0, 0, 0, 0, nullptr));
  ASSERT_TRUE(owl::pump_until([this] { return window->has_line("waiting for TCP/IP connections"); }, 5000));

  int peer = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_port = htons((uint16_t)port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(connect(peer, (sockaddr*)&addr, sizeof addr), 0);
  fcntl(peer, F_SETFL, O_NONBLOCK);
  ASSERT_TRUE(owl::pump_until([this] { return window->has_line("connected (slot 1)"); }, 5000));
  std::string bid = "\"bid\" [S] [1C]\n";
  ASSERT_EQ(send(peer, bid.data(), bid.size(), 0), (ssize_t)bid.size());
  ASSERT_TRUE(owl::pump_until([] { return !server_lines.empty(); }, 5000));
  EXPECT_EQ(server_lines[0], std::make_pair(bid, 1));

  ASSERT_TRUE(netdde_send(DDE_CMD_DIRECT_MESSAGE, 1, 1, 0, 0, "\"card\" [W] [SA]\n"));
  std::string received;
  ASSERT_TRUE(owl::pump_until([&] {
    char buffer[256];
    ssize_t n = recv(peer, buffer, sizeof buffer, 0);
    if (n > 0) received.append(buffer, (size_t)n);
    return received.find('\n') != std::string::npos;
  }, 5000));
  EXPECT_EQ(received, "\"card\" [W] [SA]\n");

  // EXIT ends the module; its server tells the client first.
  free_dde_connection();
  EXPECT_TRUE(process_ends(pid));
  EXPECT_FALSE(is_net_module_connected());
  ASSERT_TRUE(owl::pump_until([&] {
    char buffer[256];
    ssize_t n = recv(peer, buffer, sizeof buffer, 0);
    if (n > 0) received.append(buffer, (size_t)n);
    return n == 0;
  }, 5000));
  EXPECT_EQ(received, "\"card\" [W] [SA]\n\"server_stopped\"\n");
  EXPECT_EQ(lost_count, 0);
  close(peer);
}

TEST_F(ModuleLinkTest, DeathOfTheModuleIsNoticedAndTheNextCommandRestartsIt) {
  ASSERT_TRUE(netdde_send(DDE_CMD_STOP_SERVER, 0, 0, 0, 0, nullptr));
  long pid = get_net_module_process();
  ASSERT_GT(pid, 0);
  kill((pid_t)pid, SIGKILL);
  ASSERT_TRUE(owl::pump_until([] { return lost_count == 1; }, 5000));
  EXPECT_FALSE(is_net_module_connected());
  EXPECT_EQ(window->events, std::vector<UINT>{WM_NET_DISCONNECTED});
  waitpid((pid_t)pid, nullptr, 0);
  // The restart the shell offers.
  ASSERT_TRUE(start_net_link());
  long again = get_net_module_process();
  EXPECT_GT(again, 0);
  EXPECT_NE(again, pid);
  free_dde_connection();
  EXPECT_TRUE(process_ends(again));
}

TEST_F(ModuleLinkTest, ReceivedMessagesAreDispatchedOrLogged) {
  netdde_receive("| id:{205} wp:{2} lp1:{0} lp2:{0} |\"bid\"\n");
  netdde_receive(message(DDE_NOTIFY_NET_MSG, 2, 2, "\"card\" [E] [HK]\n"));
  set_net_kind(3);
  netdde_receive(message(DDE_NOTIFY_NET_MSG, 1, 0, "\"bid\"\n"));
  netdde_receive(message(DDE_NOTIFY_NET_MSG, 7, 0, "\"bid\"\n"));
  netdde_receive(message(299, 0, 0, nullptr));
  netdde_receive(message(DDE_NOTIFY_CONNECT_FAILED, 0, 0, nullptr));
  netdde_receive(message(DDE_NOTIFY_LOG_TEXT, 0, 0, ""));
  EXPECT_EQ(server_lines, (std::vector<std::pair<std::string, int>>{{"\"card\" [E] [HK]\n", 2}}));
  EXPECT_EQ(window->events, std::vector<UINT>{WM_NET_CONNECT_FAILED});
  ASSERT_EQ(window->list->GetCount(), 1);
  EXPECT_EQ(window->list->GetString(0), "");
  std::vector<std::string> expected = {"DDE : invalid message format\n", "DDE : Unknown client type\n",
                                       "DDE : DDE_NOTIFY_NET_MSG - invalid msg type\n",
                                       "DDE : unknown message\n"};
  EXPECT_EQ(error_lines, expected);
}

TEST_F(ModuleLinkTest, OnlyTheUserReachesTheLink) {
  // A folder that others may enter is not used.
  std::string folder = runtime_dir + "/zbridge-link";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  chmod(folder.c_str(), 0755);
  EXPECT_EQ(owl::local_link_folder(), "");
  owl::LocalLinkServer server;
  EXPECT_FALSE(server.Start("z-net-server-77", owl::LocalLinkHandlers()));
  owl::LocalLinkClient client;
  EXPECT_FALSE(client.Connect("z-net-server-77", "local-link", owl::LocalLinkHandlers()));

  chmod(folder.c_str(), 0700);
  ASSERT_EQ(owl::local_link_folder(), folder);
  ASSERT_TRUE(server.Start("z-net-server-77", owl::LocalLinkHandlers()));
  EXPECT_TRUE(client.Connect("z-net-server-77", "local-link", owl::LocalLinkHandlers()));
  client.Disconnect();
  if (geteuid() != 0) GTEST_SKIP() << "another user's process needs root to be made";
  // Another user's process cannot reach the socket.
  std::string path = folder + "/z-net-server-77";
  pid_t child = fork();
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr = {};
    addr.sun_family = AF_UNIX;
    snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    _exit(connect(fd, (sockaddr*)&addr, sizeof addr) == 0 ? 1 : 0);
  }
  int status = -1;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

namespace {

// Clock ticks the process ran and the times its main thread went to sleep.
struct ProcessUse {
  long ticks = -1;
  long sleeps = -1;
};

ProcessUse process_use(long pid) {
  ProcessUse use;
  std::string stat;
  if (FILE* f = fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r")) {
    char buffer[1024];
    size_t n = fread(buffer, 1, sizeof buffer - 1, f);
    fclose(f);
    stat.assign(buffer, n);
  }
  // Fields after the command's closing parenthesis: utime and stime are the
  // 12th and 13th of them.
  size_t at = stat.rfind(')');
  if (at != std::string::npos) {
    std::istringstream fields(stat.substr(at + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int k = 1; k <= 13 && fields >> field; k++) {
      if (k == 12) utime = atol(field.c_str());
      if (k == 13) stime = atol(field.c_str());
    }
    use.ticks = utime + stime;
  }
  std::ifstream status("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) use.sleeps = atol(line.c_str() + 24);
  return use;
}

}  // namespace

// With a server and nothing happening the module sleeps: its main thread
// hardly wakes and it takes no measurable time (a tick is 10 ms, 0.2% of
// the five seconds).
TEST_F(ModuleLinkTest, IdleModuleSleeps) {
  set_used_tcp_port(free_tcp_port());
  ASSERT_TRUE(netdde_send(DDE_CMD_START_SERVER, 0, 0, 0, 0, nullptr));
  ASSERT_TRUE(owl::pump_until([this] { return window->has_line("waiting for TCP/IP connections"); }, 5000));
  long pid = get_net_module_process();
  owl::pump_until([] { return false; }, 1000);
  ProcessUse before = process_use(pid);
  owl::pump_until([] { return false; }, 5000);
  ProcessUse after = process_use(pid);
  ASSERT_GE(before.ticks, 0);
  ASSERT_GE(before.sleeps, 0);
  EXPECT_LE(after.ticks - before.ticks, 1);
  EXPECT_LT(after.sleeps - before.sleeps, 25);
}

// Sockets that nobody listens on (left by killed programs) are removed when
// a service starts; the live ones stay.
TEST_F(ModuleLinkTest, StaleSocketsAreRemovedWhenAServiceStarts) {
  std::string folder = owl::local_link_folder();
  ASSERT_FALSE(folder.empty());
  std::string stale = folder + "/z-net-server-99";
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr = {};
  addr.sun_family = AF_UNIX;
  snprintf(addr.sun_path, sizeof addr.sun_path, "%s", stale.c_str());
  ASSERT_EQ(bind(fd, (sockaddr*)&addr, sizeof addr), 0);
  close(fd);
  struct stat st;
  ASSERT_EQ(lstat(stale.c_str(), &st), 0);
  ASSERT_TRUE(start_net_link());
  EXPECT_NE(lstat(stale.c_str(), &st), 0);
  EXPECT_TRUE(is_net_module_connected());
}

// When the bridge program dies the module ends within two seconds and
// closes its peer links (here a server's client).
TEST(ModuleOfADeadProgram, EndsWithinTwoSeconds) {
  char dir[] = "/tmp/znet-death-XXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  setenv("XDG_RUNTIME_DIR", dir, 1);
  // The module, orphaned by the program's death, becomes this process's
  // child, so its end can be awaited.
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  int port = free_tcp_port();
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  pid_t program = fork();
  if (program == 0) {
    // The bridge program: starts the module and its server, then waits.
    owl::platform_init_for_tests();
    set_net_module_program(std::string(ZB_ROOT_PATH) + "/z-net");
    set_used_tcp_port(port);
    long pid = netdde_send(DDE_CMD_START_SERVER, 0, 0, 0, 0, nullptr) ? get_net_module_process() : 0;
    if (write(pipe_fds[1], &pid, sizeof pid) != (ssize_t)sizeof pid) _exit(1);
    owl::pump_until([] { return false; }, 60000);
    _exit(0);
  }
  long module = 0;
  ASSERT_EQ(read(pipe_fds[0], &module, sizeof module), (ssize_t)sizeof module);
  ASSERT_GT(module, 0);
  // A peer of the module's server.
  int peer = -1;
  for (int k = 0; k < 100 && peer < 0; k++) {
    peer = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_port = htons((uint16_t)port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(peer, (sockaddr*)&addr, sizeof addr) != 0) {
      close(peer);
      peer = -1;
      usleep(50000);
    }
  }
  ASSERT_GE(peer, 0);
  kill(program, SIGKILL);
  waitpid(program, nullptr, 0);
  auto killed = std::chrono::steady_clock::now();
  bool ended = false;
  while (!ended && std::chrono::steady_clock::now() - killed < std::chrono::seconds(2)) {
    ended = waitpid((pid_t)module, nullptr, WNOHANG) == (pid_t)module;
    if (!ended) usleep(20000);
  }
  EXPECT_TRUE(ended) << "the module still runs two seconds after its program died";
  if (!ended) {
    kill((pid_t)module, SIGKILL);
    waitpid((pid_t)module, nullptr, 0);
  }
  // Its peer saw the server go.
  pollfd p = {peer, POLLIN, 0};
  EXPECT_EQ(poll(&p, 1, 1000), 1);
  close(peer);
}
