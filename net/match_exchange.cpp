/*
 * Sends, lists, fetches and deletes match sheets on the web server. The run_ functions build a
 * request body that starts with a two-letter code and pass it to run_request, which makes the
 * exchange and hands the answer to a reader. The process_ functions are such readers and work on
 * text alone: they go through tagged lines, pick up the situation code and the server's message,
 * and fill the caller's structures. Results travel back as the situation code, or as a negative or
 * other error code when a step fails.
 */
#include "net/match_exchange.h"

#include <cstring>
#include <strings.h>

#include "core/fileutil.h"
#include "net/web_request.h"

namespace {

const long SHEET_MAX = 204800;
const long SHEET_MIN = 39;
const size_t PARTNER_MESSAGE_MAX = 253;

// Without a blank or newline the whole value is taken; a value that starts with a blank gives an
// empty word.
std::string first_word(const std::string& value, size_t max) {
  std::string w = value.substr(0, value.find_first_of(" \n"));
  return w.size() > max ? w.substr(0, max) : w;
}

template <typename Reader>
int run_request(const std::string& body, size_t capacity, const WebRequestTexts& texts, std::string* message,
                Reader reader) {
  std::string answer;
  bool complete = false;
  int r = exchange_with_server(WEB_SCRIPT_MATCHES, body, capacity, texts, &answer, &complete, message);
  // Just 1 means that there is an answer to read. Other results go straight back and the reader
  // does not run, so output it would fill keeps its earlier content.
  if (r != 1) return r;
  return finish_request(reader(answer, complete), message);
}

}  // namespace

bool match_sheet_path(const std::string& folder, const std::string& name, std::string* path) {
  char out[PATH_MAX_LEN];
  // The 8 bytes held back leave room for the ending, so the finished path still fits PATH_MAX_LEN.
  if (name.size() > 79 || !accept_outside_path(out, sizeof out - 8, folder.c_str(), name.c_str(), OUTSIDE_NAME))
    return false;
  *path = out;
  // The comparison ignores case: CUP.ZSS stays as it is, while cup becomes cup.zss.
  if (path->size() < 4 || strcasecmp(path->c_str() + path->size() - 4, ".zss") != 0) *path += ".zss";
  return true;
}

std::string build_send_match_body(const ExchangeAccount& account, bool own, const MatchTransfer& match,
                                  const std::string& encoded_sheet) {
  std::string body = begin_body("SM");
  add_field(&body, "username", account.user);
  add_field(&body, "userpasswd", account.password);
  body += own ? "&isown=1" : "&isown=0";
  add_field(&body, "matchname", match.name);
  add_field(&body, "partnername", match.partner);
  body += "&scoring=" + match.scoring;
  // The labels take 42 characters, and two ints and two 64-bit longs at most 62 more, so 104 of
  // the 160 are the longest case.
  char numbers[160];
  snprintf(numbers, sizeof numbers, "&nrplayed1=%d&nrplayed2=%d&totalmp1=%ld&totalmp2=%ld", match.played1,
           match.played2, match.total1, match.total2);
  body += numbers;
  add_field(&body, "partnermessage", match.message);
  // An expiry goes along just with a match of the user's own.
  if (own) body += "&expirationclass=" + match.expiry_class + "&expirationvalue=" + match.expiry_value;
  // The sheet comes encoded from encode_upload_file and is therefore appended as it is.
  body += "&matchcontent=" + encoded_sheet;
  return body;
}

int run_send_match(const ExchangeAccount& account, bool own, const MatchTransfer& match, std::string* message) {
  web_log("- run_send_match: user <%s>\n", account.user.c_str());
  web_log("- file <%s> path <%s>\n", match.name.c_str(), match.path.c_str());
  web_log("- partner <%s> message <%s>\n", match.partner.c_str(), match.message.c_str());
  if (own) web_log("- exp_class %s val %s\n", match.expiry_class.c_str(), match.expiry_value.c_str());
  std::string sheet;
  int check = encode_upload_file(match.path, SHEET_MAX, SHEET_MIN, &sheet, message);
  // A sheet that cannot be read or encoded within the limits ends the call before anything is
  // sent.
  if (check) return check;
  return run_request(build_send_match_body(account, own, match, sheet), WEB_ANSWER_SMALL,
                     {"sending the match to %s failed\n", "receiving the match message from %s failed\n"}, message,
                     [&](const std::string& a, bool) { return process_situation_data(a.c_str(), message); });
}

