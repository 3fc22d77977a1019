// The download client against the loopback server: HEAD and GET on one
// connection, and the answers that must fail.
#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_install.h"
#include "tests/update/loopback_server.h"
#include "update/http.h"
#include "update/tracelog.h"

namespace {

// Runs the download client against a local server and checks results, received data, requests and
// log lines. The client reports through record(), which appends to a shared list under a lock;
// fetch() starts a download and waits until the last report is a final one. The data can then be
// read with data(), and HttpUpdFinishRequest() has to follow before the next download is accepted.
// The last test calls the URL and header parsers directly, without a server.
struct Report {
  http_result_t result;
  int value;
};
std::mutex lock;
std::condition_variable signal;
// The reports of the current download in order of arrival, guarded by lock.
std::vector<Report> reports;

// Called by the client for each report; wakes fetch(), which decides whether the report was the
// last.
void record(http_result_t result, int, int value, void*) {
  std::lock_guard<std::mutex> hold(lock);
  reports.push_back({result, value});
  signal.notify_all();
}

// Anything other than started or progress ends a download, failures included.
bool is_end(const Report& r) { return r.result != HTTP_STARTED && r.result != HTTP_PROGRESS; }

// Runs one download to its end; the last report.
Report fetch(const std::string& url) {
  {
    // An end report left from the previous download would satisfy the wait below at once.
    std::lock_guard<std::mutex> hold(lock);
    reports.clear();
  }
  EXPECT_EQ(HttpUpdGetFile(url.c_str(), record, 1028), 0);
  // The lock is taken only after the start, so record() is not held up. An end that arrives before
  // the wait is not missed, because the condition is tested first.
  std::unique_lock<std::mutex> wait(lock);
  bool ended = signal.wait_for(wait, std::chrono::seconds(20),
                               [] { return !reports.empty() && is_end(reports.back()); });
  EXPECT_TRUE(ended);
  // After a timeout the result is HTTP_STARTED, which is no final result and so matches none that
  // a test expects.
  return ended ? reports.back() : Report{HTTP_STARTED, -1};
}

std::string data() {
  char* buffer = nullptr;
  int length = 0;
  if (HttpUpdGetData(&buffer, &length) != 0) return "<none>";
  return std::string(buffer, (size_t)length);
}

// The running alphabet makes lost or shifted bytes show up in a comparison, which a body of equal
// bytes would not.
std::string body(size_t n) {
  std::string b;
  for (size_t i = 0; i < n; i++) b += (char)('a' + i % 26);
  return b;
}

}  // namespace

TEST(UpdateHttp, HeadThenGetOnOneConnection) {
  LoopbackServer server;
  std::string big = body(200000);
  server.set_body("/update/zb/lib/a/b.dat", big);
  Report r = fetch(server.address() + "/update/zb/lib/a/b.dat");
  EXPECT_EQ(r.result, HTTP_FINISHED);
  EXPECT_EQ(data(), big);
  // HEAD and GET must share one connection.
  EXPECT_EQ(server.connections(), 1);
  EXPECT_EQ(server.requests(), (std::vector<std::string>{"HEAD /update/zb/lib/a/b.dat", "GET /update/zb/lib/a/b.dat"}));
  // Started, progress up to 100, finished.
  ASSERT_GE(reports.size(), 3u);
  EXPECT_EQ(reports.front().result, HTTP_STARTED);
  // The last report but one has to be the progress of 100, directly before the end; the size check
  // above keeps the index valid.
  EXPECT_EQ(reports[reports.size() - 2].result, HTTP_PROGRESS);
  EXPECT_EQ(reports[reports.size() - 2].value, 100);
  // A second download waits until the first is finished off.
  EXPECT_EQ(HttpUpdGetFile((server.address() + "/x").c_str(), record, 1), 1);
  HttpUpdFinishRequest(500);
  // Finishing the request also drops its data.
  EXPECT_EQ(data(), "<none>");
}

