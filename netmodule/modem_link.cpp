/*
 * Drives a modem on a serial port for one call at a time, placed or answered, without blocking.
 * The caller polls modem_poll_fd() for modem_poll_events() and passes the outcome to
 * modem_handle_events(), which reads the port and writes what is queued. Until a call is
 * connected, incoming bytes are gathered into result lines that move call_state; afterwards they
 * go to the server or client code as data. init_line must open the port before dialling, and
 * closing the port is what ends a call.
 */
#include "netmodule/modem_link.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "net/link_message.h"
#include "netmodule/link_commands.h"
#include "netmodule/module_log.h"
#include "netmodule/peer_tcp.h"

namespace {

// make_call leads to DIALLING, and a RING on an active server to ANSWERING; a CONNECT line turns
// either into CONNECTED, and free_call returns to NO_CALL from any state.
enum CallState { NO_CALL, DIALLING, ANSWERING, CONNECTED };

// What the modem answers in command mode, and the reason shown when it ends
// the call.
struct ResultCode {
  const char* text;
  const char* reason;
};
const ResultCode hang_up_codes[] = {
    {"BUSY", "line is busy"},
    {"NO ANSWER", "no answer"},
    {"NO DIALTONE", "no dialtone"},
    {"NO DIAL TONE", "no dialtone"},
    {"NO CARRIER", "remote party disconnected"},
    {"ERROR", "unknown reason"},
};
// Once connected, this text arrives among the data; the line breaks on both sides keep the same
// words inside a line from counting as a hang-up.
const char* const CARRIER_LOST = "\r\nNO CARRIER\r\n";

int port_fd = -1;
int line_device = 0;
CallState call_state = NO_CALL;
bool modem_server_active = false;
std::string result_line;
std::deque<std::string> out_queue;
size_t head_sent = 0;

// Writes until the queue is empty or the port takes no more; in the second case it still answers
// true and the rest waits for POLLOUT. When 4 bytes of a 10-byte text are taken, head_sent is 4
// and the next write starts there.
bool write_queued() {
  while (!out_queue.empty()) {
    const std::string& head = out_queue.front();
    ssize_t n = write(port_fd, head.data() + head_sent, head.size() - head_sent);
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return true;
      report_error(19);
      return false;
    }
    head_sent += (size_t)n;
    if (head_sent == head.size()) {
      out_queue.pop_front();
      head_sent = 0;
    }
  }
  return true;
}

void write_port(const std::string& text) {
  out_queue.push_back(text);
  if (!write_queued()) modem_comm_error();
}

// ZTMODEM, when set and not empty, replaces the numbered path; otherwise device 1 gives
// /dev/ttyS1.
std::string device_path(int device) {
  const char* path = getenv("ZTMODEM");
  if (path && *path) return path;
  char name[32];
  snprintf(name, sizeof name, "/dev/ttyS%d", device);
  return name;
}

// Only what a dial string may hold: digits, the dial modifiers and pauses.
bool is_dial_string(const char* number) {
  // A carriage return is not in the set, so the number cannot end the ATD line and start another
  // command.
  if (!number || !*number || strlen(number) > 40) return false;
  for (const char* c = number; *c; c++)
    if (!strchr("0123456789+*#,WwPpTt ", *c)) return false;
  return true;
}

void hung_up(const char* reason) {
  log_status("<-x-> Disconnected : %s", reason);
  free_call();
  free_line();
  dde_send_to_main(DDE_NOTIFY_DISCONNECTED, 0, 0, 0, nullptr);
}

void connected() {
  log_status(modem_server_active ? "<---> Remote client connected" : "<---> Connected to remote computer");
  call_state = CONNECTED;
  dde_send_to_main(DDE_NOTIFY_CONNECTED, 0, 0, 0, nullptr);
}

void handle_result(const std::string& code) {
  if (code == "RING") {
    log_status("< I > Incoming call detected");
    if (modem_server_active && call_state == NO_CALL) {
      // The state is set before the write because abort_call, run on a write error, does nothing
      // in NO_CALL. It also keeps a further RING from sending ATA again.
      call_state = ANSWERING;
      write_port("ATA\r");
    }
    return;
  }
  if (code.compare(0, 7, "CONNECT") == 0) {
    if (call_state != NO_CALL) connected();
    return;
  }
  for (const ResultCode& r : hang_up_codes)
    if (code == r.text && call_state != NO_CALL) {
      hung_up(r.reason);
      return;
    }
}

void deliver_data(const char* data, int count) {
  if (modem_server_active) server_receive_bytes(1, data, count);
  else client_receive_bytes(data, count);
}

