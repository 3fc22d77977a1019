/*
 * Posts a form to the configured server and takes the answer apart. exchange_with_server opens a
 * connection, sends head and body together and feeds the received blocks to HttpAnswerReader until
 * that reports the end or a failure. The answer text is then walked with AnswerLines, which merges
 * repeated lines, and situation_code and tag_value pick out the values. The server settings are
 * shared by the whole program, so set_web_server has to run before the requests it is meant for.
 * Log lines go through web_log, which a WebLogCapture can collect for its own thread.
 */
#include "net/web_request.h"

#include <chrono>
#include <cctype>
#include <cstdarg>
#include <cstring>
#include <mutex>

#include "core/log.h"
#include "core/texts.h"
#include "net/http_connection.h"

const char* const WEB_SCRIPT_DEALS = "/z-trans-d.php";
const char* const WEB_SCRIPT_BIDSYS = "/z-trans-bs.php";
const char* const WEB_SCRIPT_MATCHES = "/z-trans-m.php";
const char* const WEB_SCRIPT_ONLINE = "/z-online.php";

namespace {

const char* const DEFAULT_SERVER = "exchange.zentor.example";
const int DEFAULT_TIMEOUT_MS = 20000;
const int BLOCK_SIZE = 2048;
// Bounds the head while its closing blank line has not arrived, so an endless head cannot grow
// without limit.
const size_t HEAD_MAX = 16384;
const int TEXT_NO_CONNECTION = 155;
const char* const PLAIN_HTTP_REFUSED =
    "The exchange server %s is set for plain HTTP, and passwords are sent only over an encrypted "
    "connection. Set the server as https://HOST[:PORT] (exchange.webserver) and try again.";

std::mutex server_lock;
std::string server_setting;
std::string server_host = DEFAULT_SERVER;
bool server_tls = true;
int server_port = 443;
int timeout_ms = DEFAULT_TIMEOUT_MS;

// Points into the WebLogCapture that began on this thread, so that object must live until its End.
// Other threads keep writing to the log.
thread_local std::vector<std::string>* capture_lines = nullptr;

std::string format_line(const char* format, va_list args) {
  // vsnprintf cuts longer lines. The form body is logged with at most 2047 characters, so it fits
  // together with its prefix.
  char buffer[2400];
  vsnprintf(buffer, sizeof buffer, format, args);
  return buffer;
}

// The format must hold exactly one %s, which receives the server name.
std::string with_host(const char* format) {
  char buffer[600];
  snprintf(buffer, sizeof buffer, format, web_server_name());
  return buffer;
}

bool is_closing_tag(const char* p) {
  // Each test runs only if the one before matched, so a text that ends early stops at its zero
  // byte and nothing behind that is read.
  return p[0] == '<' && p[1] == '/' && tolower((unsigned char)p[2]) == 'h' &&
         tolower((unsigned char)p[3]) == 't' && tolower((unsigned char)p[4]) == 'm' &&
         tolower((unsigned char)p[5]) == 'l' && p[6] == '>';
}

// The form fields that carry a password: masked in the log, and sent only
// over TLS.
const char* const PASSWORD_FIELDS[] = {"userpasswd=", "newpasswd=", "filepasswd="};

// Calls back with the start and end of the value of every field of the name
// in a form body ("a=1&b=2").
template <typename Visit>
void each_field_value(const std::string& body, const char* field, Visit visit) {
  // The field name includes its '='. In "command=GF&filepasswd=abc" the field is found at 11 and
  // visit gets 22 and 25, the range of "abc" with the end excluded.
  size_t at = 0;
  while ((at = body.find(field, at)) != std::string::npos) {
    // Part of a longer field name; the search goes on one character further.
    if (at > 0 && body[at - 1] != '&') {
      at++;
      continue;
    }
    size_t start = at + strlen(field);
    size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    visit(start, end);
    at = start;
  }
}

void log_connection(const char* operation, const char* text) { web_log("-- %s: %s\n", operation, text); }

}  // namespace

