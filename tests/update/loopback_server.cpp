/*
 * Answers HTTP requests from a table of paths on a loopback port, over plain sockets or through
 * OpenSSL. The constructor opens the port and starts one accept thread, which gives each accepted
 * connection a worker thread running serve(). Workers look up resources and log requests under one
 * mutex, and the test's own thread changes the table and reads the log under the same one. An
 * atomic stop flag ends the loops; the destructor sets it and joins the threads before it releases
 * the socket and TLS context they use.
 */
#include "tests/update/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "update/checksum.h"

namespace {

const int POLL_MS = 50;
const int IDLE_LIMIT_MS = 10000;  // a connection that stays silent this long is closed

// One accepted connection; with ssl null the bytes go straight through fd. It owns neither,
// serve() frees both.
struct Peer {
  int fd;
  SSL* ssl;
  bool send(const std::string& text) {
    if (ssl) return SSL_write(ssl, text.data(), (int)text.size()) == (int)text.size();
    size_t sent = 0;
    while (sent < text.size()) {
      // The kernel may take only part of the text, hence the loop. MSG_NOSIGNAL turns a client
      // that has gone away into an error here instead of a SIGPIPE that would end the test
      // process.
      ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += (size_t)n;
    }
    return true;
  }
  // Bytes read, 0 at the end, -1 on failure; waits in bounded slices.
  long receive(char* buffer, size_t size, const std::atomic<bool>& stop) {
    int waited = 0;
    // OpenSSL can already hold decrypted bytes that poll() on the socket would not report, so
    // these skip the wait.
    while (!(ssl && SSL_pending(ssl) > 0)) {
      // Only empty slices count: after 200 of them waited is 10000 and still passes, the 201st
      // makes it 10050 and gives up.
      if (stop || waited > IDLE_LIMIT_MS) return -1;
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, POLL_MS) > 0) break;
      waited += POLL_MS;
    }
    if (ssl) {
      int n = SSL_read(ssl, buffer, (int)size);
      return n > 0 ? n : 0;
    }
    return recv(fd, buffer, size, 0);
  }
};

}  // namespace

std::string sha256_of(const std::string& text) {
  // 32 bytes make 64 hex digits, plus the terminator that the conversion to std::string needs.
  char hex[65];
  sha256_hex(text.data(), text.size(), hex);
  return hex;
}

LoopbackServer::LoopbackServer(bool tls) : tls_(tls) {
  if (tls_) {
    certificate_.reset(new TestCertificate);
    setenv("SSL_CERT_FILE", certificate_->cert_file.c_str(), 1);
    tls_context_ = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate_file(tls_context_, certificate_->cert_file.c_str(), SSL_FILETYPE_PEM);
    SSL_CTX_use_PrivateKey_file(tls_context_, certificate_->key_file.c_str(), SSL_FILETYPE_PEM);
  }
  listen_fd_ = socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;  // a free port
  bind(listen_fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
  listen(listen_fd_, 8);
  socklen_t len = sizeof a;
  // Reads back the port the kernel chose; this is done before the thread starts, so address() is
  // right once the constructor returns.
  getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&a), &len);
  port_ = ntohs(a.sin_port);
  thread_ = std::thread([this] { run(); });
}

LoopbackServer::~LoopbackServer() {
  stop_ = true;
  // The accept thread goes first: it alone adds to workers_, so after this join the vector can be
  // walked without a lock.
  thread_.join();
  for (std::thread& t : workers_) t.join();
  close(listen_fd_);
  if (tls_context_) SSL_CTX_free(tls_context_);
}

std::string LoopbackServer::address() const {
  return (tls_ ? "https://127.0.0.1:" : "127.0.0.1:") + std::to_string(port_);
}

void LoopbackServer::set(const std::string& path, const LoopbackResource& resource) {
  std::lock_guard<std::mutex> hold(lock_);
  resources_[path] = resource;
}

void LoopbackServer::set_body(const std::string& path, const std::string& body) {
  // A fresh resource also resets the status and the deliberate errors an earlier set() gave this
  // path.
  LoopbackResource r;
  r.body = body;
  set(path, r);
}

std::vector<std::string> LoopbackServer::requests() {
  std::lock_guard<std::mutex> hold(lock_);
  return requests_;
}

void LoopbackServer::run() {
  while (!stop_) {
    pollfd p{listen_fd_, POLLIN, 0};
    if (poll(&p, 1, POLL_MS) <= 0) continue;
    int fd = accept(listen_fd_, nullptr, nullptr);
    if (fd < 0) continue;
    connections_++;
    workers_.emplace_back([this, fd] { serve(fd); });
  }
}

void LoopbackServer::serve(int fd) {
  Peer peer{fd, nullptr};
  if (tls_) {
    peer.ssl = SSL_new(tls_context_);
    SSL_set_fd(peer.ssl, fd);
    // A failed handshake has been counted in connections_ but leaves nothing in requests_.
    if (SSL_accept(peer.ssl) != 1) {
      SSL_free(peer.ssl);
      close(fd);
      return;
    }
  }
  std::string pending;
  char buffer[4096];
  bool open = true;
  while (open && !stop_) {
    size_t end = pending.find("\r\n\r\n");
    if (end == std::string::npos) {
      long n = peer.receive(buffer, sizeof buffer, stop_);
      if (n <= 0) break;
      pending.append(buffer, (size_t)n);
      continue;
    }
    std::string request = pending.substr(0, end);
    // Bytes after the blank line stay in pending as the start of the next request on this
    // connection.
    pending.erase(0, end + 4);
    std::string method = request.substr(0, request.find(' '));
    size_t path_start = method.size() + 1;
    // For "GET /x HTTP/1.1" path_start is 4 and the next blank is at 6, which gives the two
    // characters "/x".
    std::string path = request.substr(path_start, request.find(' ', path_start) - path_start);
    LoopbackResource r;
    bool found;
    {
      std::lock_guard<std::mutex> hold(lock_);
      requests_.push_back(method + " " + path);
      auto it = resources_.find(path);
      found = it != resources_.end();
      // Copied under the lock, so that a slow or paused answer does not block set() or other
      // connections.
      if (found) r = it->second;
    }
    if (!found) {
      r.status = 404;
      r.body.clear();
    }
    bool head = method == "HEAD";
    std::string answer = r.version + " " + std::to_string(r.status) + (r.status == 200 ? " OK" : " Not Found") + "\r\n";
    long length = head ? r.head_length : r.get_length;
    // -1 becomes the body's size, while -2 stays negative and so leaves the header line out.
    if (length == -1) length = (long)r.body.size();
    if (!r.no_length && length >= 0) answer += "Content-Length: " + std::to_string(length) + "\r\n";
    answer += "\r\n";
    if (head || r.status != 200) {
      open = peer.send(answer);
      continue;
    }
    if (r.split_header) {
      size_t half = answer.size() / 2;
      peer.send(answer.substr(0, half));
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      answer.erase(0, half);
    }
    if (r.send_only >= 0) {
      // The Content-Length above may still promise the whole body, so the client sees a connection
      // that ends early.
      peer.send(answer + r.body.substr(0, (size_t)r.send_only));
      break;
    }
    open = peer.send(answer + r.body);
  }
  if (peer.ssl) {
    SSL_shutdown(peer.ssl);
    SSL_free(peer.ssl);
  }
  close(fd);
}