TEST(UpdateHttp, AnswersThatFail) {
  TempInstall root;
  OpenLogFile(root.dir().c_str());
  LoopbackServer server;
  std::string b = body(5000);
  struct Case {
    const char* name;
    LoopbackResource resource;
    http_result_t result;
    int value;
    const char* log_line;
  };
  // Each resource departs from a plain answer of 5000 bytes in one respect. short_get stops after
  // 3000 bytes, and smaller_get announces 4000 in the GET after 5000 in the HEAD. longer_body
  // announces 4000 in the HEAD and no length in the GET, so only the surplus of the 5000 bytes
  // sent can reveal the error.
  LoopbackResource http10, no_length, short_get, smaller_get, longer_body;
  http10.body = no_length.body = short_get.body = smaller_get.body = longer_body.body = b;
  http10.version = "HTTP/1.0";
  no_length.no_length = true;
  short_get.send_only = 3000;
  smaller_get.get_length = 4000;
  longer_body.head_length = 4000;
  longer_body.get_length = -2;
  std::vector<Case> cases = {
      {"/http10", http10, HTTP_DOWNLOAD_FAILED, 0, "http parse header failed"},
      {"/nolength", no_length, HTTP_DOWNLOAD_FAILED, 0, "head_content_len == 0"},
      {"/short", short_get, HTTP_DOWNLOAD_FAILED, 0, "download incomplete!"},
      {"/smaller", smaller_get, HTTP_DOWNLOAD_FAILED, 0, "GET announces 4000 bytes, HEAD 5000"},
      {"/longer", longer_body, HTTP_DOWNLOAD_FAILED, 0, "too much data received"},
  };
  for (const Case& c : cases) {
    server.set(c.name, c.resource);
    Report r = fetch(server.address() + c.name);
    EXPECT_EQ(r.result, c.result) << c.name;
    // Needed after failures too, since the client refuses a new download until the last one is
    // finished off.
    HttpUpdFinishRequest(500);
  }
  // Not found: status 404 and no GET.
  Report r = fetch(server.address() + "/missing");
  EXPECT_EQ(r.result, HTTP_BAD_STATUS);
  EXPECT_EQ(r.value, 404);
  HttpUpdFinishRequest(500);
  std::vector<std::string> requests = server.requests();
  // The HEAD being the last request shows that no GET followed the 404.
  EXPECT_EQ(requests.back(), "HEAD /missing");
  // The log is closed before it is read, so that all its lines are in the file.
  CloseLogFile();
  std::string log = root.read("temp/update.log");
  for (const Case& c : cases) EXPECT_NE(log.find(c.log_line), std::string::npos) << c.log_line;
  EXPECT_NE(log.find("http error status code 404!"), std::string::npos);
}

TEST(UpdateHttp, HeaderInTwoPartsAndGetWithoutLength) {
  LoopbackServer server;
  LoopbackResource split, no_get_length;
  split.body = no_get_length.body = body(70000);
  // The header arrives in pieces, so the client has to go on reading until it is complete.
  split.split_header = true;
  // Without a length in the GET answer, the one from the HEAD decides when the 70000 bytes are
  // complete.
  no_get_length.get_length = -2;
  server.set("/split", split);
  server.set("/nogetlength", no_get_length);
  EXPECT_EQ(fetch(server.address() + "/split").result, HTTP_FINISHED);
  EXPECT_EQ(data(), split.body);
  HttpUpdFinishRequest(500);
  EXPECT_EQ(fetch(server.address() + "/nogetlength").result, HTTP_FINISHED);
  EXPECT_EQ(data(), no_get_length.body);
  HttpUpdFinishRequest(500);
}

TEST(UpdateHttp, NoServerAndNoAddress) {
  LoopbackServer server;
  int port = server.port();
  Report refused;
  {
    // A port that nobody listens on: bind one, close it, use it.
    LoopbackServer gone;
    port = gone.port();
  }
  refused = fetch("127.0.0.1:" + std::to_string(port) + "/x");
  EXPECT_EQ(refused.result, HTTP_NO_CONNECTION);
  HttpUpdFinishRequest(500);
  // The top-level domain "invalid" is reserved and never resolves.
  Report unknown = fetch("no-such-host.invalid/x");
  EXPECT_EQ(unknown.result, HTTP_NO_ADDRESS);
  HttpUpdFinishRequest(500);
  // A port above 65535 is refused by the call itself with 2; the 1 seen earlier means that another
  // download is still open.
  EXPECT_EQ(HttpUpdGetFile("127.0.0.1:99999/x", record, 1), 2);
}

