/*
 * Runs a small HTTPS server on the loopback address, in a thread of its own, so that tests can
 * drive a web client against it. The constructor opens the port and starts the thread; Serve takes
 * one connection at a time, and Handle reads one request, records it, has Answer pick a script by
 * path and sends the reply. The scripts work on accounts, files, bidding systems and matches held
 * in memory. Tests fill and read that state from their own thread, so both sides go through lock_.
 * Setters can replace the scripted answer with raw text, cut it short or hold it back.
 */
#include "tests/net/web_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <sstream>

#include "net/http_connection.h"
#include "tests/support/test_certificate.h"

namespace {

// Serve turns this into whole seconds and leaves the microseconds at 0, so 2500 would still wait 2
// seconds.
const int WAIT_MS = 2000;

// False on a time-out and also when poll fails, so the caller simply tries again.
bool readable(int s, int ms) {
  pollfd p{s, POLLIN, 0};
  return poll(&p, 1, ms) > 0;
}

// The run's certificate, which the web client in this process trusts alone.
const TestCertificate& certificate() {
  static TestCertificate made;
  // Runs once, after "made" exists, because the trust call needs its certificate file. The comma
  // expression gives the static a value, whatever the call itself returns.
  static bool trusted = (trust_only_certificates_of(made.cert_file.c_str()), true);
  (void)trusted;
  return made;
}

// SSL_write may take only part of the data, so the loop goes on from what was sent. A failure ends
// the sending without telling the caller.
void send_all(SSL* ssl, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    int n = SSL_write(ssl, data.data() + sent, (int)(data.size() - sent));
    if (n <= 0) return;
    sent += (size_t)n;
  }
}

// Reads on until the text holds "need" bytes; false when the client stops
// or stays silent (the socket's receive time-out).
bool read_until(SSL* ssl, std::string* data, size_t need) {
  // A read can bring more than was asked for. The surplus stays in the text, and Handle relies on
  // that for body bytes that arrive together with the head.
  char block[4096];
  while (data->size() < need) {
    int n = SSL_read(ssl, block, sizeof block);
    if (n <= 0) return false;
    data->append(block, n);
  }
  return true;
}

// The status line that starts a script's answer. Handle's search for content lines needs a line in
// front of them, and this is one that is always there.
std::string situation(int code) { return "#situation = " + std::to_string(code) + "\n"; }

// Every line of a text with the tag in front (blank lines kept).
std::string tagged_lines(const std::string& tag, const std::string& text) {
  // With the tag "#FC ", the text "a\n\nb" becomes "#FC a", "#FC " and "#FC b", each ended by a
  // newline even where the text had none. An empty text gives no lines.
  std::string out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) out += tag + line + "\n";
  return out;
}

// A leading '*' looks for the rest anywhere in the name; any other mask must match its beginning.
// "*nn" finds "Anna", "nn" does not. An empty mask matches every name.
bool mask_matches(const std::string& mask, const std::string& name) {
  if (!mask.empty() && mask[0] == '*') return name.find(mask.substr(1)) != std::string::npos;
  return name.compare(0, mask.size(), mask) == 0;
}

}  // namespace

WebTestServer::WebTestServer() {
  tls_context_ = SSL_CTX_new(TLS_server_method());
  SSL_CTX_use_certificate_file(tls_context_, certificate().cert_file.c_str(), SSL_FILETYPE_PEM);
  SSL_CTX_use_PrivateKey_file(tls_context_, certificate().key_file.c_str(), SSL_FILETYPE_PEM);
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int on = 1;
  setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port; getsockname below reads back which one it was, for
  // address().
  a.sin_port = 0;
  bind(listener_, (sockaddr*)&a, sizeof a);
  listen(listener_, 8);
  socklen_t length = sizeof a;
  getsockname(listener_, (sockaddr*)&a, &length);
  port_ = ntohs(a.sin_port);
  // Started last, since Serve uses the listener and the TLS context at once. Clients can connect
  // as soon as the constructor returns, because the socket is already listening.
  thread_ = std::thread([this] { Serve(); });
}

WebTestServer::~WebTestServer() {
  // Serve looks at the flag between connections, at least every 50 ms while idle. The join must
  // come before the listener and the context are released, as the thread uses both until it ends.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  close(listener_);
  SSL_CTX_free(tls_context_);
}

std::string WebTestServer::certificate_file() { return certificate().cert_file; }

std::string WebTestServer::address() const { return "https://127.0.0.1:" + std::to_string(port_); }

