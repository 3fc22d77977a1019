// The web client's transport: one HTTP POST over a fresh connection per
// request (TLS where the server setting says https://), the form body, the
// answer reader with its limits, the URL encoding, the tagged answer lines
// and the common procedure of a request. A form that carries a password is
// sent only over TLS. Plain C++; a request may run on a worker thread (its
// log lines are then kept and written by the thread that asked, see
// WebLogCapture).
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// The server scripts.
extern const char* const WEB_SCRIPT_DEALS;     // deal files and the account
extern const char* const WEB_SCRIPT_BIDSYS;    // bidding systems
extern const char* const WEB_SCRIPT_MATCHES;   // matches
extern const char* const WEB_SCRIPT_ONLINE;    // online partner and table

// Answer capacities of the requests.
const size_t WEB_ANSWER_SMALL = 2048;
const size_t WEB_ANSWER_BIDSYS = 20480;
const size_t WEB_ANSWER_AUTHORS = 51200;
const size_t WEB_ANSWER_LIST = 102400;
const size_t WEB_ANSWER_FILE = 819200;

// The server: "https://host[:port]" (TLS, port 443 by default) or
// "[http://]host[:port]" (plain HTTP, port 80 by default). Empty resets the
// default, the exchange server over TLS.
void set_web_server(const char* setting);
const char* get_web_server_setting();
// The host name alone (for the "Host" header and the messages).
const char* web_server_name();
int web_server_port();
bool web_server_tls();
// Time-out of every wait for the server (connect, send, each read), in ms.
void set_web_timeout_ms(int ms);
int get_web_timeout_ms();

// Digits and ASCII letters stay, a blank becomes '+', every other byte "%xx"
// (lowercase hex).
std::string url_encode(const char* text);
// Appends the encoded rest of the open file.
void url_encode_file(std::string* out, FILE* file);

// Request head of kind 2 (POST), 1 (GET) or 0 (HEAD); "" for another kind.
std::string build_http_head(int kind, const char* path, size_t body_length, const char* host);
// The body as logged: the values of the password fields masked.
std::string mask_form_passwords(const std::string& body);
// A password field with a value is in the form (user, new or file password).
bool form_carries_password(const std::string& body);
// An answer text as logged: the rest of every "#UP " line masked.
std::string mask_answer_passwords(const std::string& text);

// Reads the HTTP answer as it arrives in blocks: the head (status 200 and
// "HTTP/1.1" required; "Content-Length:"), then the body up to capacity - 1
// bytes. Add returns 0 to read on, 1 when reading ends, -1 on failure
// (error() holds the log text). A block of 0 bytes is the server closing.
class HttpAnswerReader {
 public:
  explicit HttpAnswerReader(size_t capacity) : capacity_(capacity) {}
  int Add(const char* block, int length);
  // Bytes of the body to use (never more than stored).
  int Result() const;
  const std::string& Body() const { return body_; }
  // The whole body arrived: its content length, its closing tag, or the
  // server closed it without a length; never when the capacity cut it.
  bool Complete() const { return complete_; }
  int Received() const { return received_; }
  int ContentLength() const { return content_length_; }
  const std::string& error() const { return error_; }

 private:
  int AddBody(const char* data, int length);
  size_t capacity_;
  std::string head_;
  bool in_body_ = false;
  std::string body_;
  int received_ = 0;
  int content_length_ = 0;
  bool complete_ = false;
  std::string error_;
};

// The '#' lines of an answer, one at a time. A line that arrives twice in a
// row, or cut short and then whole, is handed out once; content lines
// ("#FC ", "#MC ") are handed out every one as it came. Lines longer than
// 1022 characters are cut; the rest is read as a line of its own.
class AnswerLines {
 public:
  explicit AnswerLines(const char* text) : text_(text) {}
  // False at the end of the answer.
  bool Next(std::string* line);

 private:
  bool ReadRaw(std::string* line);
  const char* text_;
  size_t position_ = 0;
  bool saved_ = false;
  std::string saved_line_;
  bool pending_ = false;
  std::string pending_line_;
};

// The situation code of a "#situation" line (0 when it has none).
int situation_code(const std::string& line);
// Rest of a line after its tag, without the line end, at most max characters.
std::string tag_value(const std::string& line, size_t tag_length, size_t max);
// The "#situation" and "#e# " lines of an answer; other lines are ignored.
int process_situation_data(const char* text, std::string* message);

// What one request says in its log and its messages.
struct WebRequestTexts {
  const char* send_failed;     // "...to %s failed\n" with the host name
  const char* receive_failed;  // "...from %s failed\n" with the host name
};

// Connect, send the body to the script, read the answer into *answer.
// 1 when an answer was read; -2 no connection (text 155 in message), or the
// form carries a password and the server is set for plain HTTP (nothing is
// sent; the message says how to set the server); -1 the
// request could not be sent, the answer not read, or the server stayed
// silent past the time-out (the request's text, and the time-out named).
// *complete tells whether the whole answer arrived.
int exchange_with_server(const char* script, const std::string& body, size_t capacity,
                         const WebRequestTexts& texts, std::string* answer, bool* complete,
                         std::string* message);

// The common end of a request: a code of 0 sets "No correct server response".
int finish_request(int code, std::string* message);

// Log lines of the web client. While a capture is active on a thread, the
// lines it logs are kept in the capture instead of the log; FlushToLog writes
// them (on the thread that owns the log).
void web_log(const char* format, ...) __attribute__((format(printf, 1, 2)));
class WebLogCapture {
 public:
  void Begin();  // on the worker thread
  void End();
  void FlushToLog();  // on the thread that owns the log
 private:
  std::vector<std::string> lines_;
};
