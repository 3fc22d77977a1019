// What the module sends to the bridge program and shows in its window,
// captured for the tests, and small loopback helpers.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "net/link_message.h"
#include "tests/netmodule/loopback_port.h"

struct SentMessage {
  LinkHeader header;
  std::string payload;
};

// Installs a channel that is always connected and records every message,
// and a window sink that records every line.
void capture_module_output();
extern std::vector<SentMessage> sent_to_main;
extern std::vector<std::string> window_lines;
bool window_has(const std::string& text);
// The 205 lines the bridge program got (wp 1 client side, 2 server side).
std::vector<SentMessage> net_lines(uint32_t wp);

// Drives the module until the condition holds (true) or 3 s pass.
bool poll_until(const std::function<bool()>& done);
// A plain client socket connected to 127.0.0.1:port (blocking), or -1.
int connect_loopback(int port);
void send_all(int fd, const std::string& text);
// Reads lines from a blocking socket into *lines until count are there or
// the time is up (the module is driven meanwhile).
bool read_lines(int fd, size_t count, std::vector<std::string>* lines, std::string* rest);
