// One TCP connection to a web server, plain or over TLS (OpenSSL, with the
// system's certificate store, the certificate and the host name checked;
// SSL_CERT_FILE names another store). Every blocking call looks at the
// cancel flag several times a second, so that another thread can end a
// transfer by setting it. Used by the updater's downloads and the web
// client's requests.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

struct ssl_st;

struct http_connection {
  int socket = -1;
  ssl_st* ssl = nullptr;
  const std::atomic<bool>* cancel = nullptr;
  // Longest wait for connecting (with the TLS handshake) and for the server's
  // next bytes, in ms; 0 keeps the defaults (30 s and 120 s).
  int limit_ms = 0;
  // Set when a wait ended because the limit passed.
  bool timed_out = false;
  // Where the connection's log lines go (operation, text); none when unset.
  void (*log)(const char* operation, const char* text) = nullptr;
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
// Sends everything; false on failure, cancel or the limit.
bool connection_send(http_connection* c, const char* data, size_t length);
// Bytes received (> 0), 0 when the server closed the connection, -1 on
// failure, cancel or a long silence of the server.
long connection_recv(http_connection* c, char* buffer, size_t size);
void connection_close(http_connection* c);

// For the tests only: TLS connections opened from now on trust the
// certificates of this PEM file alone ("" goes back to the system's store).
// Nothing read from outside the program reaches it.
void trust_only_certificates_of(const char* pem_file);
