// The module's command line ("-a address", "-p port", "-s instance") and the
// values it sets.
#pragma once

const int DEFAULT_TCP_PORT = 1100;

// Reads the options from the line (the arguments joined by blanks). A value
// runs to the next blank or '-'; other tokens are skipped.
void parse_command_line(const char* line);
const char* get_command_line();

bool has_local_address();
const char* get_local_address();
// The local address as four bytes, first number first; false when it is not
// a dotted address.
bool parse_local_address(unsigned char out[4]);
int get_tcp_port();
void set_tcp_port(int port);
const char* get_instance_suffix();
