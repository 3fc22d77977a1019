// The updater's download: one small blocking HTTP/1.1 client in a thread of
// its own, one download at a time, the whole file kept in memory.
//
// A URL is [http://|https://]host[:port]/path; https speaks TLS (port 443
// unless given), anything else plain HTTP (port 80 unless given). The
// download asks HEAD for the length, then GET on the same connection, and
// succeeds only when the body has exactly the length that HEAD announced.
// Progress and the outcome reach the caller through its callback, called in
// the download thread: 6 started, any number of 7 (percentage), then 8; or
// exactly one failure 2 to 5.
#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "net/http_connection.h"

enum http_request_type_t { HTTP_HEAD = 0, HTTP_GET = 1 };
enum http_result_t {
  HTTP_DOWNLOAD_FAILED = 2,
  HTTP_NO_ADDRESS = 3,
  HTTP_NO_CONNECTION = 4,
  HTTP_BAD_STATUS = 5,   // value: the status
  HTTP_STARTED = 6,
  HTTP_PROGRESS = 7,     // value: percentage
  HTTP_FINISHED = 8
};
typedef void (*http_callback_t)(http_result_t result, int request_id, int value, void* nothing);

// The download in progress.
struct http_request_data_t {
  char url[512];
  char host[512];  // as in the URL, with its port: the Host header
  char path[512];  // with its leading "/"
  char connect_host[512];
  int port;
  bool tls;
  std::thread thread;
  http_callback_t callback;
  char* data;      // sized by the answer to HEAD
  int data_len;
  int request_id;
  std::atomic<bool> cancel;
  std::mutex done_lock;
  std::condition_variable done_signal;
  bool done;
};

const int HTTP_MAX_LENGTH = 1 << 30;  // longer files are refused

// 0 started; 1 a download is registered (also a finished one not yet
// finished off); 2 no record, bad URL or no thread.
int HttpUpdGetFile(const char* url, http_callback_t callback, int request_id);
// 0 with the data and its length; 2 when there is none.
int HttpUpdGetData(char** buffer, int* length);
// Waits for the download thread up to the time-out, then cancels it and
// waits for it to stop, frees the record and empties the slot.
void HttpUpdFinishRequest(int timeout_ms);

// Splits the URL into scheme, host, port and path; false for a bad port.
bool parse_request_url(http_request_data_t* request);
int send_http_request(http_connection* c, http_request_type_t kind, http_request_data_t* request);
// 0 with the status and the content length (0 when missing); -1 when the
// text does not begin with "HTTP/1.1" or the length is not a number.
int parse_http_header(const char* text, int length, int* status, long* content_length);
// Just after the first "\r\n\r\n", or null.
const char* find_data_start(const char* data, int length);
