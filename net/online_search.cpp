/*
 * Builds the partner search requests, sends them to the online script and reads the tagged lines
 * of the answer into a code, a message and list entries. A request runs from pair_body through
 * run_online to a reader, whose code goes back to the caller through finish_request. The readers
 * also write the one shared session: a "#situation" line leaves its time stamp there, and the list
 * and select requests copy it to times of their own. The order of requests matters, because the
 * confirmation check sends back the times that the earlier list and select requests stored.
 */
#include "net/online_search.h"

#include <cctype>
#include <cstdlib>

#include "core/log.h"
#include "net/web_exchange.h"
#include "net/web_request.h"

namespace {

// The session of this program's partnership, written only here.
OnlineSession session_of_partnership;

// Upper limits for text taken from an answer. CODE_DIGITS_MAX bounds the digits read for a
// situation code, a time stamp and a session number alike.
const size_t CODE_DIGITS_MAX = 29, NAME_MAX = 79, SHORT_MAX = 19, SEAT_MAX = 3;

// Sends the body to the online script; the reader parses an answer that
// arrived.
template <typename Reader>
int run_online(const std::string& body, const WebRequestTexts& texts, std::string* message, Reader reader) {
  std::string answer;
  bool complete = false;
  int r = exchange_with_server(WEB_SCRIPT_ONLINE, body, ONLINE_ANSWER_SIZE, texts, &answer, &complete, message);
  // Any result but 1 goes back unchanged and the reader does not run, so the session's time stamps
  // and the seat flag keep their earlier values.
  if (r != 1) return r;
  return finish_request(reader(answer), message);
}

// One word of a list line: up to a blank, newline or the end, at most max
// characters; *ended_at_blank tells whether a blank ended it.
std::string list_word(const std::string& line, size_t* pos, size_t max, bool* ended_at_blank) {
  std::string word;
  size_t p = *pos;
  while (p < line.size() && line[p] != ' ' && line[p] != '\n' && line[p] != '\r') {
    // Characters beyond max are dropped but still passed over, so the rest of a long word is not
    // taken for the next field.
    if (word.size() < max) word += line[p];
    p++;
  }
  *ended_at_blank = p < line.size() && line[p] == ' ';
  *pos = p + 1;
  // The position has moved past the delimiter: in "#PN Anna_B ann" a start at 4 gives "Anna_B" and
  // position 11. At the end of the line it may be one past the size, and a further call then
  // returns an empty word.
  return word;
}

// Reverses online_name. An underscore that belonged to the name itself also comes back as a blank.
std::string name_from_wire(std::string name) {
  for (char& c : name)
    if (c == '_') c = ' ';
  return name;
}

PartnerEntry read_entry(const std::string& line, bool with_seat) {
  PartnerEntry e;
  // The fields are found by position, starting behind the four characters of the tag. A later
  // field is read only if a blank ended the one before, so a short line leaves the rest empty.
  // "#PA Jo_Ann jo S" gives "Jo Ann", "jo" and, with with_seat, "S".
  size_t pos = 4;
  bool blank = false;
  e.name = name_from_wire(list_word(line, &pos, NAME_MAX, &blank));
  if (blank) e.short_name = name_from_wire(list_word(line, &pos, SHORT_MAX, &blank));
  if (with_seat && blank) e.seat = list_word(line, &pos, SEAT_MAX, &blank);
  return e;
}

// The fields of the pair that a request carries besides the own name.
enum PairFields { OWN_SHORT = 1, OWN_SEAT = 2, PARTNER_NAME = 4, PARTNER_SHORT = 8, PARTNER_SEAT = 16 };

// The bits in fields choose what is added, but the order of the fields in the body is fixed here.
// The own name is always sent.
std::string pair_body(const std::string& head, const OnlinePair& pair, int fields) {
  std::string body = head;
  add_field(&body, "ownname", online_name(pair.own_name));
  if (fields & OWN_SHORT) add_field(&body, "ownshort", online_name(pair.own_short));
  if (fields & OWN_SEAT) add_raw(&body, "ownseat", pair.own_seat);
  if (fields & PARTNER_NAME) add_field(&body, "partnername", online_name(pair.partner_name));
  if (fields & PARTNER_SHORT) add_field(&body, "partnershort", pair.partner_short);
  if (fields & PARTNER_SEAT) add_raw(&body, "partnerseat", pair.partner_seat);
  return body;
}

// The session answer of an accept or a confirmation: seat flag 2 for South.
int read_session_answer(const std::string& answer, int* seat_flag, std::string* message) {
  *seat_flag = 0;
  // The flag has been set to 0 first, so every code but 100, and a 100 whose seat letters lack an
  // 'S', leaves it at North.
  std::string seats;
  int code = process_session_data(answer.c_str(), message, &seats);
  if (code == 100) {
    web_log("- session %ld, seat %s\n", session_of_partnership.session, seats.c_str());
    log_message(LOG_USER, "--- session: %ld ---\n", session_of_partnership.session);
    if (seats.find('S') != std::string::npos) *seat_flag = 2;
  }
  return code;
}

}  // namespace

