/*
 * Keeps a two-way link to a separate network process. Commands leave through to_module, while the
 * process delivers its notifications to own_service, whose execute handler is netdde_receive.
 * netdde_send calls make_link first, so the link comes up on demand: probe for a running process,
 * launch one if none answers, connect, then register the own service. module_connected and
 * module_started steer all of this. Received lines end in the handlers stored by the setters near
 * the end.
 */
#include "net/module_link.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/game_state.h"
#include "core/log.h"
#include "core/window_hooks.h"
#include "files/config_record.h"
#include "files/game_log.h"
#include "net/link_message.h"
#include "net/net_events.h"
#include "platform/dialog_program.h"
#include "platform/local_link.h"
#include "platform/system.h"

namespace {

const char* const LOG_TAG = "NETDDE";
const int START_FAILED_TEXT = 315;
const int EXIT_TIMEOUT_MS = 2000;
// The module is started without waiting: it is given this long to register
// its service.
const int CONNECT_TRIES = 50;
// 50 tries with 100 ms between them give the module about 5 seconds to appear.
const int CONNECT_PAUSE_MS = 100;
const int LOGGED_CHARS = 62;

owl::LocalLinkClient to_module;
owl::LocalLinkServer own_service;
bool module_connected = false;
// Also true when probe_net_module found a module already running. It therefore does not prove that
// this program launched one; module_process tells that.
bool module_started = false;
// Set while free_dde_connection asks for the exit, so that module_lost does not report the
// expected end as a loss.
bool closing = false;
std::string instance_suffix;
int used_tcp_port = 1100;
std::string module_program;
long module_process = 0;
NetLineHandler server_line_handler = nullptr;
NetLineHandler client_line_handler = nullptr;
NetLineHandler bc_line_handler = nullptr;
NetModuleLostHandler lost_handler = nullptr;

bool traced() { return get_log_amount(LOG_DEBUG) >= 4; }

void game_log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void game_log(const char* format, ...) {
  // Longer text is cut to fit by vsnprintf, so a long message line cannot overrun the buffer.
  char text[1400];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  write_to_game_log(text);
}

void log_message_text(const char* direction, const std::string& message) {
  if (!traced()) return;
  std::string shown = message.substr(0, LOGGED_CHARS);
  if (message.size() > (size_t)LOGGED_CHARS) shown += "...";
  log_message(LOG_DEBUG, "- %s %s %s\n", LOG_TAG, direction, shown.c_str());
}

std::string module_service() { return link_service_name(NET_MODULE_SERVICE, get_net_instance_suffix()); }
std::string client_service() { return link_service_name(NET_CLIENT_SERVICE, get_net_instance_suffix()); }

// Disconnect callback of the connection made in connect_module. It acts only while the link counts
// as up, so one loss is reported once. The flags are cleared before the windows and lost_handler
// are called, because these may send a command and must then find the link down.
void module_lost() {
  if (closing || !module_connected) return;
  module_connected = false;
  module_started = false;
  module_process = 0;
  own_service.Stop();
  net_log_error("network module ended");
  game_log("- NET network module ended\n");
  notify_net_windows(WM_NET_DISCONNECTED, 0, 0);
  if (lost_handler) lost_handler();
}

// Launches the module and returns without waiting for its service; connect_module does the
// waiting. Only a positive result of run_program counts as started.
bool start_module() {
  std::vector<std::string> argv;
  argv.push_back(module_program.empty() ? owl::get_program_folder() + "/z-net" : module_program);
  if (has_own_ip_address()) {
    argv.push_back("-a");
    argv.push_back(get_own_ip_address());
  }
  // This is the suffix module_service() and client_service() use as well, so both sides agree on
  // the names.
  argv.push_back("-s");
  argv.push_back(get_net_instance_suffix());
  if (used_tcp_port != 1100) {
    argv.push_back("-p");
    argv.push_back(std::to_string(used_tcp_port));
  }
  // The joined line serves the logs only; run_program gets the separate arguments.
  std::string line;
  for (const std::string& a : argv) line += (line.empty() ? "" : " ") + a;
  log_message(LOG_DEBUG, "- %s starting: %s\n", LOG_TAG, line.c_str());
  long pid = run_program(argv);
  if (pid > 0) {
    module_started = true;
    module_process = pid;
    return true;
  }
  // The message box hook may be unset; the game log gets the failure either way.
  if (window_hooks.ask_message_box) window_hooks.ask_message_box(4, MB_OK, START_FAILED_TEXT, nullptr);
  game_log("- %s execution failed, error :%ld\n", line.c_str(), pid);
  return false;
}

owl::LocalLinkHandlers own_service_handlers() {
  owl::LocalLinkHandlers h;
  h.on_execute = [](const std::string& data) { netdde_receive(data); };
  return h;
}

// Repeats only while module_started says that a module should be coming up. When the launch
// failed, a single attempt is made and the caller is not held up for the whole wait.
bool connect_module() {
  owl::LocalLinkHandlers h;
  h.on_disconnect = module_lost;
  for (int k = 0; k < CONNECT_TRIES; k++) {
    if (to_module.Connect(module_service(), NET_MODULE_TOPIC, h)) return true;
    if (!module_started) break;
    usleep(CONNECT_PAUSE_MS * 1000);
  }
  return false;
}

// The own service is registered once the module's service answers: the
// module's start-up lines then find no service and do not wait for this
// program while it is still connecting.
bool make_link() {
  if (module_connected) return true;
  // The second probe runs only if the first one fails, and a launch follows only if both do. The
  // result of start_module can be ignored, since a failed launch leaves module_started false and
  // connect_module then gives up after one try.
  if (!module_started && !probe_net_module() && !probe_net_module()) start_module();
  if (!connect_module()) {
    net_log_error("cannot connect to network module");
    game_log("- NET DdeConnect to %s failed\n", module_service().c_str());
    return false;
  }
  if (!own_service.IsRunning() && !own_service.Start(client_service(), own_service_handlers())) {
    net_log_error("dde name service error");
    game_log("- NET DdeNameService for %s failed\n", client_service().c_str());
    to_module.Disconnect();
    return false;
  }
  // Set last, so true means that both directions are up. If the own service fails, the outgoing
  // connection is dropped again and no half link remains.
  module_connected = true;
  return true;
}

// The network kind picks the receiver: 1 the own client, 2 the Table Manager client. For another
// kind the line is logged as an error and dropped.
void handle_client_line(const char* line) {
  int kind = get_net_kind();
  NetLineHandler handler = kind == 2 ? bc_line_handler : kind == 1 ? client_line_handler : nullptr;
  if (kind != 1 && kind != 2) net_log_error("Unknown client type");
  else if (handler) handler(line, 0);
  else net_log_error("no handler for network line of kind %d", kind);
}

}  // namespace

