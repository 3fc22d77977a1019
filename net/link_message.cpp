/*
 * Writes and reads the text header that carries five numbers ahead of a payload, and names the two
 * ends of the link.
 */
#include "net/link_message.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

const char* const NET_MODULE_SERVICE = "z-net-server";
const char* const NET_CLIENT_SERVICE = "z-net-client";
const char* const NET_MODULE_TOPIC = "local-link";
const char* const NET_CLIENT_TOPIC = "server_link";

std::string link_service_name(const char* base, const char* suffix) {
  std::string name = base;
  if (suffix && *suffix) name += std::string("-") + suffix;
  return name;
}

// h.len is written as given and is not computed from the payload. Five ten-digit numbers make a
// header of 86 characters, well within the buffer.
std::string format_link_message(const LinkHeader& h, const char* payload) {
  char header[128];
  snprintf(header, sizeof header, "| id:{%" PRIu32 "} wp:{%" PRIu32 "} lp1:{%" PRIu32 "} lp2:{%" PRIu32
           "} len:{%" PRIu32 "} |", h.id, h.wp, h.lp1, h.lp2, h.len);
  std::string out = header;
  if (payload) out += payload;
  return out;
}

bool parse_link_message(const char* text, LinkHeader* h, const char** payload) {
  if (!text) return false;
  int end = 0;
  LinkHeader r;
  // The count of 5 alone does not show that the last brace was there; end stays 0 unless it
  // matched. Reading into r leaves *h untouched on failure.
  if (sscanf(text, "| id:{%" SCNu32 "} wp:{%" SCNu32 "} lp1:{%" SCNu32 "} lp2:{%" SCNu32 "} len:{%" SCNu32 "}%n",
             &r.id, &r.wp, &r.lp1, &r.lp2, &r.len, &end) != 5 || end == 0)
    return false;
  // The payload begins after the first bar at a position of 1 or more.
  const char* bar = text[0] ? strchr(text + 1, '|') : nullptr;
  if (!bar) return false;
  *h = r;
  // The payload is not copied, so text must live as long as it is used.
  if (payload) *payload = bar + 1;
  return true;
}