std::string online_name(const std::string& name) {
  std::string out = name;
  for (char& c : out)
    if (c == ' ') c = '_';
  return out;
}

int online_situation_line(const std::string& line) {
  if (line.compare(0, 10, "#situation") != 0) return 0;
  // The code starts at a fixed column: in "#situation = 100" the tag fills columns 0 to 9, three
  // characters are skipped and the digits begin at 13.
  size_t p = 13, digits = 0;
  int code = 0;
  while (p < line.size() && isdigit((unsigned char)line[p]) && digits < CODE_DIGITS_MAX) {
    // Digits stop counting once the code has six, so the int cannot overflow: 1234567 gives
    // 123456. The remaining digits are still passed over, because the time stamp's place is
    // measured from the end of the code.
    if (code < 100000) code = code * 10 + (line[p] - '0');
    p++;
    digits++;
  }
  // The old stamp is cleared even if the line carries no new one. With a code in columns 13 to 15,
  // p is 16 and the stamp is read from column 22. Whoever needs this stamp later must copy it
  // before the next situation line is read.
  std::string& stamp = session_of_partnership.time_stamp;
  stamp.clear();
  for (size_t q = p + 6; q < line.size() && isdigit((unsigned char)line[q]) && stamp.size() < CODE_DIGITS_MAX; q++)
    stamp += line[q];
  return code;
}

int process_online_situation_data(const char* text, std::string* message) {
  message->clear();
  // Without a situation line the code stays 0 and the session keeps its previous time stamp. If a
  // tag occurs more than once, its last line counts.
  int code = 0;
  AnswerLines lines(text);
  std::string line;
  while (lines.Next(&line)) {
    if (line.compare(0, 10, "#situation") == 0) code = online_situation_line(line);
    else if (line.compare(0, 4, "#e# ") == 0) *message = tag_value(line, 4, 1023);
  }
  web_log("- situation %d ts %s msg %s\n", code, session_of_partnership.time_stamp.c_str(), message->c_str());
  return code;
}

int process_session_data(const char* text, std::string* message, std::string* seat_letters) {
  seat_letters->clear();
  int code = process_online_situation_data(text, message);
  // Only the message of a 100 answer is searched for session and seat. With other codes the stored
  // session number stays and the seat letters are empty.
  if (code != 100) return code;
  const std::string& m = *message;
  std::string digits;
  size_t from = 0;
  size_t s = m.find("session =");
  if (s != std::string::npos) {
    // For "session = 4711, seat = S" the digits start at 10 and end before 14; the seat is then
    // found at 16 and its letter read at 23.
    size_t p = s + 10;  // two characters after the '='
    while (p < m.size() && isdigit((unsigned char)m[p]) && digits.size() < CODE_DIGITS_MAX) digits += m[p++];
    // At most nine digits are converted, which fits even a 32-bit long. Without digits the earlier
    // number is kept.
    if (!digits.empty()) session_of_partnership.session = atol(digits.substr(0, 9).c_str());
    from = p;
  }
  // The search goes on behind the session digits, or from the start of the message if it names no
  // session.
  size_t t = m.find("seat =", from);
  if (t != std::string::npos)
    for (size_t p = t + 7; p < m.size() && m[p] >= 'A' && m[p] <= 'Z' && seat_letters->size() < 4; p++) *seat_letters += m[p];
  web_log("- session buf [%s] = %ld, seat_buff [%s]\n", digits.c_str(), session_of_partnership.session, seat_letters->c_str());
  return code;
}