bool start_net_link() { return make_link(); }

bool netdde_send(uint32_t id, uint32_t wp, uint32_t lp1, uint32_t lp2, uint32_t len, const char* payload) {
  if (!make_link()) return false;
  LinkHeader h;
  h.id = id;
  h.wp = wp;
  h.lp1 = lp1;
  h.lp2 = lp2;
  h.len = len;
  // A TCP/IP connect or server start carries the port set now, which may
  // differ from the one the module was started with.
  if ((id == 101 || id == 103) && wp == 0 && lp2 == 0) h.lp2 = (uint32_t)used_tcp_port;
  std::string message = format_link_message(h, payload);
  log_message_text("net<-", message);
  // The length is one more than the text, so the terminating zero travels with the message.
  if (!to_module.Execute(std::string(message.c_str(), message.size() + 1))) {
    net_log_error("cannot send dde message to net module");
    game_log("- NET DdeClientTransaction failed\n");
    game_log("- m:%s\n", message.c_str());
    // The module is gone: the next command sets the link up again.
    to_module.Disconnect();
    own_service.Stop();
    module_connected = false;
    // Clearing this too makes the next make_link probe afresh and, if nothing answers, launch a
    // new module.
    module_started = false;
    return false;
  }
  return true;
}

// Tests with a throwaway connection that has empty handlers, so closing it never reaches
// module_lost. Success sets module_started, which keeps make_link from launching a second module.
bool probe_net_module() {
  if (module_connected || module_started) return true;
  owl::LocalLinkClient probe;
  if (!probe.Connect(module_service(), NET_MODULE_TOPIC, owl::LocalLinkHandlers())) return false;
  probe.Disconnect();
  module_started = true;
  return true;
}

