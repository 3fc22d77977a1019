// The message between the bridge program and its network module, the same
// form in both directions: the header "| id:{..} wp:{..} lp1:{..} lp2:{..}
// len:{..} |" followed directly by the payload.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Commands from the bridge program to the module.
enum : uint32_t {
  DDE_CMD_CONNECT = 101,
  DDE_CMD_DISCONNECT = 102,
  DDE_CMD_START_SERVER = 103,
  DDE_CMD_STOP_SERVER = 104,
  DDE_CMD_NET_COMMAND = 105,
  DDE_CMD_RESEND_MESSAGE = 106,
  DDE_CMD_DIRECT_MESSAGE = 107,
};

// Notifications from the module to the bridge program.
enum : uint32_t {
  DDE_NOTIFY_LOG_TEXT = 201,
  DDE_NOTIFY_CONNECT_FAILED = 202,
  DDE_NOTIFY_CONNECTED = 203,
  DDE_NOTIFY_DISCONNECTED = 204,
  DDE_NOTIFY_NET_MSG = 205,
};

// The service of the module and the bridge program's own service (each ends
// in a hyphen and the instance number when there is one), and their topics.
extern const char* const NET_MODULE_SERVICE;  // "z-net-server"
extern const char* const NET_CLIENT_SERVICE;  // "z-net-client"
extern const char* const NET_MODULE_TOPIC;    // "local-link"
extern const char* const NET_CLIENT_TOPIC;    // "server_link"
// The longest message the module reads, header and terminator included.
const size_t LINK_MESSAGE_MAX = 1152;

struct LinkHeader {
  uint32_t id = 0, wp = 0, lp1 = 0, lp2 = 0, len = 0;
};

// "name" or "name-suffix".
std::string link_service_name(const char* base, const char* suffix);
// The header and the payload (none: nullptr).
std::string format_link_message(const LinkHeader& h, const char* payload);
// True when the header gives exactly five numbers; *payload points into text
// after the header's closing bar (may be empty).
bool parse_link_message(const char* text, LinkHeader* h, const char** payload);