void set_web_server(const char* setting) {
  std::lock_guard<std::mutex> hold(server_lock);
  server_setting = setting ? setting : "";
  server_host = DEFAULT_SERVER;
  server_tls = true;
  server_port = 443;
  if (server_setting.empty()) return;
  std::string host = server_setting;
  // Only this exact prefix turns TLS on. A setting without a scheme counts as plain HTTP, and
  // exchange_with_server then refuses forms that carry a password.
  server_tls = host.compare(0, 8, "https://") == 0;
  if (server_tls) host.erase(0, 8);
  if (host.compare(0, 7, "http://") == 0) host.erase(0, 7);
  server_port = server_tls ? 443 : 80;
  size_t colon = host.rfind(':');
  // A port is split off only at a single colon; a host with several colons is kept whole.
  if (colon != std::string::npos && host.find(':') == colon) {
    int port = atoi(host.c_str() + colon + 1);
    // A port outside 1 to 65535 is ignored and the scheme's own port stays, but the part from the
    // colon on is still cut off the host.
    if (port > 0 && port < 65536) server_port = port;
    host.resize(colon);
  }
  if (!host.empty()) server_host = host;
}

// This pointer and that of web_server_name are valid only until the next set_web_server, which
// assigns the strings anew.
const char* get_web_server_setting() { return server_setting.c_str(); }
const char* web_server_name() { return server_host.c_str(); }
int web_server_port() { return server_port; }
bool web_server_tls() { return server_tls; }
// Zero or a negative value restores the default of 20000 ms.
void set_web_timeout_ms(int ms) { timeout_ms = ms > 0 ? ms : DEFAULT_TIMEOUT_MS; }
int get_web_timeout_ms() { return timeout_ms; }

std::string url_encode(const char* text) {
  std::string out;
  for (const unsigned char* p = (const unsigned char*)text; *p; p++) {
    // isascii keeps accented letters out, which isalnum may accept in some locales. The byte 0xe4
    // thus becomes "%e4", and '-' becomes "%2d".
    if (isascii(*p) && isalnum(*p)) {
      out += (char)*p;
    } else if (*p == ' ') {
      out += '+';
    } else {
      char hex[4];
      snprintf(hex, sizeof hex, "%%%02x", *p);
      out += hex;
    }
  }
  return out;
}

void url_encode_file(std::string* out, FILE* file) {
  char one[2] = {0, 0};
  int c;
  while ((c = fgetc(file)) != EOF) {
    // url_encode takes a zero byte for the end of its text and would drop it, so it is written out
    // here.
    if (c == 0) {
      *out += "%00";
      continue;
    }
    one[0] = (char)c;
    *out += url_encode(one);
  }
}

// Kind 2 is POST, 1 GET and 0 HEAD; any other gives an empty string. Path and host must fit into
// the 600 bytes with the fixed fields, since a cut would lose the blank line that ends the head.
std::string build_http_head(int kind, const char* path, size_t body_length, const char* host) {
  char head[600];
  if (kind == 2) {
    snprintf(head, sizeof head,
             "POST %s HTTP/1.1\r\nAccept: */*\r\nReferer: Zentor %s\r\n"
             "Content-Type: application/x-www-form-urlencoded\r\nUser-Agent: Mozilla/5.0\r\n"
             "Content-Length: %d\r\nCache-Control: no-cache\r\nHost: %s\r\n\r\n",
             path, "Online", (int)body_length, host);
  } else if (kind == 1 || kind == 0) {
    snprintf(head, sizeof head, "%s %s HTTP/1.1\r\nHost: %s\r\n\r\n", kind == 1 ? "GET" : "HEAD", path, host);
  } else {
    web_log("invalid request type %d", kind);
    return "";
  }
  return head;
}

std::string mask_form_passwords(const std::string& body) {
  std::string out = body;
  for (const char* field : PASSWORD_FIELDS)
    each_field_value(body, field, [&](size_t start, size_t end) {
      // A star replaces each character, so the length stays the same and positions found in body
      // also hold for out.
      for (size_t i = start; i < end; i++) out[i] = '*';
    });
  return out;
}

// An empty value does not count: "userpasswd=&filename=x" carries no password.
bool form_carries_password(const std::string& body) {
  bool found = false;
  for (const char* field : PASSWORD_FIELDS)
    each_field_value(body, field, [&](size_t start, size_t end) { found = found || end > start; });
  return found;
}

