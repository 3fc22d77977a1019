/*
 * Plays a whole session as one sequential script in Run: Accept seats the programs, then come the
 * opening exchange, the auction, thirteen tricks and the end. Lines go out through Send and
 * SendAll and come in through ReadLine, mostly by way of Expect. Fail stores the first error in
 * failure_ and returns false, and Run hands that text back. All waits share one deadline, set at
 * the start of Run. The declarer found in the auction decides who answers for dummy's cards in the
 * play.
 */
#include "tests/net/fake_table_manager_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

const char* const SEATS[4] = {"North", "East", "South", "West"};
const char* const RANKS = "23456789TJQKA";
const char* const SUITS = "CDHS";
const char* const TEAMS[2] = {"Ours", "Theirs"};

long now_ms() {
  return (long)std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The deal: card (rank * 4 + suit) belongs to seat (rank + suit) % 4.
int owner(int card) { return (card / 4 + card % 4) % 4; }

// Card 0 is "2C" and card 51, rank 12 and suit 3, is "AS".
std::string card_text(int card) { return std::string(1, RANKS[card / 4]) + SUITS[card % 4]; }

// Gives -1 for a text that is no card. strchr also finds the closing zero of a string, so both
// characters are tested against zero as well. "TD" is 8 * 4 + 1 = 33.
int parse_card(const std::string& text) {
  if (text.size() < 2) return -1;
  const char* r = strchr(RANKS, text[0]);
  const char* s = strchr(SUITS, text[1]);
  return r && s && text[0] && text[1] ? (int)(r - RANKS) * 4 + (int)(s - SUITS) : -1;
}

}  // namespace

// Suits run from spades down to clubs and ranks from the ace down. North gets "S J 7 3. H Q 8 4. D
// K 9 5. C A T 6 2.", as its cards are those whose rank + suit is divisible by 4.
std::string FakeTableManager::hand_text(int seat) {
  std::string out;
  for (int suit = 3; suit >= 0; suit--) {
    out += SUITS[suit];
    for (int rank = 12; rank >= 0; rank--)
      if (owner(rank * 4 + suit) == seat) out += std::string(" ") + RANKS[rank];
    out += suit ? ". " : ".";
  }
  return out;
}

FakeTableManager::FakeTableManager(std::set<int> program_seats) : program_seats_(std::move(program_seats)) {
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  int on = 1;
  setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(listener_, (sockaddr*)&addr, sizeof addr);
  // The port was left at 0, so bind picks a free one, and getsockname reads it back for port().
  socklen_t len = sizeof addr;
  getsockname(listener_, (sockaddr*)&addr, &len);
  port_ = ntohs(addr.sin_port);
  // From here on a program can connect, even before Run accepts it.
  listen(listener_, 8);
}

FakeTableManager::~FakeTableManager() {
  for (Client& c : clients_)
    if (c.fd >= 0) close(c.fd);
  if (listener_ >= 0) close(listener_);
}

bool FakeTableManager::Fail(const std::string& what) {
  if (failure_.empty()) failure_ = what;
  return false;
}

// A null result means that the server plays this seat itself.
FakeTableManager::Client* FakeTableManager::At(int seat) {
  for (Client& c : clients_)
    if (c.seat == seat) return &c;
  return nullptr;
}

bool FakeTableManager::ReadLine(Client& c, std::string* line) {
  for (;;) {
    size_t end = c.buffer.find("\r\n");
    if (end != std::string::npos) {
      *line = c.buffer.substr(0, end);
      c.buffer.erase(0, end + 2);
      received_.push_back(std::string(c.seat < 4 ? SEATS[c.seat] : "?") + ": " + *line);
      return true;
    }
    long left = deadline_ - now_ms();
    if (left <= 0) return Fail("time out waiting for a line from " + std::string(c.seat < 4 ? SEATS[c.seat] : "?"));
    pollfd p = {c.fd, POLLIN, 0};
    // A time out or an interrupted poll goes back to the top, where the deadline decides.
    if (poll(&p, 1, (int)left) <= 0) continue;
    char block[2048];
    ssize_t n = recv(c.fd, block, sizeof block, 0);
    // Run compares this exact text when it expects the programs to close, so the two must stay the
    // same.
    if (n <= 0) return Fail("connection closed by a program");
    c.buffer.append(block, (size_t)n);
  }
}

bool FakeTableManager::Expect(Client& c, const std::string& want) {
  std::string line;
  if (!ReadLine(c, &line)) return false;
  if (line != want) return Fail("expected <" + want + "> got <" + line + ">");
  return true;
}