// Entries are appended at *count, which is not reset here: the caller sets it to 0 and provides
// room for ONLINE_LIST_MAX entries. Further entries are dropped.
int process_list_partners(const char* text, int* count, PartnerEntry* list, std::string* message) {
  web_log("- process_list_partners\n");
  message->clear();
  // The situation line has to come before the entries, because its code decides which tag is
  // accepted: 100 takes "#PN " lines and 110 takes "#PA " lines with a seat. Entries read while
  // the code is still 0 are ignored.
  int code = 0;
  AnswerLines lines(text);
  std::string line;
  while (lines.Next(&line)) {
    if (line.compare(0, 10, "#situation") == 0) code = online_situation_line(line);
    else if (line.compare(0, 4, "#e# ") == 0) *message = tag_value(line, 4, 1023);
    else if (*count < ONLINE_LIST_MAX && ((code == 100 && line.compare(0, 4, "#PN ") == 0) ||
                                          (code == 110 && line.compare(0, 4, "#PA ") == 0)))
      list[(*count)++] = read_entry(line, code == 110);
  }
  web_log("- situation %d ts %s ilist %d msg <%s>\n", code, session_of_partnership.time_stamp.c_str(), *count,
          message->c_str());
  return code;
}

int run_list_partners(const OnlinePair& pair, int attempt, int* count, PartnerEntry* list, std::string* message) {
  web_log("- run_list_partners: try %d, own <%s.%s> s <%s> pa <%s>\n", attempt, pair.own_name.c_str(),
          pair.own_short.c_str(), pair.own_seat.c_str(), pair.partner_name.c_str());
  *count = 0;
  OnlineSession& s = session_of_partnership;
  // Every list request, repeated ones included, drops the old session number and counters. The
  // time stamps stay, since the next lines still need the first one.
  s.session = 0;
  s.deal_number = s.undo_line = s.own_chat = s.partner_chat = 0;
  std::string head = begin_body("LP") + "&try=" + std::to_string(attempt);
  // The first try has no list time of its own yet; from the second on, the stamp of the first
  // answer goes along.
  if (attempt >= 2) add_raw(&head, "timefirst", session_of_partnership.first_list_time);
  std::string body = pair_body(head, pair, OWN_SHORT | OWN_SEAT);
  // Here partner_name is a search text, so it travels as "partnersearch" and not through the
  // PARTNER_NAME bit.
  add_field(&body, "partnersearch", online_name(pair.partner_name));
  return run_online(body, {"sending the list request to %s failed\n", "receiving the list message from %s failed\n"},
                    message, [&](const std::string& answer) {
                      // The reader must run before the two copies below, as it is what puts this
                      // answer's stamp into time_stamp. Try 1 sets both list times; later tries
                      // move only the last one.
                      int code = process_list_partners(answer.c_str(), count, list, message);
                      if (attempt == 1) session_of_partnership.first_list_time = session_of_partnership.time_stamp;
                      session_of_partnership.last_list_time = session_of_partnership.time_stamp;
                      return code;
                    });
}

int run_report_select(const OnlinePair& pair, std::string* message) {
  web_log("- run_report_select: own <%s.%s> s <%s> pa <%s.%s>\n", pair.own_name.c_str(), pair.own_short.c_str(),
          pair.own_seat.c_str(), pair.partner_name.c_str(), pair.partner_short.c_str());
  std::string body = pair_body(begin_body("RS"), pair, OWN_SHORT | OWN_SEAT | PARTNER_NAME | PARTNER_SHORT);
  return run_online(body, {"sending the select request to %s failed\n", "receiving the select message from %s failed\n"},
                    message, [&](const std::string& answer) {
                      int code = process_online_situation_data(answer.c_str(), message);
                      // Copied whatever the code is; run_check_confirm sends it as "timeselect".
                      session_of_partnership.select_time = session_of_partnership.time_stamp;
                      return code;
                    });
}