std::string mask_answer_passwords(const std::string& text) {
  std::string out = text;
  size_t at = 0;
  while ((at = out.find("#UP ", at)) != std::string::npos) {
    // "#UP " marks a password only at the start of a line; elsewhere it is ordinary text.
    if (at > 0 && out[at - 1] != '\n') {
      at++;
      continue;
    }
    size_t start = at + 4;
    size_t end = out.find_first_of("\r\n", start);
    if (end == std::string::npos) end = out.size();
    for (size_t i = start; i < end; i++) out[i] = '*';
    at = end;
  }
  return out;
}

// Gives 0 while more data is needed, 1 when the answer has ended and -1 on a failure. A length of
// 0 stands for a closed connection, which is an error as long as the head is not finished.
int HttpAnswerReader::Add(const char* block, int length) {
  if (length < 0) return -1;
  if (!in_body_) {
    if (length == 0) {
      error_ = "- invalid server response\n";
      return -1;
    }
    head_.append(block, length);
    // The blank line may be split between two blocks, so the search covers the whole head gathered
    // so far.
    size_t end = head_.find("\r\n\r\n");
    if (end == std::string::npos) {
      if (head_.size() > HEAD_MAX) {
        error_ = "- invalid server response\n";
        return -1;
      }
      return 0;
    }
    // Bytes after the blank line already belong to the body and are passed on below.
    std::string rest = head_.substr(end + 4);
    head_.resize(end + 4);
    if (head_.compare(0, 8, "HTTP/1.1") != 0) {
      error_ = "- field :HTTP/1.1: is missing in header\n- http parse header failed\n";
      return -1;
    }
    // Reads the number behind the eight characters of "HTTP/1.1", so "HTTP/1.1 200 OK" gives 200.
    int status = atoi(head_.c_str() + 8);
    size_t field = head_.find("Content-Length:");
    // 15 is the length of "Content-Length:". Without the field the length is 0, which is treated
    // as not announced.
    content_length_ = field == std::string::npos ? 0 : atoi(head_.c_str() + field + 15);
    if (content_length_ < 0) content_length_ = 0;
    if (status != 200) {
      char text[64];
      snprintf(text, sizeof text, "- http error status code %d!\n", status);
      error_ = text;
      return -1;
    }
    in_body_ = true;
    // An empty rest must not go to AddBody, where length 0 means that the connection was closed.
    if (rest.empty()) return 0;
    return AddBody(rest.data(), (int)rest.size());
  }
  return AddBody(block, length);
}

int HttpAnswerReader::AddBody(const char* data, int length) {
  if (length == 0) {
    // The server closed the connection: complete unless a length was promised.
    complete_ = content_length_ == 0 || received_ >= content_length_;
    return 1;
  }
  // The body holds at most capacity - 1 bytes, so this subtraction cannot wrap. With a capacity of
  // 100, a first block of 150 bytes stores 99 while received_ counts all 150, and the test below
  // ends the reading.
  size_t room = capacity_ > 0 ? capacity_ - 1 - body_.size() : 0;
  size_t take = (size_t)length < room ? (size_t)length : room;
  size_t before = body_.size();
  body_.append(data, take);
  received_ += length;
  if ((size_t)received_ >= capacity_) return 1;  // over capacity: never complete
  // The closing tag has 7 characters and may lie across two blocks, so the search goes back 6
  // characters into the text that was there before.
  for (size_t i = before > 6 ? before - 6 : 0; i + 7 <= body_.size(); i++) {
    if (is_closing_tag(body_.c_str() + i)) {
      complete_ = true;
      return 1;
    }
  }
  if (content_length_ > 0 && received_ >= content_length_) {
    complete_ = true;
    return 1;
  }
  return 0;
}

// Takes the announced length, or the received one if none was announced, but not more than is
// stored: 50 announced and 80 stored give 50, while a body ended early by its closing tag gives
// the stored size.
int HttpAnswerReader::Result() const {
  int stored = (int)body_.size();
  int result = content_length_ > 0 ? content_length_ : received_;
  return result < stored ? result : stored;
}