void FakeTableManager::Send(Client& c, const std::string& line) {
  std::string text = line + "\r\n";
  // MSG_NOSIGNAL keeps a closed connection from ending the test process with SIGPIPE.
  ssize_t ignored = send(c.fd, text.data(), text.size(), MSG_NOSIGNAL);
  (void)ignored;
}

void FakeTableManager::SendAll(const std::string& line, int except_seat) {
  for (Client& c : clients_)
    if (c.seat != except_seat) Send(c, line);
}

// Takes connections until every program seat is seated (a refused name
// joins again on the same connection).
bool FakeTableManager::Accept(int deadline_ms) {
  (void)deadline_ms;
  // Seat 255 marks a connection that is not seated yet, so a refused program keeps the loop going
  // until it has joined under a name that is accepted.
  while ((int)clients_.size() < (int)program_seats_.size() || std::any_of(clients_.begin(), clients_.end(), [](const Client& c) { return c.seat > 3; })) {
    if ((int)clients_.size() < (int)program_seats_.size()) {
      long left = deadline_ - now_ms();
      pollfd p = {listener_, POLLIN, 0};
      if (left <= 0 || poll(&p, 1, (int)left) <= 0) return Fail("no program connected");
      Client c;
      c.fd = accept(listener_, nullptr, nullptr);
      clients_.push_back(c);
    }
    for (Client& c : clients_) {
      if (c.seat <= 3) continue;
      std::string line;
      if (!ReadLine(c, &line)) return false;
      // Connecting "team" as Seat using protocol version 18
      size_t q1 = line.find('"'), q2 = line.find('"', q1 + 1), as = line.find(" as "), use = line.find(" using");
      if (line.compare(0, 12, "Connecting \"") != 0 || q2 == std::string::npos || as == std::string::npos ||
          use == std::string::npos || line.substr(use) != " using protocol version 18")
        return Fail("bad join line <" + line + ">");
      // as + 4 skips the four characters of " as ", so for a join as North the word is "North".
      std::string team = line.substr(q1 + 1, q2 - q1 - 1), word = line.substr(as + 4, use - as - 4);
      int seat = 255;
      for (int s = 0; s < 4; s++)
        if (word == SEATS[s]) seat = s;
      // An unknown word leaves seat at 255, which is not among the program seats and fails here,
      // as does a seat already taken.
      if (!program_seats_.count(seat) || At(seat)) return Fail("seat not offered <" + word + ">");
      if (!refused_team_.empty() && team == refused_team_) {
        // Cleared so that the refusal happens once; the same name would be accepted the next time.
        refused_team_.clear();
        Send(c, word + " (\"" + team + "\") invalid name");
        continue;
      }
      c.seat = seat;
      Send(c, word + " (\"" + team + "\") seated");
      if (!Expect(c, word + " ready for teams")) return false;
    }
  }
  return true;
}

