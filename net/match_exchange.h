// Matches on the web server: send, list, fetch and delete (the match script).
// Results as in web_exchange.h.
#pragma once
#include <string>
#include <vector>

#include "net/web_exchange.h"

struct MatchTransfer {
  std::string name;
  std::string path;     // the local score sheet
  std::string partner;
  std::string message;  // to the partner
  std::string scoring;  // "P" pairs, "T" teams
  int played1 = 0, played2 = 0;
  long total1 = 0, total2 = 0;
  std::string expiry_class, expiry_value;
};

struct MatchFetch {
  std::string name;
  std::string path;     // where the sheet is written
  std::string message;  // the partner's, from the answer
  std::string state;    // from the answer
};

struct ServerMatchEntry {
  std::string name, partner, scoring, state;
  int played1 = 0, played2 = 0;
  long total1 = 0, total2 = 0;
  std::string time, expiry_class, expiry_value;
};

int run_send_match(const ExchangeAccount& account, bool own, const MatchTransfer& match, std::string* message);
int run_list_matches(const ExchangeAccount& account, bool own, std::vector<ServerMatchEntry>* matches,
                     std::string* message);
int run_get_match(const std::string& invitor, const std::string& opponent, bool own, MatchFetch* match,
                  std::string* message);
int run_delete_match(const ExchangeAccount& account, const std::string& name, std::string* message);

// Answer readers (also for tests).
int process_list_matches(const char* text, std::vector<ServerMatchEntry>* matches, std::string* message);
// The sheet of a fetched match with its state and partner lines set; the
// code, the partner's message and the state into match.
std::string process_get_match(const char* text, bool own, const std::string& partner, MatchFetch* match, int* code,
                              std::string* message);
// Body of the send request with the encoded sheet (for tests).
std::string build_send_match_body(const ExchangeAccount& account, bool own, const MatchTransfer& match,
                                  const std::string& encoded_sheet);
// The score sheet of a match name from outside in the folder (one plain name,
// always ending in ".zss"); false for a name that is no plain file name.
bool match_sheet_path(const std::string& folder, const std::string& name, std::string* path);