TEST(UpdateHttp, OverTls) {
  LoopbackServer server(true);  // trusted through SSL_CERT_FILE
  server.set_body("/update/zb/update.cfg", "file a 2011-01-01\n");
  // Searching backwards from position 0 tests whether the address begins with https, so the
  // download below really uses TLS.
  EXPECT_EQ(server.address().rfind("https://", 0), 0u);
  EXPECT_EQ(fetch(server.address() + "/update/zb/update.cfg").result, HTTP_FINISHED);
  EXPECT_EQ(data(), "file a 2011-01-01\n");
  EXPECT_EQ(server.connections(), 1);
  HttpUpdFinishRequest(500);
  // The same server spoken to without TLS gives no HTTP answer.
  std::string plain = "127.0.0.1:" + std::to_string(server.port()) + "/update/zb/update.cfg";
  // Only success is ruled out, as the exact failure is left open.
  EXPECT_NE(fetch(plain).result, HTTP_FINISHED);
  HttpUpdFinishRequest(500);
}

TEST(UpdateHttp, UntrustedCertificateRefused) {
  LoopbackServer server(true);
  unsetenv("SSL_CERT_FILE");  // the system's store does not know the test's certificate
  server.set_body("/x", "data");
  // A refused certificate gives the same result as a port where nobody listens.
  EXPECT_EQ(fetch(server.address() + "/x").result, HTTP_NO_CONNECTION);
  HttpUpdFinishRequest(500);
}

TEST(UpdateHttp, UrlSplitAndHeaderParsing) {
  // host keeps an explicit port while connect_host drops it. Without a port the scheme decides,
  // 443 for https and 80 otherwise, and a missing path is empty. The values in rows with ok false
  // are not compared.
  struct UrlCase {
    const char* url;
    bool ok;
    const char* host;
    const char* connect_host;
    int port;
    bool tls;
    const char* path;
  };
  const UrlCase urls[] = {
      {"127.0.0.1:8080/update/zb/update.cfg", true, "127.0.0.1:8080", "127.0.0.1", 8080, false, "/update/zb/update.cfg"},
      {"http://example.org/u", true, "example.org", "example.org", 80, false, "/u"},
      {"https://example.org/update/", true, "example.org", "example.org", 443, true, "/update/"},
      {"HTTPS://example.org:8443", true, "example.org:8443", "example.org", 8443, true, ""},
      {"example.org:0/x", false, "", "", 0, false, ""},
      {"example.org:80x/x", false, "", "", 0, false, ""},
      {"/x", false, "", "", 0, false, ""},
  };
  for (const UrlCase& u : urls) {
    http_request_data_t r;
    snprintf(r.url, sizeof r.url, "%s", u.url);
    EXPECT_EQ(parse_request_url(&r), u.ok) << u.url;
    if (!u.ok) continue;
    EXPECT_STREQ(r.host, u.host);
    EXPECT_STREQ(r.connect_host, u.connect_host);
    EXPECT_EQ(r.port, u.port);
    EXPECT_EQ(r.tls, u.tls);
    EXPECT_STREQ(r.path, u.path);
  }
  struct HeaderCase {
    const char* text;
    int rc, status;
    long length;
  };
  const HeaderCase headers[] = {
      {"HTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\n", 0, 200, 12},
      {"HTTP/1.1 200 OK\r\ncontent-length:7\r\n\r\n", 0, 200, 7},
      {"HTTP/1.1 404 Not Found\r\n\r\n", 0, 404, 0},
      {"HTTP/1.0 200 OK\r\nContent-Length: 12\r\n\r\n", -1, 0, 0},
      {"HTTP/1.1 200 OK\r\nContent-Length: x\r\n\r\n", -1, 200, 0},
      {"HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\n", -1, 200, 0},
      {"HTTP/1.1 200 OK\r\n\r\nContent-Length: 5\r\n", 0, 200, 0},  // in the body, not the header
  };
  for (const HeaderCase& h : headers) {
    // Starting from -1 shows that the parser itself writes the 0 for a header without a length.
    int status = -1;
    long length = -1;
    EXPECT_EQ(parse_http_header(h.text, (int)strlen(h.text), &status, &length), h.rc) << h.text;
    if (h.rc == 0) {
      EXPECT_EQ(status, h.status) << h.text;
      EXPECT_EQ(length, h.length) << h.text;
    }
  }
  const char answer[] = "HTTP/1.1 200 OK\r\n\r\nDATA";
  EXPECT_STREQ(find_data_start(answer, (int)strlen(answer)), "DATA");
  // The header is 19 bytes long, so within the first 10 its end is not found and there is no data
  // start.
  EXPECT_EQ(find_data_start(answer, 10), nullptr);
}
