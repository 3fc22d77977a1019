// The own line protocol between programs of a network game: one line per
// message, a quoted command word and up to eight bracketed arguments, ended
// by a newline. Building, sending and reading lines, and the fixed English
// words that stand for seats, player types and seat states on the wire.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

const int NET_MAX_ARGUMENTS = 8;
const int NET_LINE_SIZE = 1024;  // a whole line with its newline fits in 1023
const int NET_COMMAND_SIZE = 100;

// Where the lines go: the link to the network module (command, wp, lp1,
// payload). Tests put their own recorder here.
typedef bool (*NetLinkSender)(uint32_t id, uint32_t wp, uint32_t lp1, const char* payload);
void set_net_link_sender(NetLinkSender sender);
bool net_link_send(uint32_t id, uint32_t wp, uint32_t lp1, const char* payload);

// "\"command\" [arg] [arg]...\n"; false (logged with who) for more than eight
// arguments or a line that does not fit. A ']' in an argument becomes ')'
// and line breaks become blanks, so that a line always reads back as sent.
bool build_net_line(std::string* out, const char* who, const char* command,
                    std::initializer_list<const char*> args);
// Builds the line and hands it to the module as a line of the client side.
bool send_net_command(const char* command, std::initializer_list<const char*> args = {});

// Reading. The command: the text between the first two double quotes (lower
// case, at most 99 characters), or the two characters after a number sign;
// *next is the position after it. False when there is none.
bool extract_line_command(const char* line, char* command, int* next);
// The next bracketed argument from *pos (the position after it is stored
// back); false and "incomplete message" logged when a bracket is missing.
bool extract_line_argument(const char* line, int* pos, char* out, int size);
bool command_matches(const char* command, const char* word, const char* two_letters);

// Words on the wire.
int parse_seat_word(const char* word);  // 255 none
const char* net_seat_word(int seat);    // "North".. or "????"
std::string net_seat_word_lower(int seat);
const char* net_type_word(int kind);    // "Human", "Extern", "Computer", "????????"
const char* net_seat_type_word(int seat);
int parse_net_type_word(const char* word);  // 255 none
const char* net_status_word(int state);     // 0 "not_connected", 1 "connected", 2 "local"
// Card and call texts in the file language; 255 when not understood.
std::string net_card_text(int card);
int parse_net_card_text(const char* text);
std::string net_call_text(int call);
// ';' for each newline (and back).
std::string newlines_to_semicolons(const char* text);
std::string semicolons_to_newlines(const char* text);
