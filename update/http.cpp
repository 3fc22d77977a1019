/*
 * Downloads one file at a time over HTTP or HTTPS on a worker thread. HttpUpdGetFile parses the
 * URL and starts the worker, which asks for the length with HEAD, allocates the buffer and fills
 * it with GET on the same connection. Progress and the result reach the caller through the
 * callback, which runs on the worker. HttpUpdGetData then lends out the buffer, and
 * HttpUpdFinishRequest joins the worker and frees everything. Until that last call the request
 * occupies the single slot, and a new HttpUpdGetFile returns 1.
 */
#include "update/http.h"

#include <strings.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "update/tracelog.h"

namespace {

const int HEAD_BUFFER = 1024;
const int RECEIVE_BUFFER = 65536;

// Guards global_req_data. HttpUpdFinishRequest holds it through its wait and join, so the other
// two entry points block meanwhile.
std::mutex slot_lock;
http_request_data_t* global_req_data = nullptr;

// Indexed by http_request_type_t, so the order must match that enum's values.
const char* const REQUEST_VERBS[] = {"HEAD", "GET"};

// Once cancel is seen set, nothing more is reported, not even the final result.
void report(http_request_data_t* r, http_result_t result, int value) {
  if (!r->cancel.load() && r->callback) r->callback(result, r->request_id, value, nullptr);
}

// Receives until the header's end has arrived; the buffer stays terminated.
// The length received, or -1 (receive failure) / -2 (no header end).
long receive_header(http_connection* c, char* buffer, long size, const char* op) {
  long total = 0;
  // One byte stays reserved for the terminator. The returned total may include body bytes that
  // arrived together with the header.
  while (total < size - 1) {
    long n = connection_recv(c, buffer + total, (size_t)(size - 1 - total));
    if (n < 0) {
      trace(op, "recv failed, code = %d", errno);
      return -1;
    }
    if (n == 0) break;
    total += n;
    buffer[total] = 0;
    trace(op, "recv block_size=%ld", n);
    if (find_data_start(buffer, (int)total)) return total;
  }
  return find_data_start(buffer, (int)total) ? total : -2;
}

// The whole exchange; returns the result to report (8 on success) and its value.
http_result_t download(http_request_data_t* r, http_connection* c, int* value) {
  const char* op = "HttpUpdThreadProc";
  *value = 0;
  int error = 0;
  int rc = connection_open(c, r->connect_host, r->port, r->tls, &error);
  if (rc == CONNECTION_NO_ADDRESS) {
    *value = error;
    return HTTP_NO_ADDRESS;
  }
  if (rc == CONNECTION_REFUSED) return HTTP_NO_CONNECTION;
  if (rc != CONNECTION_OK) return HTTP_DOWNLOAD_FAILED;

  // HEAD: the length.
  if (send_http_request(c, HTTP_HEAD, r) != 0) return HTTP_DOWNLOAD_FAILED;
  // Zero-filled because a server that closes without sending leaves the buffer unwritten, and it
  // is still traced as text below.
  char head[HEAD_BUFFER] = {0};
  long head_size = receive_header(c, head, sizeof head, op);
  if (head_size == -1) return HTTP_DOWNLOAD_FAILED;
  trace_text(head);
  int status = 0;
  long head_len = 0;
  if (head_size < 0 || parse_http_header(head, (int)head_size, &status, &head_len) != 0) {
    trace(op, "http parse header failed");
    return HTTP_DOWNLOAD_FAILED;
  }
  trace(op, "Http header received, size=%ld, status=%d, head_content_len=%ld", head_size, status,
        head_len);
  if (status != 200) {
    trace(op, "http error status code %d!", status);
    *value = status;
    return HTTP_BAD_STATUS;
  }
  if (head_len == 0) {
    trace(op, "head_content_len == 0");
    return HTTP_DOWNLOAD_FAILED;
  }

  // Sized from the HEAD answer, which parse_http_header has already held to HTTP_MAX_LENGTH. The
  // request owns the buffer, so the early returns below leave it for free_request.
  r->data = static_cast<char*>(malloc((size_t)head_len));
  std::string receive(RECEIVE_BUFFER, '\0');
  if (!r->data) {
    trace(op, "target buffer alloc failed");
    return HTTP_DOWNLOAD_FAILED;
  }
  r->data_len = (int)head_len;

  // GET on the same connection.
  if (send_http_request(c, HTTP_GET, r) != 0) return HTTP_DOWNLOAD_FAILED;
  report(r, HTTP_STARTED, 0);
  char* block = &receive[0];
  long block_size = receive_header(c, block, RECEIVE_BUFFER, op);
  if (block_size == -1) return HTTP_DOWNLOAD_FAILED;
  if (block_size == -2) {
    trace(op, "invalid server response");
    return HTTP_DOWNLOAD_FAILED;
  }
  long get_len = 0;
  if (parse_http_header(block, (int)block_size, &status, &get_len) != 0) {
    trace(op, "http parse header failed");
    return HTTP_DOWNLOAD_FAILED;
  }
  if (status != 200) {
    trace(op, "http error status code %d!", status);
    *value = status;
    return HTTP_BAD_STATUS;
  }
  // A length of 0 means the GET header named none, and the HEAD length stands; otherwise both must
  // agree, since the buffer was sized from HEAD.
  if (get_len != 0 && get_len != head_len) {
    trace(op, "invalid server response, GET announces %ld bytes, HEAD %ld", get_len, head_len);
    return HTTP_DOWNLOAD_FAILED;
  }
  const long expected = head_len;
  const char* start = find_data_start(block, (int)block_size);
  // Body bytes received along with the header: a block of 1500 with a 300-byte header leaves 1200.
  // The piece may be 0, which merely reports 0 percent.
  long piece = block_size - (start - block);
  long total = 0;
  for (;;) {
    // Must precede the copy: it keeps a server that sends more than it announced from writing past
    // the buffer.
    if (total + piece > r->data_len) {
      trace(op, "invalid server response, too much data received");
      return HTTP_DOWNLOAD_FAILED;
    }
    memcpy(r->data + total, start, (size_t)piece);
    total += piece;
    // The wide type keeps total * 100 from overflowing where long has 32 bits. The result rounds
    // down: 400 of 1200 bytes gives 33.
    report(r, HTTP_PROGRESS, (int)((unsigned long long)total * 100 / (unsigned long long)expected));
    // Stops on the byte count, because an HTTP/1.1 server may keep the connection open after the
    // body.
    if (total >= expected) break;
    long n = connection_recv(c, block, RECEIVE_BUFFER);
    if (n < 0) {
      trace(op, "recv failed, code = %d", errno);
      return HTTP_DOWNLOAD_FAILED;
    }
    trace(op, "recv block_size=%ld", n);
    // An early close leaves the loop with total below expected, which the check after it turns
    // into a failure.
    if (n == 0) break;
    start = block;
    piece = n;
  }
  trace(op, "Downlod finished, received %ld, content_len = %ld bytes", total, expected);
  if (total < expected) {
    trace(op, "download incomplete!");
    return HTTP_DOWNLOAD_FAILED;
  }
  return HTTP_FINISHED;
}

void HttpUpdThreadProc(http_request_data_t* r) {
  http_connection c;
  c.cancel = &r->cancel;
  c.log = [](const char* operation, const char* text) { trace(operation, "%s", text); };
  int value = 0;
  http_result_t result = download(r, &c, &value);
  // Closing here covers every return path of download.
  connection_close(&c);
  report(r, result, value);
  trace("HttpUpdThreadProc", "exit");
  // Setting done under the lock keeps the waiter from missing the signal. The request outlives
  // this guard's unlock because HttpUpdFinishRequest joins the thread before freeing it.
  std::lock_guard<std::mutex> hold(r->done_lock);
  r->done = true;
  r->done_signal.notify_all();
}

void free_request(http_request_data_t* r) {
  free(r->data);
  delete r;
}

}  // namespace

