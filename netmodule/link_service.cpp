/*
 * Joins the local link to the command code in both directions. Incoming commands and requests
 * reach link_server, whose handlers pass them on. Outgoing messages go through to_main, whose
 * functions are handed over as the channel once the service has started. The count of open
 * conversations tells the command code when the last one has ended.
 */
#include "netmodule/link_service.h"

#include <cstdint>
#include <string>

#include "net/link_message.h"
#include "netmodule/link_commands.h"
#include "netmodule/module_log.h"
#include "netmodule/module_options.h"
#include "platform/local_link.h"

namespace {

owl::LocalLinkServer link_server;
owl::LocalLinkClient to_main;
int open_conversations = 0;

bool main_connected() { return to_main.IsConnected(); }

bool connect_main() {
  return to_main.Connect(link_service_name(NET_CLIENT_SERVICE, get_instance_suffix()), NET_CLIENT_TOPIC,
                         owl::LocalLinkHandlers());
}

// The message goes with its terminator, as the bridge program reads it.
bool send_main(const std::string& message) { return to_main.Execute(std::string(message.c_str(), message.size() + 1)); }

void disconnect_main() { to_main.Disconnect(); }

const MainChannel channel = {main_connected, connect_main, send_main, disconnect_main};

owl::LocalLinkHandlers service_handlers() {
  owl::LocalLinkHandlers h;
  h.on_connect = [](const std::string&) {
    log_trace("DDE client connected");
    open_conversations++;
    return true;
  };
  h.on_execute = [](const std::string& data) { dde_execute_command(data.data(), data.size()); };
  h.on_request = [](const std::string& item, std::string* reply) {
    uint32_t numbers[5];
    // c_str() ends at the first NUL, so an item sent with its terminator still matches; the 31
    // characters kept are more than either known name needs.
    if (!dde_answer_request(item.substr(0, 31).c_str(), numbers)) return false;
    // The reply is raw memory: five numbers of 4 bytes, 20 in all, in the machine's byte order.
    reply->assign((const char*)numbers, sizeof numbers);
    return true;
  };
  h.on_disconnect = [] {
    if (open_conversations > 0) open_conversations--;
    dde_conversation_ended(open_conversations == 0);
  };
  return h;
}

}  // namespace

bool dde_server_start() {
  std::string name = link_service_name(NET_MODULE_SERVICE, get_instance_suffix());
  if (!link_server.Start(name, service_handlers())) {
    report_error(13);
    return false;
  }
  set_main_channel(&channel);
  log_trace("DDE server started, service name [%s]", name.c_str());
  return true;
}

void dde_server_stop() {
  if (!link_server.IsRunning()) return;
  // The channel is withdrawn first, so later status lines are not sent through a conversation that
  // is being closed.
  set_main_channel(nullptr);
  to_main.Disconnect();
  link_server.Stop();
  log_trace("DDE server stopped");
}