// An empty text brings the scripts back. Requests are still recorded while a raw answer is set,
// but the scripts do not run and change nothing.
void WebTestServer::set_raw_answer(const std::string& raw) {
  std::lock_guard<std::mutex> hold(lock_);
  raw_ = raw;
}
void WebTestServer::set_silent(bool silent) {
  std::lock_guard<std::mutex> hold(lock_);
  silent_ = silent;
}
void WebTestServer::set_cut_content(bool cut) {
  std::lock_guard<std::mutex> hold(lock_);
  cut_ = cut;
}
void WebTestServer::add_account(const std::string& user, const std::string& password, const std::string& number) {
  std::lock_guard<std::mutex> hold(lock_);
  accounts_[user] = {password, number};
}
void WebTestServer::add_file(const File& file) {
  std::lock_guard<std::mutex> hold(lock_);
  files_.push_back(file);
}
void WebTestServer::add_match(const Match& match) {
  std::lock_guard<std::mutex> hold(lock_);
  matches_.push_back(match);
}
// Gives a copy made under the lock, so the test can look through it while the server goes on
// changing its own list.
std::vector<WebTestServer::Match> WebTestServer::matches() {
  std::lock_guard<std::mutex> hold(lock_);
  return matches_;
}
std::vector<WebTestServer::Request> WebTestServer::requests() {
  std::lock_guard<std::mutex> hold(lock_);
  return requests_;
}

// The length is taken from the finished body, wrapping included, so the client knows where the
// answer ends.
std::string WebTestServer::http_answer(const std::string& lines) {
  std::string body = "<html><body><pre>\n" + lines + "</pre></body></html>\n";
  return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\n\r\n" + body;
}

std::string WebTestServer::url_decode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); i++) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size()) {
      // Two hex digits make one byte: "%41" gives 'A'. A '%' without two characters after it falls
      // through to the last branch and is kept as it is.
      out += (char)strtol(text.substr(i + 1, 2).c_str(), nullptr, 16);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

void WebTestServer::Serve() {
  std::vector<std::pair<int, SSL*>> held;  // connections of the silent mode
  while (!stop_) {
    if (!readable(listener_, 50)) continue;
    int s = accept(listener_, nullptr, nullptr);
    if (s < 0) continue;
    timeval wait{WAIT_MS / 1000, 0};
    // These time-outs bound each read and write on the socket. Without them a client that stops
    // sending would hold up the only server thread and the destructor's join.
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    SSL* ssl = SSL_new(tls_context_);
    SSL_set_fd(ssl, s);
    bool silent;
    {
      // The flag is copied under the lock and the lock released before the handshake, so a waiting
      // client does not block the setters.
      std::lock_guard<std::mutex> hold(lock_);
      silent = silent_;
    }
    if (SSL_accept(ssl) == 1) {
      if (silent) {
        // The handshake is done but the request is never read. The connection stays open until the
        // server stops, so the client sees silence and not a closed connection.
        held.emplace_back(s, ssl);
        continue;
      }
      Handle(ssl);
    }
    SSL_free(ssl);
    close(s);
  }
  for (auto& h : held) {
    SSL_free(h.second);
    close(h.first);
  }
}

// Handles one request per connection; Serve closes it afterwards. If the client stops before the
// head or the body is complete, nothing is recorded or answered.
void WebTestServer::Handle(SSL* ssl) {
  std::string data;
  size_t head_end;
  // Asking for one byte more than is there forces at least one further read each time round.
  while ((head_end = data.find("\r\n\r\n")) == std::string::npos)
    if (!read_until(ssl, &data, data.size() + 1)) return;
  Request r;
  r.head = data.substr(0, head_end + 4);
  size_t field = r.head.find("Content-Length: ");
  // 16 is the length of "Content-Length: ". Without that field the body counts as empty and no
  // more is read.
  size_t length = field == std::string::npos ? 0 : strtoul(r.head.c_str() + field + 16, nullptr, 10);
  r.body = data.substr(head_end + 4);
  if (!read_until(ssl, &r.body, length)) return;
  size_t space = r.head.find(' ');
  // For "POST /x HTTP/1.1" the spaces are at 4 and 7, so two characters from position 5 are taken:
  // "/x".
  r.path = r.head.substr(space + 1, r.head.find(' ', space + 1) - space - 1);
  std::istringstream fields(r.body);
  std::string pair;
  while (std::getline(fields, pair, '&')) {
    size_t eq = pair.find('=');
    // Only the value is decoded; the name is used as sent. A pair without '=' is dropped, and a
    // repeated name keeps its last value.
    if (eq != std::string::npos) r.form[pair.substr(0, eq)] = url_decode(pair.substr(eq + 1));
  }
  std::string answer;
  bool cut;
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Recorded before the answer goes out, so a test that has its reply finds the request in
    // requests(). The lock is held through Answer, so the scripts must not call the public methods
    // that take it again.
    requests_.push_back(r);
    answer = raw_.empty() ? Answer(r) : raw_;
    cut = cut_ && raw_.empty() && (answer.find("\n#FC ") != std::string::npos || answer.find("\n#MC ") != std::string::npos);
  }
  // Keeps the head and half of the body. With a body of 200 bytes the head still announces 200 but
  // only 100 follow, so the client can notice the loss.
  if (cut) answer.resize(answer.find("\r\n\r\n") + 4 + (answer.size() - answer.find("\r\n\r\n") - 4) / 2);
  send_all(ssl, answer);
}