// An entry is collected over several lines: #MN starts it, #PN and #MT add to it, and #MS
// completes and stores it. #MS therefore has to come last for a match, and a match without it does
// not appear in the list.
int process_list_matches(const char* text, std::vector<ServerMatchEntry>* matches, std::string* message) {
  message->clear();
  matches->clear();
  int code = 0;
  ServerMatchEntry entry;
  AnswerLines lines(text);
  std::string line;
  while (lines.Next(&line)) {
    if (line.compare(0, 10, "#situation") == 0) {
      code = situation_code(line);
    } else if (line.compare(0, 4, "#e# ") == 0) {
      *message = tag_value(line, 4, 1023);
    } else if ((int)matches->size() >= WEB_LIST_MAX) {
      // A full list skips further matches, but reading goes on because the situation and message
      // lines may still follow.
      continue;
    } else if (line.compare(0, 4, "#MN ") == 0) {
      // Starting from an empty entry keeps a missing #PN or #MT line from showing the values of
      // the match before.
      entry = ServerMatchEntry();
      entry.name = tag_value(line, 4, 79);
    } else if (line.compare(0, 4, "#PN ") == 0) {
      entry.partner = tag_value(line, 4, 79);
    } else if (line.compare(0, 4, "#MT ") == 0) {
      std::string rest = tag_value(line, 4, 1022);
      entry.time = first_word(rest, 15);
      entry.expiry_class = keyed_value(rest, "EX", 3);
      entry.expiry_value = keyed_value(rest, "EV", 7);
    } else if (line.compare(0, 4, "#MS ") == 0) {
      std::string rest = tag_value(line, 4, 1022);
      entry.state = first_word(rest, 3);
      entry.scoring = keyed_value(rest, "SC", 3);
      // atoi and atol turn a text without digits into 0.
      entry.played1 = atoi(keyed_value(rest, "NR1", 15).c_str());
      entry.played2 = atoi(keyed_value(rest, "NR2", 15).c_str());
      entry.total1 = atol(keyed_value(rest, "TP1", 15).c_str());
      entry.total2 = atol(keyed_value(rest, "TP2", 15).c_str());
      matches->push_back(entry);
    }
  }
  web_log("situation %d ilist %d msg <%s>\n", code, (int)matches->size(), message->c_str());
  return code;
}

int run_list_matches(const ExchangeAccount& account, bool own, std::vector<ServerMatchEntry>* matches,
                     std::string* message) {
  web_log("- run_list_matches: user <%s> is_own %d\n", account.user.c_str(), own ? 1 : 0);
  // Cleared here as well as in the reader, so a failed exchange does not leave an old list behind.
  matches->clear();
  std::string body = begin_body("LM");
  add_field(&body, "username", account.user);
  body += own ? "&isown=1" : "&isown=0";
  return run_request(body, WEB_ANSWER_LIST,
                     {"sending the list request to %s failed\n", "receiving the list message from %s failed\n"},
                     message, [&](const std::string& a, bool) {
                       web_log("- process_list_matches is_own %d\n", own ? 1 : 0);
                       return process_list_matches(a.c_str(), matches, message);
                     });
}