// Gives at most 1022 characters; the remainder of a longer line comes with the next call. A
// newline is kept and a carriage return before it dropped, so both kinds of line end look alike.
bool AnswerLines::ReadRaw(std::string* line) {
  line->clear();
  const char* p = text_ + position_;
  if (!*p) return false;
  size_t n = 0;
  while (p[n] && p[n] != '\n' && n < 1022) n++;
  line->assign(p, n);
  position_ += n;
  if (!line->empty() && line->back() == '\r') line->pop_back();
  if (p[n] == '\n') {
    *line += '\n';
    position_++;
  }
  return true;
}

namespace {
// Equal neighbours among these lines are real content, such as two empty lines of a file, and must
// not be merged.
bool is_content_line(const std::string& line) {
  return line.compare(0, 4, "#FC ") == 0 || line.compare(0, 4, "#MC ") == 0;
}
// The text of a line up to its end (the newline does not count).
std::string line_body(const std::string& line) {
  return !line.empty() && line.back() == '\n' ? line.substr(0, line.size() - 1) : line;
}
}  // namespace

// Compares each line with the one after it. For A, A, B the first call gives A once and the second
// gives B; for A, B the first call gives A and keeps B in pending_line_, so that the next call
// compares B with its own successor.
bool AnswerLines::Next(std::string* out) {
  if (pending_) {
    saved_line_ = pending_line_;
    saved_ = true;
    pending_ = false;
  }
  std::string line;
  for (;;) {
    if (!ReadRaw(&line)) {
      // At the end of the text a line still waiting for its partner is handed out before false is
      // returned.
      if (!saved_) return false;
      *out = saved_line_;
      saved_ = false;
      return true;
    }
    // Text without a leading '#', such as the HTML around the answer, is skipped and does not
    // separate two copies of a line.
    if (line.empty() || line[0] != '#') continue;
    if (!saved_) {
      saved_line_ = line;
      saved_ = true;
      continue;
    }
    saved_ = false;
    if (is_content_line(saved_line_) || is_content_line(line)) {
      *out = saved_line_;
      pending_line_ = line;
      pending_ = true;
      return true;
    }
    std::string a = line_body(saved_line_), b = line_body(line);
    if (a == b) {
      *out = line;
      return true;
    }
    // If one line is the beginning of the other, the longer one is delivered and the shorter
    // logged: "#UN Smi" followed by "#UN Smith" gives "#UN Smith". Lines that differ within the
    // shorter length are both delivered.
    size_t shorter = a.size() < b.size() ? a.size() : b.size();
    if (a.compare(0, shorter, b, 0, shorter) != 0) {
      *out = saved_line_;
      pending_line_ = line;
      pending_ = true;
      return true;
    }
    web_log("-! ignore line :%s", (a.size() < b.size() ? saved_line_ : line).c_str());
    *out = a.size() < b.size() ? line : saved_line_;
    return true;
  }
}

// The number starts at position 13, behind the tag and three more characters: "#situation : 100"
// gives 100. A line too short for that gives 0, the same as no situation line.
int situation_code(const std::string& line) {
  if (line.compare(0, 10, "#situation") != 0 || line.size() < 13) return 0;
  return atoi(line.c_str() + 13);
}

std::string tag_value(const std::string& line, size_t tag_length, size_t max) {
  std::string v = line.size() > tag_length ? line.substr(tag_length) : "";
  while (!v.empty() && (v.back() == '\n' || v.back() == '\r')) v.pop_back();
  if (v.size() > max) v.resize(max);
  return v;
}

// For answers that bring no data besides the code and the server's text; if a line occurs more
// than once, the last one counts.
int process_situation_data(const char* text, std::string* message) {
  message->clear();
  int code = 0;
  AnswerLines lines(text);
  std::string line;
  while (lines.Next(&line)) {
    if (line.compare(0, 10, "#situation") == 0) code = situation_code(line);
    if (line.compare(0, 4, "#e# ") == 0) *message = tag_value(line, 4, 1023);
  }
  web_log("situation %d msg %s\n", code, message->c_str());
  return code;
}

