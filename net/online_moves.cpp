/*
 * Builds one request for each online move or poll, sends it to the web server and turns the answer
 * into a situation code. A body starts with the command and the session number, followed by the
 * fields of that move. Answers to moves go to process_online_situation_data, except for the undo
 * of a trick; that one and the polls go to process_server_data, which acts on the lines in the
 * answer. Deal number, chat counts and undo line are shared through online_session().
 */
#include "net/online_moves.h"

#include <cstdlib>

#include "core/letters.h"
#include "net/line_protocol.h"
#include "net/net_client.h"
#include "net/net_services.h"
#include "net/online_search.h"
#include "net/web_exchange.h"
#include "net/web_request.h"

namespace {

const size_t BODY_MAX = 2047;
const WebRequestTexts POLL_TEXTS = {"sending to %s failed\n", "receiving from %s failed\n"};

// "N3": the partner's seat letter and the partner's chat count; "S1" the
// own one.
std::string chat_position(bool own) {
  bool south = get_net_own_seat() == 2;
  char letter = own ? (south ? 'S' : 'N') : (south ? 'N' : 'S');
  // Adding a char to a std::string joins them, so the letter stays a letter. With own seat 0, 4
  // own lines and 2 of the partner's, the results are N4 and S2.
  return letter + std::to_string(own ? online_session().own_chat : online_session().partner_chat);
}

std::string session_body(const char* command) {
  return begin_body(command) + "&session=" + std::to_string(online_session().session);
}

// Sends a body and reads the answer according to mode: -1 for a plain move, 0 for a poll whose
// lines are to be carried out, 1 for an undo whose new undo line is to be kept. The result is -2
// for a body over the limit, the exchange's own result if that is not 1, or else what
// finish_request makes of the situation code.
int send_online(const std::string& body, const char* send_failed, int mode, std::string* message) {
  if (body.size() > BODY_MAX) {
    *message = "request too long";
    web_log("- online request too long (%zu)\n", body.size());
    return -2;
  }
  std::string answer;
  bool complete = false;
  int r = exchange_with_server(WEB_SCRIPT_ONLINE, body, ONLINE_ANSWER_SIZE, {send_failed, "confirmation from %s failed\n"},
                               &answer, &complete, message);
  // Without a successful exchange the answer is not parsed, and the caller gets the exchange's
  // result unchanged.
  if (r != 1) return r;
  int code = mode < 0 ? process_online_situation_data(answer.c_str(), message)
                      : process_server_data(answer.c_str(), mode, message);
  return finish_request(code, message);
}

int write_move(const std::string& body, const char* send_failed, std::string* message) {
  return send_online(body, send_failed, -1, message);
}

// For attempt 3 on deal 7 this adds "&try=3&dealno=7" to the session body.
std::string poll_head(const char* command, int attempt) {
  return session_body(command) + "&try=" + std::to_string(attempt) + "&dealno=" +
         std::to_string(online_session().deal_number);
}

}  // namespace

int put_server_deal(const char* config, const char* reference, const char* scoring, const char* title,
                    const char* deal, std::string* message) {
  // Has to run before the session is read, because the deal number logged and posted below is the
  // one it leaves behind.
  begin_online_deal();
  web_log("- put_server_deal: s %ld, dnr %d, ref <%s> s <%s> id <%s>\n- str <%s>\n", online_session().session,
          online_session().deal_number, reference, scoring, title, deal);
  std::string body = session_body("PD") + "&dealno=" + std::to_string(online_session().deal_number);
  add_field(&body, "config", config);
  add_field(&body, "dealref", reference);
  add_field(&body, "scoring", scoring);
  add_field(&body, "dealid", title);
  add_field(&body, "dealstr", deal);
  return write_move(body, "sending put_server_deal to %s failed\n", message);
}

int put_server_dealer(const char* dealer, const char* vulnerability, std::string* message) {
  web_log("- put_server_dealer s: %ld dealer %s vuln %s\n", online_session().session, dealer, vulnerability);
  std::string body = session_body("DV");
  add_field(&body, "dealer", dealer);
  add_field(&body, "vuln", vulnerability);
  return write_move(body, "sending put_server_dealer to %s failed\n", message);
}