std::string WebTestServer::Answer(const Request& r) {
  // The path below must match exactly; one with a query string added gets the 404.
  if (r.head.compare(0, 5, "POST ") != 0) return "HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 0\r\n\r\n";
  if (r.path == "/z-trans-d.php") return http_answer(DealScript(r));
  if (r.path == "/z-trans-bs.php") return http_answer(BidsysScript(r));
  if (r.path == "/z-trans-m.php") return http_answer(MatchScript(r));
  if (r.path == "/z-online.php") return http_answer(OnlineScript(r));
  return "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";
}

std::string WebTestServer::DealScript(const Request& r) {
  // A missing field reads as an empty text, so the scripts cannot tell the two apart.
  auto f = [&](const char* name) {
    auto it = r.form.find(name);
    return it == r.form.end() ? std::string() : it->second;
  };
  std::string command = f("command"), user = f("username");
  auto account = accounts_.find(user);
  // The end check comes first, as an unknown user has no entry to compare.
  bool logged_in = account != accounts_.end() && account->second.password == f("userpasswd");
  if (command == "LA") {
    std::vector<std::string> names;
    for (auto& a : accounts_)
      if (mask_matches(f("authorname"), a.first)) names.push_back(a.first);
    std::string out;
    for (auto& n : names) out += "#AN " + n + "\n";
    return situation(names.empty() ? 101 : 100) + out;
  }
  // Creates the account when the name is new. For a known name it changes the password, which
  // needs the old one in "userpasswd".
  if (command == "EU") {
    if (account == accounts_.end()) {
      accounts_[user] = {f("newpasswd"), std::to_string(1000 + accounts_.size())};
      return situation(100);
    }
    if (!logged_in) return situation(110) + "#e# wrong password\n";
    account->second.password = f("newpasswd");
    return situation(100);
  }
  if (command == "IU") {
    if (accounts_.empty()) return situation(101);
    auto& a = *accounts_.begin();
    return situation(100) + "#UN " + a.first + "\n#UP " + a.second.password + "\n#UI " + a.second.number + "\n";
  }
  if (command == "LF") {
    std::string out;
    for (auto& file : files_)
      if (file.owner == f("authorname"))
        out += "#FN " + file.name + "\n#FD " + file.description + "\n#FP " + file.protection + "\n";
    return situation(out.empty() ? 101 : 100) + out;
  }
  if (command == "GF") {
    for (auto& file : files_)
      if (file.owner == f("authorname") && file.name == f("filename")) {
        // Protection "P" asks for the file's own password; the reader's account plays no part
        // here.
        if (file.protection == "P" && file.password != f("filepasswd")) return situation(120) + "#e# wrong file password\n";
        return situation(100) + tagged_lines("#FC ", file.content);
      }
    return situation(109) + "#e# no such file\n";
  }
  // The commands below need a login. An unknown command with a wrong login therefore gets 110, not
  // 199.
  if (!logged_in) return situation(110) + "#e# unknown user or wrong password\n";
  if (command == "SD") {
    // Saving under an existing name replaces the file: the old entry goes and the new one is added
    // at the end. The loop must stop after erase, which makes the iterator invalid.
    for (auto it = files_.begin(); it != files_.end(); ++it)
      if (it->owner == user && it->name == f("filename")) {
        files_.erase(it);
        break;
      }
    files_.push_back({user, f("filename"), f("filedescription"), f("fileprotection"), f("filepasswd"),
                      f("filecontent")});
    return situation(100);
  }
  if (command == "LO") {
    std::string out;
    for (auto& file : files_)
      if (file.owner == user)
        out += "#FN " + file.name + "\n#FD " + file.description + "\n#FP " + file.protection + " PW=" +
               file.password + " FT=1700000000 EX=W EV=4\n";
    return situation(out.empty() ? 101 : 100) + out;
  }
  // The owner is logged in, so the file password is not asked for.
  if (command == "GO") {
    for (auto& file : files_)
      if (file.owner == user && file.name == f("filename")) return situation(100) + tagged_lines("#FC ", file.content);
    return situation(109) + "#e# no such file\n";
  }
  if (command == "DF") {
    for (auto it = files_.begin(); it != files_.end(); ++it)
      if (it->owner == user && it->name == f("filename")) {
        files_.erase(it);
        return situation(100);
      }
    return situation(109);
  }
  return situation(199) + "#e# unknown command\n";
}