bool parse_request_url(http_request_data_t* r) {
  const char* url = r->url;
  const char* slashes = strstr(url, "//");
  r->tls = slashes && slashes - url == 6 && strncasecmp(url, "https:", 6) == 0;
  const char* host = slashes ? slashes + 2 : url;
  const char* path = strchr(host, '/');
  size_t host_len = path ? (size_t)(path - host) : strlen(host);
  snprintf(r->host, sizeof r->host, "%.*s", (int)host_len, host);
  snprintf(r->path, sizeof r->path, "%s", path ? path : "");
  // host keeps the port for the Host field; connect_host loses it below, for opening the
  // connection.
  snprintf(r->connect_host, sizeof r->connect_host, "%s", r->host);
  r->port = r->tls ? 443 : 80;
  char* colon = strchr(r->connect_host, ':');
  if (!colon) return r->connect_host[0] != 0;
  *colon = 0;
  char* end = nullptr;
  long port = strtol(colon + 1, &end, 10);
  // strtol would accept leading blanks or a sign, hence the digit test, which also refuses an
  // empty port; *end refuses trailing characters.
  if (!isdigit((unsigned char)colon[1]) || *end || port < 1 || port > 65535) return false;
  r->port = (int)port;
  return r->connect_host[0] != 0;
}