int put_server_start_bidding(const char* calls, std::string* message) {
  // The undo line belongs to the card play of one deal. It goes back to 0 here so that the trick
  // and card polls of this deal do not send an older value.
  set_online_undo_line(0);
  web_log("- put_server_start_bidding s: %ld bids_done %s\n", online_session().session, calls);
  std::string body = session_body("PS");
  add_field(&body, "bidsdone", calls);
  return write_move(body, "sending put_server_start_bidding to %s failed\n", message);
}

int put_server_bid(int number, const char* call, std::string* message) {
  web_log("- put_server_bid s: %ld #%d b %s\n", online_session().session, number, call);
  std::string body = session_body("PB") + "&bidno=" + std::to_string(number);
  add_field(&body, "bidstr", call);
  return write_move(body, "sending put_server_bid to %s failed\n", message);
}

int put_server_undo_bid(int seat, std::string* message) {
  char letter = seat_letter(seat);
  web_log("- put_server_undo_bid s: %ld, pl: %c\n", online_session().session, letter);
  return write_move(session_body("UB") + "&player=" + letter, "sending put_server_undo_bid to %s failed\n", message);
}

int put_server_start_trick(int trick, std::string* message) {
  web_log("- put_server_start_trick s: %ld, tr %d\n", online_session().session, trick);
  return write_move(session_body("PT") + "&trick=" + std::to_string(trick),
                    "sending put_server_start_trick to %s failed\n", message);
}

int put_server_undo_trick(int trick, std::string* message) {
  web_log("- put_server_undo_trick s: %ld, tr %d\n", online_session().session, trick);
  // Uses mode 1 instead of write_move because the answer may carry a TU line. Its number becomes
  // the stored undo line, which the later polls for a trick or a card send along.
  return send_online(session_body("UT") + "&trick=" + std::to_string(trick),
                     "sending put_server_undo_trick to %s failed\n", 1, message);
}

int put_server_set_claim(int tricks, std::string* message) {
  web_log("- put_server_set_claim s: %ld, tr %d\n", online_session().session, tricks);
  // The number of tricks claimed travels in the field that holds a trick number in the PT and UT
  // requests.
  return write_move(session_body("CT") + "&trick=" + std::to_string(tricks),
                    "sending put_server_set_claim to %s failed\n", message);
}

int put_server_card(int number, const char* card, std::string* message) {
  web_log("- put_server_card s: %ld #%d c %s\n", online_session().session, number, card);
  std::string body = session_body("PC") + "&cardno=" + std::to_string(number);
  add_field(&body, "cardstr", card);
  return write_move(body, "sending put_server_card to %s failed\n", message);
}

int put_server_score(const char* which, const char* score, std::string* message) {
  web_log("- put_server_score s: %ld w: %s s: %s\n", online_session().session, which, score);
  std::string body = session_body("SC") + "&which=" + which;
  add_field(&body, "score", score);
  return write_move(body, "sending put_server_score to %s failed\n", message);
}

int put_server_chat_text(const char* text, std::string* message) {
  // Counted before chat_position reads the counter, so the position sent already includes this
  // line.
  count_own_online_chat();
  std::string cho = chat_position(true);
  web_log("- put_server_chat_text s: %ld cho: %s txt: %s\n", online_session().session, cho.c_str(), text);
  std::string body = session_body("CH") + "&cho=" + cho;
  add_field(&body, "chatstr", text);
  return write_move(body, "sending put_server_chat_text to %s failed\n", message);
}

int put_server_disconnect(std::string* message) {
  web_log("- put_server_disconnect s: %ld\n", online_session().session);
  return write_move(session_body("QU"), "sending put_server_disconnect to %s failed\n", message);
}

int get_server_deal(int attempt, std::string* message) {
  // No card has been played when a deal or the start of its bidding is awaited, so an undo line
  // from earlier play must not carry over.
  set_online_undo_line(0);
  return run_get_server_data("GD", attempt, message);
}

int get_server_start_bidding(int attempt, std::string* message) {
  set_online_undo_line(0);
  return run_get_server_data("GS", attempt, message);
}