std::string FakeTableManager::Run(int timeout_ms) {
  deadline_ = now_ms() + timeout_ms;
  if (!Accept(timeout_ms)) return failure_;
  SendAll(std::string("Teams : N/S : \"") + TEAMS[0] + "\" E/W : \"" + TEAMS[1] + "\"");
  for (Client& c : clients_)
    if (!Expect(c, std::string(SEATS[c.seat]) + " ready to start")) return failure_;
  SendAll("Start of board");
  for (Client& c : clients_)
    if (!Expect(c, std::string(SEATS[c.seat]) + " ready for deal")) return failure_;
  SendAll("Board number 1. Dealer North. Neither vulnerable.");
  for (Client& c : clients_)
    if (!Expect(c, std::string(SEATS[c.seat]) + " ready for cards")) return failure_;
  for (Client& c : clients_) Send(c, std::string(SEATS[c.seat]) + "'s cards : " + hand_text(c.seat));

  // The auction: the server's seats pass; every program announces it is
  // ready for each call it does not make.
  int passes = 0, bidder = 0;
  bool opened = false;
  // The auction ends with three passes after a bid, or with four passes when nobody has bid.
  while (!(opened && passes == 3) && !(!opened && passes == 4)) {
    for (Client& c : clients_)
      if (c.seat != bidder && !Expect(c, std::string(SEATS[c.seat]) + " ready for " + SEATS[bidder] + "'s bid"))
        return failure_;
    std::string call = std::string(SEATS[bidder]) + (bidder == opener_ && !opened ? " bids 1NT" : " passes");
    if (Client* b = At(bidder)) {
      if (!ReadLine(*b, &call)) return failure_;
      if (call != std::string(SEATS[bidder]) + " passes" && call != std::string(SEATS[bidder]) + " bids 1NT")
        return failure_ = "unexpected call <" + call + ">";
    }
    // The bidder does not get its own call back.
    SendAll(call, bidder);
    if (call.find("bids") != std::string::npos) {
      opened = true;
      passes = 0;
      declarer_ = bidder;
    } else {
      passes++;
    }
    bidder = (bidder + 1) % 4;
  }
  // Still 255 when there was no bid, and then there is nothing to play.
  if (declarer_ > 3) return failure_ = "passed out";

  // The play of 1NT.
  const int dummy = (declarer_ + 2) % 4;
  bool held[52];
  for (int c = 0; c < 52; c++) held[c] = true;
  int leader = (declarer_ + 1) % 4;
  for (int trick = 1; trick <= 13; trick++) {
    int led_suit = -1, best = -1, winner = leader;
    for (int k = 0, seat = leader; k < 4; k++, seat = (seat + 1) % 4) {
      // Declarer plays dummy's cards too, so at dummy's turn the line is read from declarer's
      // connection, and a program in dummy's seat has to announce that it is ready like the
      // others.
      int controller = seat == dummy ? declarer_ : seat;
      std::string who = seat == dummy ? "dummy" : SEATS[seat];
      for (Client& c : clients_)
        if (c.seat != controller &&
            !Expect(c, std::string(SEATS[c.seat]) + " ready for " + who + "'s card to trick " + std::to_string(trick)))
          return failure_;
      int card = -1;
      if (Client* p = At(controller)) {
        std::string line;
        if (!ReadLine(*p, &line)) return failure_;
        // The ready lines say "dummy", but the played card is announced with the real name of the
        // seat.
        std::string head = std::string(SEATS[seat]) + " plays ";
        if (line.compare(0, head.size(), head) != 0) return failure_ = "unexpected card line <" + line + ">";
        card = parse_card(line.substr(head.size()));
      } else {
        // Cards are numbered by rank first, so counting up finds the lowest card of the suit led.
        // If the seat has none, the second loop takes its lowest card of any suit.
        for (int c = 0; c < 52 && card < 0; c++)
          if (held[c] && owner(c) == seat && (led_suit < 0 || c % 4 == led_suit)) card = c;
        for (int c = 0; c < 52 && card < 0; c++)
          if (held[c] && owner(c) == seat) card = c;
      }
      if (card < 0 || !held[card] || owner(card) != seat) return failure_ = "a card the seat does not hold";
      // The first card of a trick is not checked, as led_suit is still -1 then.
      if (led_suit >= 0 && card % 4 != led_suit)
        for (int c = 0; c < 52; c++)
          if (held[c] && owner(c) == seat && c % 4 == led_suit) return failure_ = "a revoke: " + card_text(card);
      held[card] = false;
      cards_played_++;
      if (led_suit < 0) led_suit = card % 4;
      // There are no trumps, so only the suit led can win, and within a suit the higher number is
      // the higher rank. After the 5D (13), the KD (45) wins, while the AS (51) does not count.
      if (card % 4 == led_suit && card > best) {
        best = card;
        winner = seat;
      }
      std::string line = std::string(SEATS[seat]) + " plays " + card_text(card);
      for (Client& c : clients_)
        if (c.seat != controller) Send(c, line);
      // This stands between the opening lead and the second card, so the hand that plays next has
      // seen dummy before its turn.
      if (trick == 1 && k == 0) {
        // Dummy goes down after the opening lead.
        for (Client& c : clients_)
          if (c.seat != dummy && !Expect(c, std::string(SEATS[c.seat]) + " ready for dummy")) return failure_;
        for (Client& c : clients_)
          if (c.seat != dummy) Send(c, "Dummy's cards : " + hand_text(dummy));
      }
    }
    // Partners sit two seats apart, so both are even or both are odd.
    if (winner % 2 == declarer_ % 2) declarer_tricks_++;
    leader = winner;
  }
  SendAll("End of session");
  if (disconnect_line_) {
    SendAll("disconnect");
    // Nothing more may come: the program only closes its side.
    for (Client& c : clients_) {
      std::string line;
      // Here a failing ReadLine is the good outcome, provided the reason is the closed connection;
      // a time out is still returned as an error.
      if (ReadLine(c, &line)) return failure_ = "line outside the protocol <" + line + ">";
      if (failure_ != "connection closed by a program") return failure_;
      // Fail keeps the first text it gets, so the expected closing has to be wiped before the next
      // program is checked.
      failure_.clear();
      // Catches bytes that came without a line end, which ReadLine does not report as a line.
      if (!c.buffer.empty()) return failure_ = "line outside the protocol <" + c.buffer + ">";
    }
  }
  for (Client& c : clients_) {
    close(c.fd);
    // Tells the destructor that this socket is already closed.
    c.fd = -1;
  }
  return failure_;
}
