// A small HTTP/1.1 server on 127.0.0.1 with a free port, for the
// updater's tests: keep-alive connections, HEAD and GET, answers that can be
// made wrong on purpose, and optionally TLS with a certificate made for the
// test (SSL_CERT_FILE then names it, so the client trusts it).
#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_certificate.h"

struct ssl_ctx_st;

struct LoopbackResource {
  std::string body;
  int status = 200;
  std::string version = "HTTP/1.1";
  bool no_length = false;     // no Content-Length in either answer
  long head_length = -1;      // HEAD's Content-Length (-1: the body's)
  long get_length = -1;       // GET's Content-Length (-1: the body's, -2: none)
  long send_only = -1;        // GET sends this many body bytes, then closes
  bool split_header = false;  // GET's header arrives in two parts with a pause
};

class LoopbackServer {
 public:
  explicit LoopbackServer(bool tls = false);
  ~LoopbackServer();
  int port() const { return port_; }
  // "127.0.0.1:PORT", or with https:// before it.
  std::string address() const;
  void set(const std::string& path, const LoopbackResource& resource);
  void set_body(const std::string& path, const std::string& body);
  // "HEAD /x" / "GET /x" in arrival order, and the number of connections.
  std::vector<std::string> requests();
  int connections() const { return connections_; }

 private:
  void run();
  void serve(int fd);
  int listen_fd_ = -1;
  int port_ = 0;
  bool tls_;
  ssl_ctx_st* tls_context_ = nullptr;
  std::unique_ptr<TestCertificate> certificate_;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::mutex lock_;
  std::map<std::string, LoopbackResource> resources_;
  std::vector<std::string> requests_;
  std::thread thread_;
  std::vector<std::thread> workers_;
};

// The SHA-256 of a text in hex.
std::string sha256_of(const std::string& text);
