// A Table Manager for the tests on 127.0.0.1 at a free port: it seats the
// programs that connect, plays the other seats itself (they pass, or open
// 1NT when told, and play their lowest legal card), runs one board of 1NT and
// checks every line a program sends against the line the protocol expects at
// that moment. At the end it closes the connections, or says "disconnect"
// and checks that no line comes before the program closes its side.
// Single-threaded; every wait is bounded.
#pragma once
#include <set>
#include <string>
#include <vector>

class FakeTableManager {
 public:
  // The seats (0 North .. 3 West) that programs take.
  explicit FakeTableManager(std::set<int> program_seats);
  ~FakeTableManager();
  int port() const { return port_; }
  // The first join with this team name is refused ("invalid name").
  void refuse_team(const std::string& team) { refused_team_ = team; }
  // This seat of the server opens 1NT when nobody has bid before it.
  void open_with(int seat) { opener_ = seat; }
  // The session ends with the line "disconnect" and the programs close.
  void end_with_disconnect_line() { disconnect_line_ = true; }

  // Runs the session to the end of the board and closes the connections.
  // "" when every line was as expected, else what went wrong first.
  std::string Run(int timeout_ms);
  int declarer() const { return declarer_; }
  int declarer_tricks() const { return declarer_tricks_; }
  int cards_played() const { return cards_played_; }
  // Every line received, prefixed with the seat of its program.
  const std::vector<std::string>& received() const { return received_; }

  // The hand of a seat in the deal this server gives, as the protocol writes it.
  static std::string hand_text(int seat);

 private:
  struct Client {
    int fd = -1;
    int seat = 255;
    std::string buffer;
  };
  bool Accept(int deadline_ms);
  bool ReadLine(Client& c, std::string* line);
  bool Expect(Client& c, const std::string& line);
  void Send(Client& c, const std::string& line);
  void SendAll(const std::string& line, int except_seat = 255);
  Client* At(int seat);
  bool Fail(const std::string& what);

  int listener_ = -1;
  int port_ = 0;
  std::set<int> program_seats_;
  std::string refused_team_;
  int opener_ = 255;
  bool disconnect_line_ = false;
  std::vector<Client> clients_;
  std::vector<std::string> received_;
  std::string failure_;
  long deadline_ = 0;
  int declarer_ = 255;
  int declarer_tricks_ = 0;
  int cards_played_ = 0;
};