int run_report_accept(const OnlinePair& pair, int* seat_flag, std::string* message) {
  web_log("- run_report_accept: own <%s.%s> s <%s> pa <%s.%s> s <%s>\n", pair.own_name.c_str(),
          pair.own_short.c_str(), pair.own_seat.c_str(), pair.partner_name.c_str(), pair.partner_short.c_str(),
          pair.partner_seat.c_str());
  // The only request that carries all the pair's fields. The partner's seat goes back as the pair
  // holds it.
  std::string body =
      pair_body(begin_body("RA"), pair, OWN_SHORT | OWN_SEAT | PARTNER_NAME | PARTNER_SHORT | PARTNER_SEAT);
  return run_online(body, {"sending the accept request to %s failed\n", "receiving the accept message from %s failed\n"},
                    message, [&](const std::string& answer) { return read_session_answer(answer, seat_flag, message); });
}

int run_report_reject(const OnlinePair& pair, std::string* message) {
  web_log("- run_report_reject: own <%s.%s> pa <%s.%s>\n", pair.own_name.c_str(), pair.own_short.c_str(),
          pair.partner_name.c_str(), pair.partner_short.c_str());
  // No seats are sent, and the answer is read for code and message only, so the session number is
  // not touched.
  std::string body = pair_body(begin_body("RJ"), pair, OWN_SHORT | PARTNER_NAME | PARTNER_SHORT);
  return run_online(body, {"sending the reject request to %s failed\n", "receiving the reject message from %s failed\n"},
                    message, [&](const std::string& answer) { return process_online_situation_data(answer.c_str(), message); });
}

int run_check_confirm(const OnlinePair& pair, int attempt, int* seat_flag, std::string* message) {
  web_log("- run_check_confirm: try %d, own <%s> s <%s> pa <%s>\n", attempt, pair.own_name.c_str(),
          pair.own_seat.c_str(), pair.partner_name.c_str());
  std::string head = begin_body("CC") + "&try=" + std::to_string(attempt);
  // The three times come from earlier answers: the first list, the last list and the selection. A
  // list request and a select request must therefore have been answered before this one.
  add_raw(&head, "timefirst", session_of_partnership.first_list_time);
  std::string body = pair_body(head, pair, OWN_SEAT | PARTNER_NAME);
  add_raw(&body, "timelastlist", session_of_partnership.last_list_time);
  add_raw(&body, "timeselect", session_of_partnership.select_time);
  return run_online(body, {"sending the confirm request to %s failed\n", "receiving the confirm message from %s failed\n"},
                    message, [&](const std::string& answer) { return read_session_answer(answer, seat_flag, message); });
}

int run_report_stoplist(const OnlinePair& pair, std::string* message) {
  web_log("- run_report_stoplist: own <%s.%s>\n", pair.own_name.c_str(), pair.own_short.c_str());
  // Nothing but the own name and short name is sent, so this works without a chosen partner.
  std::string body = pair_body(begin_body("SL"), pair, OWN_SHORT);
  return run_online(body, {"sending the stoplist request to %s failed\n", "receiving the stoplist message from %s failed\n"},
                    message, [&](const std::string& answer) { return process_online_situation_data(answer.c_str(), message); });
}

const OnlineSession& online_session() { return session_of_partnership; }
void set_online_session(const OnlineSession& session) { session_of_partnership = session; }

void begin_online_deal() {
  session_of_partnership.deal_number++;
  session_of_partnership.undo_line = 0;
}

void count_own_online_chat() { session_of_partnership.own_chat++; }

void set_server_deal_nr(int number) {
  // Replaces the number, whereas begin_online_deal counts it up by one; the take-back line is left
  // alone here.
  web_log("- set_server_deal_nr: %d\n", number);
  session_of_partnership.deal_number = number;
}

void set_online_undo_line(int number) { session_of_partnership.undo_line = number; }

void set_partner_chat_nr(int number) {
  web_log("- set_partner_chat_nr: %d\n", number);
  session_of_partnership.partner_chat = number;
}