std::string WebTestServer::BidsysScript(const Request& r) {
  auto f = [&](const char* name) {
    auto it = r.form.find(name);
    return it == r.form.end() ? std::string() : it->second;
  };
  std::string command = f("command");
  if (command == "GB") {
    // The key is the account's number and the name joined by '/', built the same way when "SB"
    // stores the text.
    auto it = bidsys_.find(f("usernumber") + "/" + f("filename"));
    if (it == bidsys_.end()) return situation(109);
    return situation(100) + tagged_lines("#FC ", it->second);
  }
  auto account = accounts_.find(f("username"));
  if (account == accounts_.end() || account->second.password != f("userpasswd")) return situation(110);
  // A logged-in request with another command stores nothing and gets the same account lines, so it
  // can serve as a login check.
  if (command == "SB") bidsys_[account->second.number + "/" + f("bidsysname")] = f("bidsyscontent");
  return situation(100) + "#UN " + account->first + "\n#UP " + account->second.password + "\n#UI " +
         account->second.number + "\n";
}

std::string WebTestServer::MatchScript(const Request& r) {
  auto f = [&](const char* name) {
    auto it = r.form.find(name);
    return it == r.form.end() ? std::string() : it->second;
  };
  std::string command = f("command"), user = f("username");
  bool own = f("isown") == "1";
  if (command == "LM") {
    std::string out;
    for (auto& m : matches_) {
      // "isown" picks the side. For a match from A to B, A with "1" sees it with B as the other
      // player; B without it sees it with A.
      if ((own ? m.invitor : m.partner) != user) continue;
      out += "#MN " + m.name + "\n#PN " + (own ? m.partner : m.invitor) + "\n#MT 1700000000 EX=W EV=2\n#MS " +
             m.state + " SC=" + m.scoring + " NR1=" + std::to_string(m.played1) + " NR2=" +
             std::to_string(m.played2) + " TP1=" + std::to_string(m.total1) + " TP2=" + std::to_string(m.total2) +
             "\n";
    }
    return situation(out.empty() ? 101 : 100) + out;
  }
  if (command == "GM") {
    for (auto& m : matches_)
      if (m.invitor == f("invitor") && m.name == f("matchname"))
        return situation(100) + "#MS " + m.state + "\n" + tagged_lines("#MM ", m.message) +
               tagged_lines("#MC ", m.content);
    return situation(109);
  }
  auto account = accounts_.find(user);
  if (account == accounts_.end() || account->second.password != f("userpasswd")) return situation(110);
  if (command == "SM") {
    // The inviting side adds a new match in state "I" with its own results. The partner's side
    // below adds none: it finds the match by partner and name, replaces content and message, fills
    // in the second results and sets "R".
    if (own) {
      Match m;
      m.invitor = user;
      m.partner = f("partnername");
      m.name = f("matchname");
      m.scoring = f("scoring");
      m.state = "I";
      m.content = f("matchcontent");
      m.message = f("partnermessage");
      m.played1 = atoi(f("nrplayed1").c_str());
      m.total1 = atol(f("totalmp1").c_str());
      matches_.push_back(m);
      return situation(100);
    }
    for (auto& m : matches_)
      if (m.partner == user && m.name == f("matchname")) {
        m.state = "R";
        m.content = f("matchcontent");
        m.message = f("partnermessage");
        m.played2 = atoi(f("nrplayed2").c_str());
        m.total2 = atol(f("totalmp2").c_str());
        return situation(100);
      }
    return situation(131);
  }
  if (command == "DM") {
    // Only the inviting player's matches are searched, so a partner gets 109 here.
    for (auto it = matches_.begin(); it != matches_.end(); ++it)
      if (it->invitor == user && it->name == f("matchname")) {
        matches_.erase(it);
        return situation(100);
      }
    return situation(109);
  }
  return situation(199);
}
