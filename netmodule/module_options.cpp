/*
 * Splits the module's command line into a local address, an instance suffix and a TCP port, and
 * keeps them for the getters. Each parse first resets the values to their defaults, so nothing
 * survives from an earlier line. Pointers from the getters refer to the stored strings and last
 * until the next parse.
 */
#include "netmodule/module_options.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
std::string command_line_copy;
std::string local_address;
std::string instance_suffix;
int module_tcp_port = DEFAULT_TCP_PORT;
}  // namespace

void parse_command_line(const char* line) {
  command_line_copy = line ? line : "";
  local_address.clear();
  instance_suffix.clear();
  module_tcp_port = DEFAULT_TCP_PORT;
  const std::string& s = command_line_copy;
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '-' && i + 1 < s.size() && (s[i + 1] == 'a' || s[i + 1] == 'p' || s[i + 1] == 's')) {
      char option = s[i + 1];
      i += 2;
      if (i < s.size() && s[i] == ' ') i++;
      size_t start = i;
      while (i < s.size() && s[i] != ' ' && s[i] != '-') i++;
      std::string value = s.substr(start, i - start);
      if (option == 'a') local_address = value;
      else if (option == 's') instance_suffix = value;
      else module_tcp_port = atoi(value.c_str());
    } else {
      i++;  // blanks and unknown tokens
    }
  }
}

const char* get_command_line() { return command_line_copy.c_str(); }
bool has_local_address() { return !local_address.empty(); }
const char* get_local_address() { return local_address.c_str(); }

bool parse_local_address(unsigned char out[4]) {
  int b[4];
  if (sscanf(local_address.c_str(), "%d.%d.%d.%d", &b[0], &b[1], &b[2], &b[3]) != 4) return false;
  for (int k = 0; k < 4; k++) {
    // Earlier bytes of out are already written when a later number fails, so out counts only on
    // true.
    if (b[k] < 0 || b[k] > 255) return false;
    out[k] = (unsigned char)b[k];
  }
  return true;
}

int get_tcp_port() { return module_tcp_port; }
void set_tcp_port(int port) { module_tcp_port = port; }
const char* get_instance_suffix() { return instance_suffix.c_str(); }
