/*
 * Turns the bridge program's messages into actions on the peer link, over modem or TCP/IP, and
 * carries notifications back. A connect or server command sets modem_mode, which later decides
 * what a disconnect or stop acts on. Notifications and log text leave through the installed
 * channel and are dropped while there is none. An exit request sets a flag and calls the exit
 * handler if one is set; it comes from an EXIT item or from the end of the last conversation.
 */
#include "netmodule/link_commands.h"

#include <cstring>

#include "net/link_message.h"
#include "netmodule/modem_link.h"
#include "netmodule/module_log.h"
#include "netmodule/module_options.h"
#include "netmodule/peer_tcp.h"

namespace {

const MainChannel* channel = nullptr;
bool modem_mode = false;
bool exit_requested = false;
bool commands_seen = false;  // a bridge program has used the module
void (*exit_handler)() = nullptr;
void (*command_done_handler)() = nullptr;

void request_exit() {
  exit_requested = true;
  if (exit_handler) exit_handler();
}

void send_log_text(const char* text) {
  if (!dde_connect_main_program()) return;
  dde_send_to_main(DDE_NOTIFY_LOG_TEXT, 0, 0, 0, text);
}

// A port in lp2 of a TCP/IP connect or server command: the bridge program's
// current setting, which may differ from the one the module was started with.
void take_port(const LinkHeader& h) {
  // 0 or a number above 65535 keeps the current port: 5000 is taken, 70000 is not.
  if (h.lp2 > 0 && h.lp2 <= 65535) set_tcp_port((int)h.lp2);
}

}  // namespace

void set_main_channel(const MainChannel* c) {
  channel = c;
  set_main_log_sink(c ? send_log_text : nullptr);
}

bool is_main_program_connected() { return channel && channel->is_connected(); }

// Opens the conversation when first needed. send_log_text calls this before sending;
// dde_send_to_main does not, so a notification alone never opens one.
bool dde_connect_main_program() {
  if (!channel) return false;
  if (channel->is_connected()) return true;
  if (!channel->connect()) {
    report_error(14);
    return false;
  }
  log_trace("DDE connected to main program");
  return true;
}

void dde_send_to_main(uint32_t id, uint32_t wp, uint32_t lp1, uint32_t lp2, const char* payload) {
  if (!is_main_program_connected()) return;
  LinkHeader h;
  h.id = id;
  h.wp = wp;
  h.lp1 = lp1;
  h.lp2 = lp2;
  if (!channel->send(format_link_message(h, payload))) {
    report_error(16);
    log_trace("DDE : client transaction failed (%u)", 0u);
  }
}

void dde_execute_command(const char* data, size_t size) {
  // The copy stops at the first NUL, at size or at LINK_MESSAGE_MAX, whichever comes first, so
  // data needs no terminator; the string supplies one for the parser.
  std::string message(data, strnlen(data, size < LINK_MESSAGE_MAX ? size : LINK_MESSAGE_MAX));
  LinkHeader h;
  const char* payload = nullptr;
  if (!parse_link_message(message.c_str(), &h, &payload)) {
    report_error(11);
    log_trace("DDE : invalid message received : %s", message.c_str());
    return;
  }
  const char* m = message.c_str();
  // Any message that parses counts, even one with an unknown id, and nothing resets the flag.
  commands_seen = true;
  switch (h.id) {
    case DDE_CMD_CONNECT:
      log_trace("DDE_CMD_CONNECT [%s]", m);
      modem_mode = h.wp == 1;
      if (modem_mode) {
        if (!modem_connect(payload, (int)h.lp1)) {
          log_status("< ! > Connect command failed, see net module log window for details");
          // modem_connect failed before a call was under way, so no hang-up will report it; the
          // notice goes out here with the command's own numbers.
          dde_send_to_main(DDE_NOTIFY_DISCONNECTED, h.wp, h.lp1, h.lp2, nullptr);
        }
      } else {
        take_port(h);
        tcp_client_connect(payload);
      }
      break;
    case DDE_CMD_DISCONNECT:
      log_trace("DDE_CMD_DISCONNECT [%s]", m);
      // The transport is the one remembered from the last connect or server command; h.wp of this
      // command is not looked at.
      if (modem_mode) abort_call();
      else tcp_client_disconnect();
      break;
    case DDE_CMD_START_SERVER:
      log_trace("DDE_CMD_START_SERVER [%s]", m);
      modem_mode = h.wp == 1;
      if (modem_mode) {
        if (!modem_start_server((int)h.lp1))
          log_status("< ! > Start server command failed, see net module log window for details");
      } else {
        take_port(h);
        tcp_server_start();
      }
      break;
    case DDE_CMD_STOP_SERVER:
      log_trace("DDE_CMD_STOP_SERVER [%s]", m);
      if (modem_mode) modem_stop_server();
      else tcp_server_stop();
      break;
    case DDE_CMD_NET_COMMAND:
      log_trace("DDE_CMD_NET_COMMAND [%s]", m);
      net_send_line(payload);
      break;
    case DDE_CMD_RESEND_MESSAGE:
      log_trace("DDE_CMD_RESEND_MESSAGE [%s]", m);
      resend_to_others((int)h.lp1, payload);
      break;
    case DDE_CMD_DIRECT_MESSAGE:
      log_trace("DDE_CMD_DIRECT_MESSAGE [%s]", m);
      send_direct((int)h.lp1, payload);
      break;
    default:
      break;
  }
  if (command_done_handler) command_done_handler();
}

bool dde_answer_request(const char* item, uint32_t reply[5]) {
  for (int k = 0; k < 5; k++) reply[k] = 0;
  if (strcmp(item, "EXIT") == 0) {
    log_trace("DDE_REQ_EXIT [%s]", item);
    request_exit();
    return true;
  }
  if (strcmp(item, "GET_STATE") == 0) {
    log_trace("DDE_REQ_STATE [%s]", item);
    // modem_get_state() answers 0, so the OR leaves the socket state as it is: a socket state of 4
    // gives the reply 0, 0, 4, 0, 0.
    reply[2] = (uint32_t)(sock_get_state() | modem_get_state());
    return true;
  }
  return false;
}

void dde_conversation_ended(bool last_conversation) {
  // The peer links stop at the end of any conversation, not just the last, and while the channel
  // is still installed.
  tcp_server_stop();
  tcp_client_disconnect();
  modem_shutdown();
  log_trace("DDE client disconnected");
  if (is_main_program_connected()) channel->disconnect();
  // Without its program the module has nothing to carry.
  if (last_conversation && commands_seen) request_exit();
}

bool is_modem_mode() { return modem_mode; }
void set_modem_mode(bool on) { modem_mode = on; }
bool is_exit_requested() { return exit_requested; }
void set_exit_handler(void (*handler)()) { exit_handler = handler; }
void set_command_done_handler(void (*handler)()) { command_done_handler = handler; }
