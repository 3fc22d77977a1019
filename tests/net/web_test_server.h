// A small exchange server for the tests on 127.0.0.1 at a free port, over
// TLS with a certificate made for the run (the web client of the process is
// told to trust it alone): it reads one POST per connection (body by
// Content-Length), answers with the tagged lines of the deal, bidding-system,
// match and online scripts from a store in memory, or with a canned answer.
// It stops by itself when destroyed.
#pragma once
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct ssl_st;
struct ssl_ctx_st;

class WebTestServer {
 public:
  struct Request {
    std::string head, path, body;
    std::map<std::string, std::string> form;  // decoded fields
  };
  struct File {
    std::string owner, name, description, protection, password, content;
  };
  struct Match {
    std::string invitor, partner, name, scoring, state = "N", content, message;
    int played1 = 0, played2 = 0;
    long total1 = 0, total2 = 0;
  };

  WebTestServer();
  ~WebTestServer();
  int port() const { return port_; }
  // "https://127.0.0.1:<port>"
  std::string address() const;
  // The PEM file of the run's certificate (the one the client trusts).
  static std::string certificate_file();

  // Canned answer bytes for every request ("" answers from the store).
  void set_raw_answer(const std::string& raw);
  // Takes the connection and never answers (until the server is destroyed).
  void set_silent(bool silent);
  // Answers of file contents are cut at half their body and the connection closed.
  void set_cut_content(bool cut);

  // The store.
  void add_account(const std::string& user, const std::string& password, const std::string& number);
  void add_file(const File& file);
  void add_match(const Match& match);
  std::vector<Match> matches();
  std::vector<Request> requests();

  // Builds an HTTP answer around the lines.
  static std::string http_answer(const std::string& lines);
  static std::string url_decode(const std::string& text);

 private:
  void Serve();
  void Handle(ssl_st* ssl);
  std::string Answer(const Request& request);
  std::string DealScript(const Request& r);
  std::string BidsysScript(const Request& r);
  std::string MatchScript(const Request& r);
  std::string OnlineScript(const Request& r);

  ssl_ctx_st* tls_context_ = nullptr;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex lock_;
  std::string raw_;
  bool silent_ = false;
  bool cut_ = false;
  struct Account {
    std::string password, number;
  };
  std::map<std::string, Account> accounts_;
  std::vector<File> files_;
  std::vector<Match> matches_;
  std::map<std::string, std::string> bidsys_;  // number/name -> content
  std::vector<Request> requests_;
  // The online script: the players looking for a partner (name -> short
  // name, seat, the player chosen), the partnership made (name -> seat
  // given), and the moves of its deal as the lines the partner's polls get.
  struct Listed {
    std::string short_name, seat, chosen;
  };
  std::map<std::string, Listed> listed_;
  std::map<std::string, char> partners_;
  struct Move {
    std::string kind;
    int number;
    std::string line;
    int deal;
  };
  std::vector<Move> moves_;
  int deal_number_ = 0;
};
