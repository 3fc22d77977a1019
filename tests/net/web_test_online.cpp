// The online script of the test server: the partner search (list, select,
// accept, confirmation, leaving the list) and one partnership's table moves.
// Each call, trick start and card is written by the side that plays it and
// polled by the other by its number, so the moves are kept by kind and
// number and given back as the lines of the own line protocol; a poll gets
// the moves of the deal it names, so a side still finishing a deal is not
// disturbed by the partner's next one.
#include <cstdlib>
#include <string>

#include "tests/net/web_test_server.h"

namespace {
const long SESSION = 4711;
std::string situation(int code) { return "#situation = " + std::to_string(code) + "\n"; }
}  // namespace

std::string WebTestServer::OnlineScript(const Request& r) {
  auto f = [&](const char* name) {
    auto it = r.form.find(name);
    return it == r.form.end() ? std::string() : it->second;
  };
  std::string command = f("command"), own = f("ownname");
  // The search.
  if (command == "LP") {
    Listed& me = listed_[own];
    me.short_name = f("ownshort");
    me.seat = f("ownseat");
    for (auto& l : listed_)
      if (l.second.chosen == own) return situation(110) + "#PA " + l.first + " " + l.second.short_name + " S\n";
    std::string out;
    for (auto& l : listed_)
      if (l.first != own) out += "#PN " + l.first + " " + l.second.short_name + "\n";
    return situation(100) + out;
  }
  if (command == "RS") {
    listed_[own].chosen = f("partnername");
    return situation(100);
  }
  if (command == "RA") {
    // The accepting player deals as South; the one who chose plays North.
    partners_[own] = 'S';
    partners_[f("partnername")] = 'N';
    listed_.erase(own);
    listed_.erase(f("partnername"));
    moves_.clear();
    deal_number_ = 0;
    return situation(100) + "#e# session = " + std::to_string(SESSION) + " seat = S\n";
  }
  if (command == "CC") {
    auto p = partners_.find(own);
    if (p == partners_.end()) return situation(151);
    return situation(100) + "#e# session = " + std::to_string(SESSION) + " seat = " + p->second + "\n";
  }
  if (command == "SL") {
    listed_.erase(own);
    return situation(100);
  }
  if (f("session") != std::to_string(SESSION)) return situation(104) + "#e# no such session\n";

  // The moves.
  auto write = [&](const std::string& kind, int number, const std::string& line) {
    moves_.push_back({kind, number, line, deal_number_});
    return situation(100);
  };
  auto poll = [&](const std::string& kind, int number, int deal) {
    std::string out;
    for (const Move& m : moves_)
      if (m.kind == "quit" || (m.kind == kind && m.deal == deal && (number < 0 || m.number == number)))
        out += m.line + "\n";
    return out.empty() ? situation(151) : situation(100) + out;
  };
  int number = 0;
  if (command == "PD") {
    deal_number_ = atoi(f("dealno").c_str());
    return write("deal", 0,
                 "#DD [#" + f("dealno") + "] [" + f("dealref") + "] [" + f("scoring") + "] [" + f("dealid") + "] [" +
                     f("dealstr") + "]");
  }
  if (command == "DV") return write("deal", 0, "#DV [" + f("dealer") + "] [" + f("vuln") + "]");
  if (command == "PS") return write("start", 0, "#BS [" + f("bidsdone") + "]");
  if (command == "PB") return write("bid", atoi(f("bidno").c_str()), "#BN [#" + f("bidno") + "] [" + f("bidstr") + "]");
  if (command == "PT") return write("trick", atoi(f("trick").c_str()), "#TS");
  if (command == "PC") {
    number = atoi(f("cardno").c_str());
    // The card's place in its trick, from the trick's leader.
    return write("card", number, "#CN [#" + std::to_string((number - 1) % 4 + 1) + "] [" + f("cardstr") + "]");
  }
  if (command == "SC") return write("score", 0, "#SC [" + f("which") + "] [" + f("score") + "]");
  if (command == "QU") return write("quit", 0, "#QU");
  // A deal is given to a side that has not seen it yet.
  int deal = atoi(f("dealno").c_str());
  if (command == "GD") return deal < deal_number_ ? poll("deal", -1, deal_number_) : situation(151);
  if (command == "GS") return poll("start", -1, deal);
  if (command == "GB") return poll("bid", atoi(f("bidno").c_str()), deal);
  if (command == "GT") return poll("trick", atoi(f("trick").c_str()), deal);
  if (command == "GC") return poll("card", atoi(f("cardno").c_str()), deal);
  return situation(100);  // chat, take-backs and claims are taken and not relayed here
}