int exchange_with_server(const char* script, const std::string& body, size_t capacity,
                         const WebRequestTexts& texts, std::string* answer, bool* complete,
                         std::string* message) {
  answer->clear();
  *complete = false;
  message->clear();
  // Tested before the connection is opened, so a refused form sends nothing at all.
  if (!web_server_tls() && form_carries_password(body)) {
    web_log("- password not sent: %s is set for plain HTTP\n", web_server_name());
    *message = with_host(PLAIN_HTTP_REFUSED);
    return -2;
  }
  web_log("--> z_open_socket\n");
  http_connection c;
  c.limit_ms = get_web_timeout_ms();
  c.log = log_connection;
  int error = 0;
  if (connection_open(&c, web_server_name(), web_server_port(), web_server_tls(), &error) != CONNECTION_OK) {
    connection_close(&c);
    char text[600];
    format_text_with_name(text, TEXT_NO_CONNECTION, web_server_name(), sizeof text);
    *message = text;
    return -2;
  }
  std::string head = build_http_head(2, script, body.size(), web_server_name());
  if (get_log_amount(LOG_DEBUG) >= 2) {
    web_log("- http (l=%d): %s", (int)head.size(), head.c_str());
    // The passwords are masked first and the body is cut afterwards.
    web_log("- post: (l=%d) %s\n", (int)body.size(), mask_form_passwords(body).substr(0, 2047).c_str());
  }
  std::string request = head + body;
  bool sent = connection_send(&c, request.data(), request.size());
  web_log("After z_send_http_request rc %d \n", sent ? 0 : -1);
  if (!sent) {
    connection_close(&c);
    *message = with_host(texts.send_failed);
    if (c.timed_out) *message += "(time-out)\n";
    return -1;
  }
  HttpAnswerReader reader(capacity);
  char block[BLOCK_SIZE];
  int state = 0;
  // Limits the answer as a whole, while the blocks may arrive slowly one by one: with the default
  // of 20000 ms it is 120 seconds. It is checked between two receives.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(get_web_timeout_ms()) * 6;
  while (state == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      // Marked like a time-out of the connection itself, so the common failure branch below
      // reports it the same way.
      c.timed_out = true;
      break;
    }
    long n = connection_recv(&c, block, sizeof block);
    if (n < 0) {
      if (!c.timed_out) web_log("- recv failed (%ld)\n", n);
      state = -1;
      break;
    }
    web_log("-- recv block_size=%d\n", (int)n);
    // A receive of 0 bytes is passed on as well, because the reader decides whether a closed
    // connection completes the answer.
    state = reader.Add(block, (int)n);
  }
  connection_close(&c);
  if (c.timed_out || state < 0) {
    if (!reader.error().empty()) web_log("%s", reader.error().c_str());
    if (c.timed_out) web_log("- no answer within %d ms\n", get_web_timeout_ms());
    web_log("After z_receive_http_request rc -1\n");
    *message = with_host(texts.receive_failed);
    if (c.timed_out) *message += "(time-out)\n";
    return -1;
  }
  web_log("- reading finished - received %d, content_len = %d\n", reader.Received(), reader.ContentLength());
  web_log("After z_receive_http_request rc %d\n", reader.Result());
  answer->assign(reader.Body(), 0, reader.Result());
  if (get_log_amount(LOG_DEBUG) >= 2) web_log("data: %s\n", mask_answer_passwords(*answer).c_str());
  *complete = reader.Complete();
  // 1 means that an answer was read, even one that broke off; a caller that needs all of it has to
  // look at *complete.
  return 1;
}

// Code 0 means that no situation could be read, so any text found so far is replaced. Other codes
// keep their message.
int finish_request(int code, std::string* message) {
  if (code == 0) *message = "No correct server response";
  return code;
}

void web_log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string line = format_line(format, args);
  va_end(args);
  // The finished line is passed as an argument of "%s" and not as the format, since encoded text
  // is full of percent signs.
  if (capture_lines)
    capture_lines->push_back(line);
  else
    log_message(LOG_DEBUG, "%s", line.c_str());
}

// Begin and End must run on the same thread, the one whose lines are to be collected.
void WebLogCapture::Begin() { capture_lines = &lines_; }
void WebLogCapture::End() { capture_lines = nullptr; }
void WebLogCapture::FlushToLog() {
  // Writes to the log directly: web_log would append to lines_ during this loop if the capture
  // were still on.
  for (const std::string& line : lines_) log_message(LOG_DEBUG, "%s", line.c_str());
  lines_.clear();
}