int send_http_request(http_connection* c, http_request_type_t kind, http_request_data_t* r) {
  if (kind != HTTP_HEAD && kind != HTTP_GET) {
    trace("send_http_request", "invalid request type");
    return -1;
  }
  char text[4096];
  snprintf(text, sizeof text, "%s %s HTTP/1.1\r\n", REQUEST_VERBS[kind], r->path);
  trace_text(text);
  if (!connection_send(c, text, strlen(text))) {
    trace("send_http_request", "socket send #1 failed, code %d", errno);
    return -1;
  }
  // The second line break forms the empty line that ends the request header.
  snprintf(text, sizeof text, "Host: %s\r\n\r\n", r->host);
  trace_text(text);
  if (!connection_send(c, text, strlen(text))) {
    trace("send_http_request", "socket send #2 failed, code %d", errno);
    return -1;
  }
  return 0;
}

// The text must be terminated, as atoi and strstr read on without a length. A missing
// Content-Length still returns 0 with a length of 0: download rejects that for HEAD but accepts it
// for GET.
int parse_http_header(const char* text, int length, int* status, long* content_length) {
  *status = 0;
  *content_length = 0;
  const char version[] = "HTTP/1.1 ";
  if (length < (int)sizeof version - 1 || strncmp(text, version, sizeof version - 1) != 0) return -1;
  *status = atoi(text + sizeof version - 1);
  const char* end = find_data_start(text, length);
  // Bounds the search to the header, so a body line that looks like the field is not taken for it.
  const char* limit = end ? end : text + length;
  const char field[] = "Content-Length:";
  for (const char* line = text; line && line < limit; line = strstr(line, "\r\n")) {
    if (line != text) line += 2;
    if (limit - line < (long)sizeof field - 1 || strncasecmp(line, field, sizeof field - 1) != 0)
      continue;
    const char* value = line + sizeof field - 1;
    while (*value == ' ' || *value == '\t') value++;
    if (!isdigit((unsigned char)*value)) return -1;
    char* after = nullptr;
    // strtoll saturates on overflow, so an overlong number does not wrap round to a small one.
    long long n = strtoll(value, &after, 10);
    if (n > HTTP_MAX_LENGTH) {
      trace("parse_http_header", "content length %lld is too large", n);
      return -1;
    }
    *content_length = (long)n;
    return 0;
  }
  trace("parse_http_header", "%s field is missing in header", field);
  return 0;
}

// The result points just past the empty line; it equals data + length when no body byte has
// arrived yet.
const char* find_data_start(const char* data, int length) {
  for (int i = 0; i + 3 < length; i++)
    if (data[i] == '\r' && data[i + 1] == '\n' && data[i + 2] == '\r' && data[i + 3] == '\n')
      return data + i + 4;
  return nullptr;
}

int HttpUpdGetFile(const char* url, http_callback_t callback, int request_id) {
  std::lock_guard<std::mutex> hold(slot_lock);
  if (global_req_data) return 1;
  auto* r = new (std::nothrow) http_request_data_t();
  if (!r) return 2;
  snprintf(r->url, sizeof r->url, "%s", url);
  r->callback = callback;
  r->request_id = request_id;
  r->data = nullptr;
  r->data_len = 0;
  r->cancel = false;
  r->done = false;
  if (!parse_request_url(r)) {
    trace("HttpUpdGetFile", "invalid URL %s", url);
    delete r;
    return 2;
  }
  try {
    r->thread = std::thread(HttpUpdThreadProc, r);
  } catch (...) {
    delete r;
    return 2;
  }
  // The slot is filled only once the thread runs, so a failed start leaves it free. The worker
  // gets r as its argument and does not depend on the slot.
  global_req_data = r;
  return 0;
}

// Lends the buffer without copying. It is complete once HTTP_FINISHED has been reported, and the
// pointer dies with HttpUpdFinishRequest.
int HttpUpdGetData(char** buffer, int* length) {
  std::lock_guard<std::mutex> hold(slot_lock);
  http_request_data_t* r = global_req_data;
  if (!buffer || !length || !r || !r->data || r->data_len == 0) return 2;
  *buffer = r->data;
  *length = r->data_len;
  return 0;
}

void HttpUpdFinishRequest(int timeout_ms) {
  std::lock_guard<std::mutex> hold(slot_lock);
  http_request_data_t* r = global_req_data;
  if (!r) return;
  {
    // This scope must end before the join: the worker needs done_lock to set done, and holding it
    // here would deadlock both threads.
    std::unique_lock<std::mutex> wait(r->done_lock);
    if (!r->done_signal.wait_for(wait, std::chrono::milliseconds(timeout_ms), [r] { return r->done; })) {
      trace("HttpUpdFinishRequest", "http thread not responding, cancelling");
      r->cancel = true;
    }
  }
  // After a timeout this still waits until the worker notices the cancel flag, so the call can
  // outlast timeout_ms.
  r->thread.join();
  free_request(r);
  global_req_data = nullptr;
}
