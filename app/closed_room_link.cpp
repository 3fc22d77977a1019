/*
 * Carries short orders and reports between two processes over a Unix stream socket. Both sides
 * share the one channel record: a reader thread blocks on the socket, checks each message and
 * posts it to a window, while senders write under a lock. Starting or connecting first ends the
 * previous link. Ending shuts the socket down, joins the reader and only then closes the
 * descriptor.
 */
#include "app/closed_room_link.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "core/log.h"
#include "platform/system.h"
#include "platform/winapi.h"
#include "platform/worker.h"

namespace {

struct Link {
  int fd = -1;
  bool main_side = false;
  uint64_t window = 0;
  long pid = 0;
  std::thread reader;
  std::mutex write_lock;
};
Link channel;

// Loops because a stream socket may deliver one message in several pieces. End of stream, even
// midway through a message, gives false, as does an error other than an interrupted call.
bool read_all(int fd, void* data, size_t size) {
  char* p = (char*)data;
  while (size > 0) {
    ssize_t n = read(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= (size_t)n;
  }
  return true;
}

// Only the messages the other side may send pass; anything else ends the
// channel as a broken peer would.
bool acceptable(bool main_side, const int32_t m[3]) {
  if (main_side) return m[0] == CR_TO_MAIN && m[1] >= CR_UP && m[1] <= CR_DEAL_GIVEN_UP && m[2] >= 0;
  return m[0] == CR_TO_CLOSED_ROOM && (m[1] == CR_QUIT || (m[1] == CR_MORE_DEALS && m[2] >= 0 && m[2] <= 1000));
}

// Takes descriptor, side and window by value, so the thread never touches the shared channel
// record. The closing message is posted as well when this side shuts the link down, because the
// read then sees end of stream.
void read_loop(int fd, bool main_side, uint64_t window) {
  int32_t m[3];
  while (read_all(fd, m, sizeof m)) {
    if (!acceptable(main_side, m)) {
      log_message(LOG_SYSERR, "- closed room channel: message %d %d %d refused\n", m[0], m[1], m[2]);
      break;
    }
    owl::PostMessageFromThread(window, WM_USER + m[0], (WPARAM)m[1], (LPARAM)m[2]);
  }
  // The other side is gone: the main instance hears that its closed room
  // ended, the closed room that it is to quit.
  if (main_side)
    owl::PostMessageFromThread(window, WM_USER + CR_TO_MAIN, CR_LOST, 0);
  else
    owl::PostMessageFromThread(window, WM_USER + CR_TO_CLOSED_ROOM, CR_QUIT, 0);
}

// The previous reader must have been joined by now: assigning to a std::thread that is still
// joinable terminates the program.
void start_link_reader(int fd, bool main_side, uint64_t window) {
  channel.fd = fd;
  channel.main_side = main_side;
  channel.window = window;
  channel.reader = std::thread(read_loop, fd, main_side, window);
}

bool send_message(int message, int wparam, long lparam) {
  // Keeps the twelve bytes of one message together when several threads send; the loop below
  // completes short writes.
  std::lock_guard<std::mutex> hold(channel.write_lock);
  if (channel.fd < 0) return false;
  int32_t m[3] = {message, wparam, (int32_t)lparam};
  const char* p = (const char*)m;
  size_t left = sizeof m;
  while (left > 0) {
    // Without MSG_NOSIGNAL, sending to a peer that has gone would raise SIGPIPE, which kills the
    // process by default; this way it ends as a false return.
    ssize_t n = send(channel.fd, p, left, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= (size_t)n;
  }
  return true;
}

}  // namespace

std::vector<std::string> closed_room_arguments(const std::string& program, int log_number, int fd) {
  return {program, "-c", std::to_string(log_number), "-h", "fd:" + std::to_string(fd)};
}

bool start_closed_room_process(const std::string& program, int log_number, uint64_t window_serial) {
  end_closed_room_link();
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
    log_message(LOG_SYSERR, "- closed room: no channel (%s)\n", strerror(errno));
    return false;
  }
  // Only the closed room's end is inherited.
  fcntl(pair[1], F_SETFD, 0);
  long pid = run_program(closed_room_arguments(program, log_number, pair[1]), true);
  // The child holds its own copy. If this one stayed open, the reader would see no end of stream
  // when the child exits.
  close(pair[1]);
  if (pid <= 0) {
    close(pair[0]);
    log_message(LOG_SYSERR, "- closed room: %s not started\n", program.c_str());
    return false;
  }
  channel.pid = pid;
  log_message(LOG_DEBUG, "- closed room started, pid %ld\n", pid);
  start_link_reader(pair[0], true, window_serial);
  return true;
}

bool send_closed_room_order(int wparam, long lparam) {
  return channel.main_side && send_message(CR_TO_CLOSED_ROOM, wparam, lparam);
}

long get_closed_room_pid() { return channel.pid; }

bool connect_main_instance(const char* endpoint, uint64_t window_serial) {
  end_closed_room_link();
  if (!endpoint || strncmp(endpoint, "fd:", 3) != 0) return false;
  char* end = nullptr;
  long fd = strtol(endpoint + 3, &end, 10);
  // Refuses an empty number, trailing characters and the standard streams: "fd:7" passes, "fd:7x"
  // and "fd:2" do not.
  if (end == endpoint + 3 || *end || fd <= 2 || fd > 65535) return false;
  struct stat st;
  int type = 0;
  socklen_t size = sizeof type;
  if (fstat((int)fd, &st) != 0 || !S_ISSOCK(st.st_mode) ||
      getsockopt((int)fd, SOL_SOCKET, SO_TYPE, &type, &size) != 0 || type != SOCK_STREAM) {
    log_message(LOG_SYSERR, "- closed room: endpoint %s is no channel\n", endpoint);
    return false;
  }
  sockaddr_storage address;
  socklen_t length = sizeof address;
  // A TCP socket would pass the tests above, so the address family is checked too.
  if (getsockname((int)fd, (sockaddr*)&address, &length) != 0 || address.ss_family != AF_UNIX) return false;
  fcntl((int)fd, F_SETFD, FD_CLOEXEC);
  start_link_reader((int)fd, false, window_serial);
  return true;
}

bool report_to_main(int wparam, long lparam) {
  return !channel.main_side && send_message(CR_TO_MAIN, wparam, lparam);
}

// The shutdown wakes the reader from its blocking read so that the join can return. Closing first
// could let the descriptor number be reused while the reader still reads from it. Must not be
// called on the reader thread, which cannot join itself.
void end_closed_room_link() {
  if (channel.fd >= 0) shutdown(channel.fd, SHUT_RDWR);
  if (channel.reader.joinable()) channel.reader.join();
  std::lock_guard<std::mutex> hold(channel.write_lock);
  if (channel.fd >= 0) close(channel.fd);
  channel.fd = -1;
  channel.main_side = false;
  channel.pid = 0;
}
