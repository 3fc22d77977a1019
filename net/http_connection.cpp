/*
 * Opens an IPv4 connection, with TLS if wanted, and moves bytes over it. Each wait is cut into
 * slices of 200 ms, and between slices the loops look at the cancel flag and the time limit, so a
 * blocking call ends soon after a cancel. Whether c->ssl is set decides if sending and receiving
 * go through TLS. A failed connection_open leaves its socket and session in the record, so
 * connection_close is needed after a failure too. The TLS context is shared by all connections and
 * guarded by tls_lock.
 */
#include "net/http_connection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace {

const int SLICE_MS = 200;            // how often a blocking call looks at the cancel flag
const int CONNECT_LIMIT_MS = 30000;  // connecting and the TLS handshake
const int SILENCE_LIMIT_MS = 120000; // a server that sends nothing for this long has failed

std::mutex tls_lock;
SSL_CTX* tls_context = nullptr;
std::string trusted_file;  // the tests' certificates; empty: the system's store

// A TLS session on the shared context, which is made at the first use (the
// session holds its own reference to the context).
SSL* new_tls_session() {
  // Guards both the making of the context and trusted_file, which trust_only_certificates_of may
  // change from another thread.
  std::lock_guard<std::mutex> hold(tls_lock);
  if (tls_context) return SSL_new(tls_context);
  tls_context = SSL_CTX_new(TLS_client_method());
  if (!tls_context) return nullptr;
  SSL_CTX_set_min_proto_version(tls_context, TLS1_2_VERSION);
  // Makes the handshake fail on a certificate that does not lead to a trusted root; the host name
  // is checked through the settings in tls_handshake.
  SSL_CTX_set_verify(tls_context, SSL_VERIFY_PEER, nullptr);
  if (trusted_file.empty())
    SSL_CTX_set_default_verify_paths(tls_context);
  else
    SSL_CTX_load_verify_locations(tls_context, trusted_file.c_str(), nullptr);
  // A server that closes the connection without the TLS closing message then counts as a normal
  // end of data, not as an error.
  SSL_CTX_set_options(tls_context, SSL_OP_IGNORE_UNEXPECTED_EOF);
  return SSL_new(tls_context);
}

