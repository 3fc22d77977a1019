/*
 * Turns commands into text lines and back, and passes finished lines to a replaceable sender.
 * send_net_command builds a line with build_net_line and gives it to net_link_send, which calls
 * through link_sender, the one piece of changing state here. A reader calls extract_line_command
 * first and then extract_line_argument once per argument, with the same position variable going
 * from call to call. The word tables serve writing and parsing alike, so their order fixes the
 * seat, type and state numbers.
 */
#include "net/line_protocol.h"

#include <cctype>
#include <cstring>

#include "core/game_state.h"
#include "core/letters.h"
#include "net/link_message.h"
#include "net/module_link.h"
#include "net/net_events.h"

namespace {

bool send_to_module(uint32_t id, uint32_t wp, uint32_t lp1, const char* payload) {
  return netdde_send(id, wp, lp1, 0, 0, payload);
}

NetLinkSender link_sender = send_to_module;

const char* const SEAT_WORDS[4] = {"North", "East", "South", "West"};
const char* const TYPE_WORDS[3] = {"Human", "Extern", "Computer"};
const char* const STATUS_WORDS[3] = {"not_connected", "connected", "local"};

// An argument as it may stand between brackets.
std::string clean_argument(const char* text) {
  std::string s = text ? text : "";
  // extract_line_argument stops at the first ']', so one inside an argument would cut it short. A
  // '[' may stay, because the search for the end begins after the opening bracket.
  for (char& c : s) {
    if (c == ']') c = ')';
    if (c == '\n' || c == '\r') c = ' ';
  }
  return s;
}

}  // namespace

// nullptr puts the link to the network module back, so link_sender can be called without a test.
void set_net_link_sender(NetLinkSender sender) { link_sender = sender ? sender : send_to_module; }

bool net_link_send(uint32_t id, uint32_t wp, uint32_t lp1, const char* payload) {
  return link_sender(id, wp, lp1, payload);
}

bool build_net_line(std::string* out, const char* who, const char* command,
                    std::initializer_list<const char*> args) {
  // Both failures return before *out is assigned, so the caller's string keeps its old value.
  if ((int)args.size() > NET_MAX_ARGUMENTS) {
    net_log_error("%s() - too many arguments", who);
    return false;
  }
  std::string line = "\"";
  // Quotes are dropped because the reader takes the next quote as the end of the command.
  for (const char* c = command; *c; c++)
    if (*c != '"' && *c != '\n' && *c != '\r') line += *c;
  line += "\"";
  for (const char* a : args) line += " [" + clean_argument(a) + "]";
  line += "\n";
  if ((int)line.size() >= NET_LINE_SIZE) {
    net_log_error("%s() - line too long", who);
    return false;
  }
  *out = line;
  return true;
}

bool send_net_command(const char* command, std::initializer_list<const char*> args) {
  std::string line;
  if (!build_net_line(&line, "send_net_command", command, args)) return false;
  return net_link_send(DDE_CMD_NET_COMMAND, 2, 0, line.c_str());
}

bool extract_line_command(const char* line, char* command, int* next) {
  // Whichever of quote and number sign comes first, at index 100 at the latest, decides the form.
  // For "bid" [North] the quote is at 0, the command is bid and *next becomes 5, just behind the
  // closing quote.
  int i = 0;
  while (i <= 100 && line[i] && line[i] != '"' && line[i] != '#') i++;
  if (i > 100 || !line[i]) return false;
  if (line[i] == '#') {
    if (!line[i + 1] || !line[i + 2]) return false;
    command[0] = line[i + 1];
    command[1] = line[i + 2];
    command[2] = 0;
    *next = i + 3;
    return true;
  }
  int start = i + 1, n = 0;
  while (line[start + n] && line[start + n] != '"') {
    // A command of 100 characters or more is refused, not cut. By then command is partly written
    // without a terminator, so callers must go by the return value.
    if (n >= NET_COMMAND_SIZE - 1) return false;
    command[n] = (char)tolower((unsigned char)line[start + n]);
    n++;
  }
  if (!line[start + n]) return false;
  command[n] = 0;
  *next = start + n + 1;
  return true;
}

bool extract_line_argument(const char* line, int* pos, char* out, int size) {
  int length = (int)strlen(line);
  // A position beyond the terminator would make strchr read past the string; a position on it
  // simply finds no bracket.
  const char* open = length <= NET_LINE_SIZE && *pos <= length ? strchr(line + *pos, '[') : nullptr;
  const char* close = open ? strchr(open + 1, ']') : nullptr;
  if (!close) {
    net_log_error("incomplete message");
    return false;
  }
  int n = (int)(close - open - 1);
  // A long argument is cut to the buffer, but *pos still moves behind the real bracket, so the
  // next argument is found correctly. In "bid" [North] from position 5, the brackets are at 6 and
  // 12, n is 5 and *pos becomes 13.
  if (n > size - 1) n = size - 1;
  memcpy(out, open + 1, n);
  out[n] = 0;
  *pos = (int)(close - line) + 1;
  return true;
}

bool command_matches(const char* command, const char* word, const char* two_letters) {
  return (word && strcmp(command, word) == 0) || (two_letters && strcmp(command, two_letters) == 0);
}

// Case is ignored here, so the words of net_seat_word_lower read back too; parse_net_type_word
// wants the exact case.
int parse_seat_word(const char* word) {
  for (int s = 0; s < 4; s++)
    if (strcasecmp(word, SEAT_WORDS[s]) == 0) return s;
  return 255;
}

const char* net_seat_word(int seat) { return seat >= 0 && seat < 4 ? SEAT_WORDS[seat] : "????"; }

std::string net_seat_word_lower(int seat) {
  std::string s = net_seat_word(seat);
  for (char& c : s) c = (char)tolower((unsigned char)c);
  return s;
}

const char* net_type_word(int kind) { return kind >= 0 && kind < 3 ? TYPE_WORDS[kind] : "????????"; }
// 255 lies outside the type table, so a bad seat gives the question marks without asking the game
// state.
const char* net_seat_type_word(int seat) { return net_type_word(seat >= 0 && seat < 4 ? get_player_type(seat) : 255); }

int parse_net_type_word(const char* word) {
  for (int k = 0; k < 3; k++)
    if (strcmp(word, TYPE_WORDS[k]) == 0) return k;
  return 255;
}

const char* net_status_word(int state) { return state >= 0 && state < 3 ? STATUS_WORDS[state] : ""; }

// The text is stored in a string before the language is switched back; an early return between the
// two calls would leave the file language on.
std::string net_card_text(int card) {
  begin_file_language();
  std::string s = get_card_text(card);
  end_file_language();
  return s;
}

int parse_net_card_text(const char* text) {
  begin_file_language();
  int card = parse_card_text(text);
  end_file_language();
  return card >= 0 && card <= 51 ? card : 255;
}

std::string net_call_text(int call) {
  begin_file_language();
  std::string s = get_call_text(call, 'q');
  end_file_language();
  return s;
}

// Carriage returns vanish, so "a\r\nb" becomes "a;b".
std::string newlines_to_semicolons(const char* text) {
  std::string s;
  for (const char* c = text; *c; c++)
    if (*c == '\n') s += ';';
    else if (*c != '\r') s += *c;
  return s;
}

std::string semicolons_to_newlines(const char* text) {
  std::string s = text;
  for (char& c : s)
    if (c == ';') c = '\n';
  return s;
}
