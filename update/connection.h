// One TCP connection to the update server, plain or over TLS (OpenSSL,
// with the system's certificate store; SSL_CERT_FILE names another one).
// Every blocking call looks at the cancel flag several times a second, so
// that another thread can end a download by setting it.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

struct ssl_st;

struct http_connection {
  int socket = -1;
  ssl_st* ssl = nullptr;
  const std::atomic<bool>* cancel = nullptr;
};

// Results of connection_open: 0 connected; 3 the address was not found
// (value: the resolver's code); 4 no connection (TCP or TLS handshake);
// 2 any other failure.
const int CONNECTION_OK = 0, CONNECTION_FAILED = 2, CONNECTION_NO_ADDRESS = 3,
          CONNECTION_REFUSED = 4;

// The first IPv4 address of a dotted address or a name; 0, or -1 (with the
// resolver's code in *error when given).
int get_addr_from_nameserver(const char* host, uint32_t* address, int* error = nullptr);
int connection_open(http_connection* c, const char* host, int port, bool tls, int* error);
// Sends everything; false on failure or cancel.
bool connection_send(http_connection* c, const char* data, size_t length);
// Bytes received (> 0), 0 when the server closed the connection, -1 on
// failure, cancel or a long silence of the server.
long connection_recv(http_connection* c, char* buffer, size_t size);
void connection_close(http_connection* c);
