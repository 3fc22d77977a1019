// The search for an online partner through the web server's online script:
// the list of players looking for a partner, choosing one, accepting or
// rejecting a player who chose this user, the check for the chosen
// partner's confirmation and leaving the list. The session the server opens
// for a partnership (number, counters, time stamps) is kept here for the
// table moves as well. Every request answers -2, -1, 0 or the server's code.
#pragma once
#include <string>

struct OnlinePair {
  std::string own_name;       // 80 characters
  std::string own_short;      // 20 characters
  std::string own_seat;       // "N", "S" or "X"
  std::string partner_name;   // the chosen partner, or the search text
  std::string partner_short;  // 20 characters
  std::string partner_seat;   // as the server gave it
};

struct PartnerEntry {
  std::string name;   // 79 characters
  std::string short_name;  // 19 characters
  std::string seat;   // 3 characters ("#PA " lines only)
};
const int ONLINE_LIST_MAX = 12;
const size_t ONLINE_ANSWER_SIZE = 4096;

struct OnlineSession {
  long session = 0;
  int deal_number = 0;
  int undo_line = 0;
  int own_chat = 0;
  int partner_chat = 0;
  std::string time_stamp, first_list_time, last_list_time, select_time;
};
// The session is kept here and written only by this file's requests and the
// writers below; the table moves read it.
const OnlineSession& online_session();
// A whole session put in place: none at the start, the tests' positions.
void set_online_session(const OnlineSession& session);
// The own deal written: the next deal number, no take-back line yet.
void begin_online_deal();
void count_own_online_chat();
// The take-back line the polls start from (0 at a new deal or auction, the
// one a poll's answer names).
void set_online_undo_line(int number);
// The numbers the partner's lines bring: the deal, the partner's chat count.
void set_server_deal_nr(int number);
void set_partner_chat_nr(int number);

// The seat flag of the accept and confirm answers: 0 North, 2 South.
int run_list_partners(const OnlinePair& pair, int attempt, int* count, PartnerEntry* list, std::string* message);
int run_report_select(const OnlinePair& pair, std::string* message);
int run_report_accept(const OnlinePair& pair, int* seat_flag, std::string* message);
int run_report_reject(const OnlinePair& pair, std::string* message);
int run_check_confirm(const OnlinePair& pair, int attempt, int* seat_flag, std::string* message);
int run_report_stoplist(const OnlinePair& pair, std::string* message);

// Answer readers (also for tests).
int process_online_situation_data(const char* text, std::string* message);
int process_session_data(const char* text, std::string* message, std::string* seat_letters);
int process_list_partners(const char* text, int* count, PartnerEntry* list, std::string* message);

// A name as it travels: blanks become '_' (then URL-encoded).
std::string online_name(const std::string& name);
// The situation code of an online "#situation" line; its time stamp is
// noted in the session.
int online_situation_line(const std::string& line);
