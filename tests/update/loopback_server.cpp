#include "tests/update/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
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

// A key and a self-signed certificate for 127.0.0.1, written as PEM files.
void make_certificate(const std::string& cert_file, const std::string& key_file) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  X509_gmtime_adj(X509_getm_notBefore(cert), -60);
  X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, (const unsigned char*)"127.0.0.1", -1, -1, 0);
  X509_set_issuer_name(cert, name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1");
  X509_add_ext(cert, san, -1);
  X509_EXTENSION_free(san);
  X509_EXTENSION* basic = X509V3_EXT_conf_nid(nullptr, &ctx, NID_basic_constraints, "critical,CA:TRUE");
  X509_add_ext(cert, basic, -1);
  X509_EXTENSION_free(basic);
  X509_sign(cert, key, EVP_sha256());
  FILE* f = fopen(cert_file.c_str(), "w");
  PEM_write_X509(f, cert);
  fclose(f);
  f = fopen(key_file.c_str(), "w");
  PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
  fclose(f);
  X509_free(cert);
  EVP_PKEY_free(key);
}

struct Peer {
  int fd;
  SSL* ssl;
  bool send(const std::string& text) {
    if (ssl) return SSL_write(ssl, text.data(), (int)text.size()) == (int)text.size();
    size_t sent = 0;
    while (sent < text.size()) {
      ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += (size_t)n;
    }
    return true;
  }
  // Bytes read, 0 at the end, -1 on failure; waits in bounded slices.
  long receive(char* buffer, size_t size, const std::atomic<bool>& stop) {
    int waited = 0;
    while (!(ssl && SSL_pending(ssl) > 0)) {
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
  char hex[65];
  sha256_hex(text.data(), text.size(), hex);
  return hex;
}

LoopbackServer::LoopbackServer(bool tls) : tls_(tls) {
  if (tls_) {
    char dir[] = "/tmp/zb-cert-XXXXXX";
    std::string folder = mkdtemp(dir);
    cert_file_ = folder + "/cert.pem";
    std::string key_file = folder + "/key.pem";
    make_certificate(cert_file_, key_file);
    setenv("SSL_CERT_FILE", cert_file_.c_str(), 1);
    tls_context_ = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate_file(tls_context_, cert_file_.c_str(), SSL_FILETYPE_PEM);
    SSL_CTX_use_PrivateKey_file(tls_context_, key_file.c_str(), SSL_FILETYPE_PEM);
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
  getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&a), &len);
  port_ = ntohs(a.sin_port);
  thread_ = std::thread([this] { run(); });
}

LoopbackServer::~LoopbackServer() {
  stop_ = true;
  thread_.join();
  for (std::thread& t : workers_) t.join();
  close(listen_fd_);
  if (tls_context_) SSL_CTX_free(tls_context_);
  if (!cert_file_.empty()) {
    std::string folder = cert_file_.substr(0, cert_file_.rfind('/'));
    unlink(cert_file_.c_str());
    unlink((folder + "/key.pem").c_str());
    rmdir(folder.c_str());
  }
}

std::string LoopbackServer::address() const {
  return (tls_ ? "https://127.0.0.1:" : "127.0.0.1:") + std::to_string(port_);
}

void LoopbackServer::set(const std::string& path, const LoopbackResource& resource) {
  std::lock_guard<std::mutex> hold(lock_);
  resources_[path] = resource;
}

void LoopbackServer::set_body(const std::string& path, const std::string& body) {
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
    pending.erase(0, end + 4);
    std::string method = request.substr(0, request.find(' '));
    size_t path_start = method.size() + 1;
    std::string path = request.substr(path_start, request.find(' ', path_start) - path_start);
    LoopbackResource r;
    bool found;
    {
      std::lock_guard<std::mutex> hold(lock_);
      requests_.push_back(method + " " + path);
      auto it = resources_.find(path);
      found = it != resources_.end();
      if (found) r = it->second;
    }
    if (!found) {
      r.status = 404;
      r.body.clear();
    }
    bool head = method == "HEAD";
    std::string answer = r.version + " " + std::to_string(r.status) + (r.status == 200 ? " OK" : " Not Found") + "\r\n";
    long length = head ? r.head_length : r.get_length;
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