void free_dde_connection() {
  if (traced()) log_message(LOG_DEBUG, "- %s free_dde_connection\n", LOG_TAG);
  if (module_connected) {
    closing = true;
    std::string reply;
    // A refused or late answer is only logged; the link is taken down all the same. The own
    // service stays registered until this request is over.
    if (!to_module.Request("EXIT", &reply, EXIT_TIMEOUT_MS)) {
      net_log_error("request not processed");
      game_log("- NET DdeClientTransaction failed for %s\n", "EXIT");
    }
    to_module.Disconnect();
    closing = false;
  }
  own_service.Stop();
  module_connected = false;
}

bool is_net_module_connected() { return module_connected; }
int get_modem_device() { return 0; }

const char* get_net_instance_suffix() {
  if (instance_suffix.empty()) {
    char text[8];
    // Log number 107 gives 107 % 100 = 7 and so "07". The result is kept, so the service names
    // stay the same if the log number changes later.
    snprintf(text, sizeof text, "%02d", get_log_number() % 100);
    instance_suffix = text;
  }
  return instance_suffix.c_str();
}

void netdde_receive(const std::string& data) {
  std::string link_text(data.c_str());  // up to the terminator
  log_message_text("net->", link_text);
  LinkHeader h;
  const char* payload = nullptr;
  if (!parse_link_message(link_text.c_str(), &h, &payload)) {
    net_log_error("invalid message format");
    game_log("- NET Invalid message format, msg:\n- %s\n", link_text.c_str());
    return;
  }
  switch (h.id) {
    case DDE_NOTIFY_LOG_TEXT: net_log_list_append(payload); break;
    case DDE_NOTIFY_CONNECT_FAILED: notify_net_windows(WM_NET_CONNECT_FAILED, 0, 0); break;
    case DDE_NOTIFY_CONNECTED: notify_net_windows(WM_NET_CONNECTED, 0, 0); break;
    case DDE_NOTIFY_DISCONNECTED: notify_net_windows(WM_NET_DISCONNECTED, 0, 0); break;
    // wp names the receiver: 2 is the local server, with lp2 as the slot, and 1 is whichever
    // client the network kind selects.
    case DDE_NOTIFY_NET_MSG:
      if (h.wp == 2) {
        if (server_line_handler) server_line_handler(payload, (int)h.lp2);
        else net_log_error("no handler for network line of the server");
      } else if (h.wp == 1) {
        handle_client_line(payload);
      } else {
        net_log_error("DDE_NOTIFY_NET_MSG - invalid msg type");
      }
      break;
    default: net_log_error("unknown message"); break;
  }
}

void set_server_line_handler(NetLineHandler handler) { server_line_handler = handler; }
void set_client_line_handler(NetLineHandler handler) { client_line_handler = handler; }
void set_bc_line_handler(NetLineHandler handler) { bc_line_handler = handler; }
void set_net_module_lost_handler(NetModuleLostHandler handler) { lost_handler = handler; }
void set_net_module_program(const std::string& path) { module_program = path; }
long get_net_module_process() { return module_process; }

// Does not touch a running module. The new port reaches it with the next command 101 or 103 that
// has wp 0 and lp2 0; a port given by the caller in lp2 is kept.
void set_used_tcp_port(int port) {
  used_tcp_port = port;
  if (get_log_amount(LOG_DEBUG) > 3) log_message(LOG_DEBUG, "- %s set_used_tcp_port %d\n", LOG_TAG, port);
}

int get_used_tcp_port(bool* is_default) {
  if (is_default) *is_default = used_tcp_port == 1100;
  return used_tcp_port;
}