// Rebuilds the sheet from the #MC lines, replacing its state and partner lines with what is known
// here. Order matters: #MC lines count just after a situation of 100 has been read, and the state
// must have arrived by #MS before the sheet's own MS line.
std::string process_get_match(const char* text, bool own, const std::string& partner, MatchFetch* match, int* code,
                              std::string* message) {
  message->clear();
  match->message.clear();
  match->state.clear();
  *code = 0;
  bool partner_written = false;
  // The sheet names the other player under PO in the user's own match and under PI in an
  // invitation.
  const char* partner_tag = own ? "PO" : "PI";
  std::string sheet;
  AnswerLines lines(text);
  std::string line;
  while (lines.Next(&line)) {
    if (line.compare(0, 10, "#situation") == 0) {
      *code = situation_code(line);
    } else if (line.compare(0, 4, "#e# ") == 0) {
      *message = tag_value(line, 4, 1023);
    } else if (line.compare(0, 4, "#MS ") == 0) {
      match->state = first_word(tag_value(line, 4, 1022), 3);
    } else if (line.compare(0, 4, "#MM ") == 0) {
      std::string add = line.substr(4);
      // A piece that would push the message past 253 characters is left out whole, not cut; a
      // shorter one after it may still fit.
      if (match->message.size() + add.size() <= PARTNER_MESSAGE_MAX) match->message += add;
    } else if (*code == 100 && line.compare(0, 4, "#MC ") == 0) {
      std::string rest = tag_value(line, 4, 1022);
      // Fewer than 6 characters leave at most one after the tag, too few for a two-letter sheet
      // tag, so the line is copied.
      if (line.size() < 6) {
        sheet += rest + "\n";
      } else if (rest.compare(0, 2, "MS") == 0 && !match->state.empty()) {
        // Just the first character of the state is written. Without a state the sheet's own MS
        // line falls through and is copied unchanged.
        sheet += std::string("MS ") + match->state[0] + "\n";
      } else if (rest.compare(0, 2, partner_tag) == 0) {
        sheet += partner.empty() ? rest + "\n" : std::string(partner_tag) + " " + partner + "\n";
        partner_written = true;
      } else {
        // A sheet that reaches ME without a partner line gets one in front of it: for an own match
        // with partner Team2 that is "PO Team2". partner_written keeps a second ME line from
        // adding another.
        if (rest.compare(0, 2, "ME") == 0 && !partner_written && !partner.empty()) {
          sheet += std::string(partner_tag) + " " + partner + "\n";
          partner_written = true;
        }
        sheet += rest + "\n";
      }
    }
  }
  web_log("situation %d msg <%s>\n", *code, message->c_str());
  return sheet;
}

int run_get_match(const std::string& invitor, const std::string& opponent, bool own, MatchFetch* match,
                  std::string* message) {
  web_log("- run_get_match: invitor <%s>\n", invitor.c_str());
  web_log("- opponent <%s> is_own %d\n", opponent.c_str(), own ? 1 : 0);
  web_log("- match <%s> path <%s>\n", match->name.c_str(), match->path.c_str());
  std::string body = begin_body("GM");
  add_field(&body, "invitor", invitor);
  add_field(&body, "opponent", opponent);
  body += own ? "&isown=1" : "&isown=0";
  add_field(&body, "matchname", match->name);
  // The partner is the other side: the opponent when the match is the user's own, otherwise the
  // invitor.
  const std::string& partner = own ? opponent : invitor;
  WebRequestTexts texts = {"sending the get match request to %s failed\n",
                           "receiving the get match message from %s failed\n"};
  return run_request(body, WEB_ANSWER_FILE, texts, message, [&](const std::string& a, bool complete) {
    web_log("- process_get_match is_own %d\n", own ? 1 : 0);
    int code = 0;
    std::string sheet = process_get_match(a.c_str(), own, partner, match, &code, message);
    // Other codes return before the file is touched, so a refusal by the server does not overwrite
    // a sheet on disk.
    if (code != 100) return code;
    // A broken-off answer can still carry code 100; storing it would leave a sheet with its end
    // missing.
    if (!complete) {
      char text[600];
      snprintf(text, sizeof text, texts.receive_failed, web_server_name());
      *message = text;
      return -1;
    }
    // -2 tells a sheet that arrived but could not be stored from a failed transfer (-1).
    return store_download(match->path, sheet, message) ? code : -2;
  });
}

// The match is chosen by account and name; the answer is read for its situation and message alone,
// as after sending a match.
int run_delete_match(const ExchangeAccount& account, const std::string& name, std::string* message) {
  web_log("- run_delete_match: user <%s>\n", account.user.c_str());
  web_log("- match <%s>\n", name.c_str());
  std::string body = begin_body("DM");
  add_field(&body, "username", account.user);
  add_field(&body, "userpasswd", account.password);
  add_field(&body, "matchname", name);
  return run_request(body, WEB_ANSWER_SMALL,
                     {"sending the delete match request to %s failed\n",
                      "receiving the delete match message from %s failed\n"},
                     message, [&](const std::string& a, bool) { return process_situation_data(a.c_str(), message); });
}