void note(const http_connection* c, const char* operation, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void note(const http_connection* c, const char* operation, const char* format, ...) {
  if (!c->log) return;
  // Longer messages are cut to 599 characters.
  char text[600];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  c->log(operation, text);
}

// A positive limit_ms replaces both built-in limits, this one and the silence limit.
int connect_limit(const http_connection* c) { return c->limit_ms > 0 ? c->limit_ms : CONNECT_LIMIT_MS; }
int silence_limit(const http_connection* c) { return c->limit_ms > 0 ? c->limit_ms : SILENCE_LIMIT_MS; }

long long now_ms() {
  using namespace std::chrono;
  // The steady clock does not jump when the system time is set, so the limits stay right.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool cancelled(const http_connection* c) { return c->cancel && c->cancel->load(); }

// True when the wait that began at start has passed the limit (and marks it).
bool past(http_connection* c, long long start, int limit) {
  if (now_ms() - start <= limit) return false;
  c->timed_out = true;
  return true;
}

const char* tls_error_text() {
  // One buffer per thread; the text holds until the next call on the same thread.
  static thread_local char text[256];
  unsigned long e = ERR_get_error();
  if (!e) return "no details";
  ERR_error_string_n(e, text, sizeof text);
  return text;
}

// Non-blocking connect, waited for in slices.
bool connect_in_slices(http_connection* c, const sockaddr_in& address) {
  // The flags are kept so that the socket can return to blocking mode once connected.
  int flags = fcntl(c->socket, F_GETFL, 0);
  fcntl(c->socket, F_SETFL, flags | O_NONBLOCK);
  int rc = connect(c->socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  if (rc != 0 && errno != EINPROGRESS) return false;
  long long start = now_ms();
  while (rc != 0) {
    if (cancelled(c) || past(c, start, connect_limit(c))) return false;
    pollfd p{c->socket, POLLOUT, 0};
    int n = poll(&p, 1, SLICE_MS);
    if (n < 0 && errno != EINTR) return false;
    if (n > 0) {
      // A writable socket only means that the attempt has ended; SO_ERROR tells how. Its code is
      // copied to errno, where connection_open picks it up.
      int err = 0;
      socklen_t len = sizeof err;
      getsockopt(c->socket, SOL_SOCKET, SO_ERROR, &err, &len);
      if (err != 0) {
        errno = err;
        return false;
      }
      rc = 0;
    }
  }
  fcntl(c->socket, F_SETFL, flags);
  // The socket blocks again, but each call gives up after 200,000 microseconds with EAGAIN.
  // Without this a silent server would hold a read, and a cancel would go unnoticed.
  timeval slice{0, SLICE_MS * 1000};
  setsockopt(c->socket, SOL_SOCKET, SO_RCVTIMEO, &slice, sizeof slice);
  setsockopt(c->socket, SOL_SOCKET, SO_SNDTIMEO, &slice, sizeof slice);
  return true;
}

bool is_retry(int ssl_error) { return ssl_error == SSL_ERROR_WANT_READ || ssl_error == SSL_ERROR_WANT_WRITE; }
bool is_timeout() { return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR; }

bool tls_handshake(http_connection* c, const char* host) {
  c->ssl = new_tls_session();
  if (!c->ssl) return false;
  SSL_set_fd(c->ssl, c->socket);
  in_addr ip;
  // A numeric address is checked against the addresses in the certificate. A name is checked as a
  // host name and also sent to the server, which may need it to pick the certificate.
  if (inet_pton(AF_INET, host, &ip) == 1) {
    X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(c->ssl), host);
  } else {
    SSL_set_tlsext_host_name(c->ssl, host);
    SSL_set1_host(c->ssl, host);
  }
  long long start = now_ms();
  for (;;) {
    int rc = SSL_connect(c->ssl);
    if (rc == 1) return true;
    int err = SSL_get_error(c->ssl, rc);
    // A slice that ran out is no failure: SSL_connect is called again and carries on with the same
    // handshake.
    bool retry = is_retry(err) || (err == SSL_ERROR_SYSCALL && is_timeout());
    if (!retry || cancelled(c) || past(c, start, connect_limit(c))) {
      long verify = SSL_get_verify_result(c->ssl);
      note(c, "connection_open", "TLS handshake failed: %s (certificate check: %s)", tls_error_text(),
            X509_verify_cert_error_string(verify));
      return false;
    }
  }
}

}  // namespace

// A dotted address is taken without a lookup, and then error is left alone. Otherwise the first
// IPv4 result is used. The address is in network byte order.
int get_addr_from_nameserver(const char* host, uint32_t* address, int* error) {
  in_addr dotted;
  if (inet_pton(AF_INET, host, &dotted) == 1) {
    *address = dotted.s_addr;
    return 0;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* result = nullptr;
  int rc = getaddrinfo(host, nullptr, &hints, &result);
  if (error) *error = rc;
  if (rc != 0 || !result) return -1;
  *address = reinterpret_cast<sockaddr_in*>(result->ai_addr)->sin_addr.s_addr;
  freeaddrinfo(result);
  return 0;
}

// What error holds depends on the result: a getaddrinfo code for CONNECTION_NO_ADDRESS, an errno
// value when the socket or the connect failed. A failed handshake leaves it 0 and puts the details
// in the log.
int connection_open(http_connection* c, const char* host, int port, bool tls, int* error) {
  *error = 0;
  uint32_t ip = 0;
  if (get_addr_from_nameserver(host, &ip, error) != 0) {
    note(c, "connection_open", "getaddrinfo failed, code = %d", *error);
    return CONNECTION_NO_ADDRESS;
  }
  // In network order the first byte in memory is the first number of the address, on any machine.
  const unsigned char* b = reinterpret_cast<const unsigned char*>(&ip);
  note(c, "connection_open", "Resolved server %s ip = %d.%d.%d.%d", host, b[0], b[1], b[2], b[3]);
  c->socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (c->socket < 0) {
    *error = errno;
    note(c, "connection_open", "socket creation failed, code = %d", errno);
    return CONNECTION_FAILED;
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons((uint16_t)port);
  address.sin_addr.s_addr = ip;
  if (!connect_in_slices(c, address)) {
    *error = errno;
    note(c, "connection_open", "connect failed, code = %d", errno);
    return CONNECTION_REFUSED;
  }
  if (tls && !tls_handshake(c, host)) return CONNECTION_REFUSED;
  note(c, "connection_open", "connected%s", tls ? " (TLS)" : "");
  return CONNECTION_OK;
}

bool connection_send(http_connection* c, const char* data, size_t length) {
  size_t sent = 0;
  // Restarted after each piece that goes out, so the limit applies to a stall and not to the whole
  // transfer.
  long long last = now_ms();
  while (sent < length) {
    if (cancelled(c) || past(c, last, silence_limit(c))) return false;
    long n;
    if (c->ssl) {
      n = SSL_write(c->ssl, data + sent, (int)(length - sent));
      if (n <= 0) {
        int err = SSL_get_error(c->ssl, (int)n);
        // On a retry sent has not moved, so SSL_write gets the same data again, as OpenSSL
        // requires.
        if (is_retry(err) || (err == SSL_ERROR_SYSCALL && is_timeout())) continue;
        return false;
      }
    } else {
      // Without MSG_NOSIGNAL, writing to a connection the server has closed would raise SIGPIPE
      // and end the program.
      n = send(c->socket, data + sent, length - sent, MSG_NOSIGNAL);
      if (n < 0) {
        if (is_timeout()) continue;
        return false;
      }
    }
    sent += (size_t)n;
    last = now_ms();
  }
  return true;
}

// Returns the bytes read, 0 at the end of the data, and -1 on an error, a cancel or a timeout;
// timed_out marks the last case. The silence limit starts afresh with each call.
long connection_recv(http_connection* c, char* buffer, size_t size) {
  long long start = now_ms();
  for (;;) {
    if (cancelled(c) || past(c, start, silence_limit(c))) return -1;
    if (c->ssl) {
      int n = SSL_read(c->ssl, buffer, (int)size);
      if (n > 0) return n;
      int err = SSL_get_error(c->ssl, n);
      if (err == SSL_ERROR_ZERO_RETURN) return 0;
      if (is_retry(err) || (err == SSL_ERROR_SYSCALL && is_timeout())) continue;
      // A system error without an errno code is a connection that simply ended, so it is reported
      // as the end of data.
      if (err == SSL_ERROR_SYSCALL && errno == 0) return 0;
      return -1;
    }
    long n = recv(c->socket, buffer, size, 0);
    if (n >= 0) return n;
    if (!is_timeout()) return -1;
  }
}

void connection_close(http_connection* c) {
  // The session goes before the socket it works on. Both fields are reset, so a second call does
  // nothing.
  if (c->ssl) {
    SSL_free(c->ssl);
    c->ssl = nullptr;
  }
  if (c->socket >= 0) {
    if (close(c->socket) != 0) note(c, "connection_close", "closesocket failed, code = %d", errno);
    c->socket = -1;
  }
}

void trust_only_certificates_of(const char* pem_file) {
  std::lock_guard<std::mutex> hold(tls_lock);
  // A null pem_file goes back to the system's store.
  trusted_file = pem_file ? pem_file : "";
  SSL_CTX_free(tls_context);  // made again with the new store at the next handshake
  tls_context = nullptr;
}