// Command mode: result codes line by line; the bytes after CONNECT are data.
void read_port(const char* data, int count) {
  // Of "CONNECT", CR, LF, "abc" in one block, the CR ends the code and sets CONNECTED, the LF is
  // skipped, and the next turn delivers "abc" in one piece and returns.
  for (int k = 0; k < count; k++) {
    if (call_state == CONNECTED) {
      std::string chunk(data + k, count - k);
      if (chunk.find(CARRIER_LOST) != std::string::npos) {
        hung_up("remote party disconnected");
        return;
      }
      deliver_data(data + k, count - k);
      return;
    }
    char c = data[k];
    if (c == '\r' || c == '\n') {
      std::string code;
      code.swap(result_line);
      if (!code.empty()) handle_result(code);
      // handle_result may have hung up and closed the port; the rest of the block then belongs to
      // no call.
      if (port_fd < 0) return;
      // The result code's line ends in CR LF: data starts after both.
      if (call_state == CONNECTED && c == '\r' && k + 1 < count && data[k + 1] == '\n') k++;
    } else if (result_line.size() < 80) {
      result_line += c;
    }
  }
}

}  // namespace

bool init_line(int device) {
  line_device = device;
  if (port_fd >= 0) return true;
  std::string path = device_path(device);
  port_fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (port_fd < 0) {
    report_error(25);
    return false;
  }
  termios tio;
  if (tcgetattr(port_fd, &tio) == 0) {
    cfmakeraw(&tio);
    // CLOCAL ignores the carrier line, so the port can be used before a call exists; HUPCL makes
    // the close in free_line hang up.
    tio.c_cflag |= CREAD | CLOCAL | HUPCL;
    cfsetispeed(&tio, B57600);
    cfsetospeed(&tio, B57600);
    tcsetattr(port_fd, TCSANOW, &tio);
  }
  result_line.clear();
  out_queue.clear();
  head_sent = 0;
  log_trace("init_line, modem device [%d]", device);
  return true;
}

void free_line() {
  if (port_fd < 0) return;
  // Closing with HUPCL lowers DTR, which ends a call on the modem.
  if (close(port_fd) != 0) report_error(26);
  port_fd = -1;
  out_queue.clear();
  head_sent = 0;
  log_trace("free_line");
}

bool make_call(const char* number) {
  if (port_fd < 0 || !is_dial_string(number)) {
    report_error(27);
    return false;
  }
  call_state = DIALLING;
  write_port(std::string("ATD") + number + "\r");
  log_trace("make_call");
  log_status(" ---> Connecting to to server using modem device");
  return true;
}

void abort_call() {
  if (call_state == NO_CALL) {
    log_trace("abort_call - call == NULL!!");
    return;
  }
  free_call();
  free_line();
  log_trace("abort_call");
}

void free_call() {
  call_state = NO_CALL;
  log_trace("free_call");
}

// Does not wait for the call to be answered: the outcome arrives later as a result code. If
// dialling is refused, the port is closed again.
bool modem_connect(const char* number, int device) {
  set_modem_mode(true);
  if (!init_line(device)) return false;
  if (!make_call(number)) {
    log_trace("make_call failed, phone num [%s] modem [%d]", number ? number : "", device);
    free_line();
    return false;
  }
  return true;
}

bool modem_start_server(int device) {
  set_modem_mode(true);
  if (!init_line(device)) return false;
  modem_server_active = true;
  log_status("< I > Modem server active, waiting for incomming calls");
  return true;
}

void modem_stop_server() {
  modem_server_active = false;
  if (call_state != NO_CALL) abort_call();
  else free_line();
  log_status("< I > Modem server stopped");
}

bool is_modem_server() { return modem_server_active; }
bool is_modem_connected() { return call_state == CONNECTED; }

void modem_send(const char* line) {
  if (port_fd < 0 || call_state != CONNECTED) {
    log_trace("MODEM : not connected");
    return;
  }
  write_port(line);
}

int modem_get_state() { return 0; }

void modem_comm_error() {
  log_status("< ! > Modem communication error, disconnecting ... (see net. module log window for details");
  abort_call();
}

void modem_shutdown() {
  modem_server_active = false;
  free_call();
  free_line();
}

int modem_poll_fd() { return port_fd; }
// POLLOUT is asked for only while text is queued; an idle port is usually writable and would wake
// the poll again and again.
short modem_poll_events() { return (short)(POLLIN | (out_queue.empty() ? 0 : POLLOUT)); }

void modem_handle_events(short revents) {
  if (port_fd < 0) return;
  // Input is handled before a hang-up reported along with it, so bytes that have already arrived
  // are still read.
  if (revents & POLLIN) {
    char buffer[2048];
    ssize_t n = read(port_fd, buffer, sizeof buffer);
    if (n > 0) {
      read_port(buffer, (int)n);
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
      if (call_state != NO_CALL) hung_up("remote party disconnected");
      return;
    }
  } else if (revents & (POLLHUP | POLLERR)) {
    if (call_state != NO_CALL) hung_up("remote party disconnected");
    else free_line();
    return;
  }
  // read_port may have closed the port, so it is checked again before writing.
  if (port_fd >= 0 && (revents & POLLOUT) && !write_queued()) modem_comm_error();
}