// Does the work of the GD and GS polls much as send_online does with mode 0, but with the texts of
// POLL_TEXTS for a failure. Its body holds just short codes and numbers, so the length is not
// tested.
int run_get_server_data(const char* command, int attempt, std::string* message) {
  std::string chpa = chat_position(false);
  web_log("- run_get_server_data: s %ld cmd %s try %d dnr %d chpa %s\n", online_session().session, command, attempt,
          online_session().deal_number, chpa.c_str());
  std::string body = poll_head(command, attempt) + "&chatpa=" + chpa;
  std::string answer;
  bool complete = false;
  int r = exchange_with_server(WEB_SCRIPT_ONLINE, body, ONLINE_ANSWER_SIZE, POLL_TEXTS, &answer, &complete, message);
  if (r != 1) return r;
  return finish_request(process_server_data(answer.c_str(), 0, message), message);
}

int get_server_bid(int attempt, int number, std::string* message) {
  std::string chpa = chat_position(false);
  web_log("- get_server_bid: s %ld try %d dno %d chpa %s # %d\n", online_session().session, attempt,
          online_session().deal_number, chpa.c_str(), number);
  return send_online(poll_head("GB", attempt) + "&chatpa=" + chpa + "&bidno=" + std::to_string(number),
                     "sending get_server_bid to %s failed\n", 0, message);
}

int get_server_start_trick(int attempt, int trick, std::string* message) {
  std::string chpa = chat_position(false);
  web_log("- get_server_start_trick: s %ld try %d dno %d undo %d chpa %s tr %d\n", online_session().session, attempt,
          online_session().deal_number, online_session().undo_line, chpa.c_str(), trick);
  // The undo line goes with the polls for a trick start and for a card; the poll for a call does
  // not send it.
  return send_online(poll_head("GT", attempt) + "&undoline=" + std::to_string(online_session().undo_line) +
                         "&chatpa=" + chpa + "&trick=" + std::to_string(trick),
                     "sending get_server_start_trick to %s failed\n", 0, message);
}

int get_server_card(int attempt, int number, std::string* message) {
  std::string chpa = chat_position(false);
  web_log("- get_server_card: s %ld try %d dno %d undo %d chpa %s # %d\n", online_session().session, attempt,
          online_session().deal_number, online_session().undo_line, chpa.c_str(), number);
  return send_online(poll_head("GC", attempt) + "&undoline=" + std::to_string(online_session().undo_line) +
                         "&chatpa=" + chpa + "&cardno=" + std::to_string(number),
                     "sending get_server_card to %s failed\n", 0, message);
}

// Reads the answer in one pass, so order counts: code is 0 until a situation line sets it, and
// command lines ahead of that line are passed over. An error text is taken under any code. If a
// situation or error line comes more than once, the last one stands. An answer without a situation
// line returns 0.
int process_server_data(const char* text, int mode, std::string* message) {
  web_log("- process_server_data\n");
  message->clear();
  int code = 0;
  AnswerLines lines(text);
  std::string line;
  while (lines.Next(&line)) {
    if (line.compare(0, 10, "#situation") == 0) {
      code = online_situation_line(line);
      continue;
    }
    if (line.compare(0, 4, "#e# ") == 0) {
      *message = tag_value(line, 4, 1023);
      continue;
    }
    // A situation below 100 means the rest of the answer is not acted on, apart from error texts
    // and a further situation line.
    if (code < 100 || line.size() < 2 || line[0] != '#') continue;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (mode == 0) {
      // A poll's lines have the form of the line protocol, so the network client's handler carries
      // them out and no second parser is needed.
      client_handle_line(line.c_str());
      continue;
    }
    char command[NET_COMMAND_SIZE], a[64], b[64];
    int pos = 0;
    if (!extract_line_command(line.c_str(), command, &pos) || std::string(command) != "TU") continue;
    // The first argument is read just to move pos past it; the undo line is the second. A TU line
    // with the arguments 3 and 5 therefore stores 5, and one with a single argument is ignored.
    if (!extract_line_argument(line.c_str(), &pos, a, sizeof a) || !extract_line_argument(line.c_str(), &pos, b, sizeof b))
      continue;
    int undo = atoi(b);
    web_log("- new undoline %d\n", undo);
    // atoi gives 0 for text that is not a number, so such a line leaves the stored undo line as it
    // is.
    if (undo > 0) set_online_undo_line(undo);
  }
  web_log("- situation %d ts %s msg <%s>\n", code, online_session().time_stamp.c_str(), message->c_str());
  return code;
}
