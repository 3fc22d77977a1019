// The web client against the loopback exchange server: the HTTP framing and
// the answer lines, uploads with their size limits, deal files round trip,
// unsafe server names, broken downloads, matches; passwords only over TLS.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "core/fileutil.h"
#include "net/bidsys_exchange.h"
#include "net/match_exchange.h"
#include "net/web_exchange.h"
#include "net/http_connection.h"
#include "net/web_request.h"
#include "tests/net/web_test_server.h"
#include "tests/support/test_certificate.h"
#include "tests/support/temp_install.h"

namespace {

// Joins the lines just as Next() hands them out. Each keeps its own line end, so an expected
// result can be written as one string.
std::string all_lines(const char* text) {
  AnswerLines lines(text);
  std::string out, line;
  while (lines.Next(&line)) out += line;
  return out;
}

// The head is passed without its last line end; this adds that and the empty line that separates
// head and body.
std::string http(const std::string& head_rest, const std::string& body) { return head_rest + "\r\n\r\n" + body; }

// Each test gets its own install folder and its own server with one account, and ann carries the
// same name and password as that account. The server setting is global, so TearDown empties it;
// otherwise the next test would point at a server that is gone.
class WebExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_install_dir(install.dir().c_str());
    set_web_server(server.address().c_str());
    set_web_timeout_ms(3000);
    server.add_account("Ann Example-Player Long", "secret1", "1001");
    ann.user = "Ann Example-Player Long";
    ann.password = "secret1";
  }
  void TearDown() override { set_web_server(""); }
  TempInstall install;
  WebTestServer server;
  ExchangeAccount ann;
  std::string message;
};

// Even "-", "_" and "." are encoded, with lower-case hex digits. The byte 0xe9 must be taken as
// unsigned: as a negative char it would not give "%e9".
TEST(WebFraming, UrlEncodingKeepsOnlyDigitsAndLetters) {
  EXPECT_EQ(url_encode("a b.c"), "a+b%2ec");
  EXPECT_EQ(url_encode("\r\n"), "%0d%0a");
  EXPECT_EQ(url_encode("AZaz09-_*\xe9"), "AZaz09%2d%5f%2a%e9");
}

// The blocks are fed in order and the state after the last one counts: 1 for an accepted answer,
// -1 for a refused head. An empty block stands for the server closing the connection. Result() is
// the length of the body, and an end tag counts in it: "#situation = 100" with its line end is 17,
// "</HTML>" with its own is 8, together 25.
TEST(WebFraming, AnswerReaderEndsByLengthTagOrCloseAndRefusesOtherHeads) {
  struct Case {
    std::vector<std::string> blocks;
    int state, result;
    bool complete;
  } cases[] = {
      // length 20 arrives in two blocks
      {{"HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\n0123456789", "abcdefghij"}, 1, 20, true},
      // head split between blocks is still found
      {{"HTTP/1.1 200 OK\r\nContent-", "Length: 4\r\n\r", "\nabcd"}, 1, 4, true},
      {{"HTTP/1.0 200 OK\r\n\r\nabc"}, -1, 0, false},
      {{"HTTP/1.1 404 Not Found\r\n\r\n"}, -1, 0, false},
      // no length: the closing tag ends it, or the server closing
      {{"HTTP/1.1 200 OK\r\n\r\n#situation = 100\n</HTML>\n"}, 1, 25, true},
      {{"HTTP/1.1 200 OK\r\n\r\nabc", ""}, 1, 3, true},
      // the server closes before the promised length: not complete
      {{"HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nabc", ""}, 1, 3, false},
  };
  for (const Case& c : cases) {
    HttpAnswerReader reader(100);
    int state = 0;
    for (const std::string& b : c.blocks) state = reader.Add(b.data(), (int)b.size());
    EXPECT_EQ(state, c.state) << c.blocks[0];
    // Length and completeness are compared only for an accepted head; a refused one has no body to
    // ask about.
    if (state == 1) {
      EXPECT_EQ(reader.Result(), c.result) << c.blocks[0];
      EXPECT_EQ(reader.Complete(), c.complete) << c.blocks[0];
    }
  }
  // Over the capacity: cut at capacity - 1 and never complete.
  HttpAnswerReader small(8);
  std::string big = "HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\n01234567890123456789";
  // The state is 1 even though the body was cut, so a caller has to ask Complete() before it uses
  // the data.
  EXPECT_EQ(small.Add(big.data(), (int)big.size()), 1);
  EXPECT_EQ(small.Result(), 7);
  EXPECT_FALSE(small.Complete());
}

// Lines without a leading "#" are dropped. A line is also dropped when the next one begins with
// the same text: "#AN Ann" gives way to "#AN Anna", while "#AN Bob" stays. Lines tagged #FC and
// #MC carry file content, where repeated and empty lines matter, so they are all kept.
TEST(WebFraming, AnswerLinesMergeRepeatsButNeverContentLines) {
  struct Case {
    const char* text;
    const char* lines;
  } cases[] = {
      {"<html>\n#situation = 100\n#e# hi\n#e# hi\n\nplain\n", "#situation = 100\n#e# hi\n"},
      {"#AN Ann\n#AN Anna\n#AN Bob\n", "#AN Anna\n#AN Bob\n"},
      {"#FC a\n#FC a\n#FC \n#FC b\n#FC \n", "#FC a\n#FC a\n#FC \n#FC b\n#FC \n"},
      {"#MC ME\n#MC ME 1\n", "#MC ME\n#MC ME 1\n"},
      {"no tags\r\n", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(all_lines(c.text), c.lines) << c.text;
  // The first line is 4 + 1496 = 1500 characters long. It is cut at 1022, which leaves 1018 after
  // the 4 characters of the tag. The remainder must be skipped up to the line end, or the
  // "#situation" line after it would not be found.
  std::string long_line = "#e# " + std::string(1496, 'x') + "\n#situation = 7\n";
  std::string message;
  EXPECT_EQ(process_situation_data(long_line.c_str(), &message), 7);
  EXPECT_EQ(message.size(), 1018u);  // 1022 characters less the tag; the rest is skipped
}

TEST(WebFraming, PasswordsAreMaskedInLoggedBodiesAndAnswers) {
  // Each character becomes one star, so the text keeps its length and an empty password stays
  // visibly empty.
  EXPECT_EQ(mask_form_passwords("command=EU&username=a&userpasswd=abc&newpasswd=xy&filepasswd="),
            "command=EU&username=a&userpasswd=***&newpasswd=**&filepasswd=");
  EXPECT_EQ(mask_answer_passwords("#UN a\n#UP geheim\n#UI 3\n"), "#UN a\n#UP ******\n#UI 3\n");
}

TEST_F(WebExchangeTest, RequestHeadAndBodyAreSentAsTheServerReadsThem) {
  EXPECT_EQ(run_export_user(ann, "newpass", &message), 100);
  ASSERT_EQ(server.requests().size(), 1u);
  WebTestServer::Request r = server.requests()[0];
  // 31 characters: the request line is 28, its line end 2, and the "A" shows that the first header
  // follows directly.
  EXPECT_EQ(r.head.substr(0, 31), "POST /z-trans-d.php HTTP/1.1\r\nA");
  EXPECT_NE(r.head.find("Content-Type: application/x-www-form-urlencoded\r\n"), std::string::npos);
  // The host is sent without the port, although the test server listens on a port of its own.
  EXPECT_NE(r.head.find("Host: 127.0.0.1\r\n"), std::string::npos);
  // Checked on the raw body because the parsed form no longer shows the order of the fields.
  EXPECT_EQ(r.body.substr(0, 22), "command=EU&callid=WE&u");
  EXPECT_EQ(r.form["username"], ann.user);
  EXPECT_EQ(r.form["newpasswd"], "newpass");
}

// 100 is the code the server gave. 0 means that the answer arrived whole but held no "#situation"
// line, and -1 that the head was refused. The lengths are exact: "#situation = 100", a line end
// and "#e#" make 20.
TEST_F(WebExchangeTest, CannedAnswersGiveTheirCodes) {
  struct Case {
    std::string raw;
    int code;
    const char* message;
  } cases[] = {
      {http("HTTP/1.1 200 OK\r\nContent-Length: 20", "#situation = 100\n#e#"), 100, ""},
      {http("HTTP/1.1 200 OK\r\nContent-Length: 12", "<html>hi</ht"), 0, "No correct server response"},
      {http("HTTP/1.0 200 OK", "#situation = 100\n"), -1, "receiving the delete file message from 127.0.0.1 failed\n"},
      {http("HTTP/1.1 404 Not Found", ""), -1, "receiving the delete file message from 127.0.0.1 failed\n"},
  };
  for (const Case& c : cases) {
    server.set_raw_answer(c.raw);
    EXPECT_EQ(run_delete_dealfile(ann, "x.pbn", &message), c.code) << c.raw;
    EXPECT_EQ(message, c.message) << c.raw;
  }
}

TEST_F(WebExchangeTest, SilentServerEndsInATimeOutAndNoServerInMinusTwo) {
  server.set_silent(true);
  // Shorter than the 3000 ms of the fixture, so that staying under three seconds shows that this
  // setting was used.
  set_web_timeout_ms(300);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(run_delete_dealfile(ann, "x.pbn", &message), -1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_NE(message.find("time-out"), std::string::npos) << message;
  // Nobody listens on the port any more.
  int port = server.port();
  {
    // Started only to get a port number that was free a moment ago. The server is gone at the end
    // of the block, so a connection to the port is refused: -2, where a connection without a
    // usable answer gives -1.
    WebTestServer other;
    port = other.port();
  }
  set_web_server(("https://127.0.0.1:" + std::to_string(port)).c_str());
  EXPECT_EQ(run_delete_dealfile(ann, "x.pbn", &message), -2);
}

// A setting without a scheme means plain HTTP, as "ex.example:81" shows; only the empty setting
// falls back to the built-in host with TLS. A port in the setting overrides the 443 or 80 of the
// scheme.
TEST(WebServerSetting, HttpsTakesTlsAndPort443AndTheDefaultIsTls) {
  struct Case {
    const char* setting;
    const char* host;
    int port;
    bool tls;
  } cases[] = {
      {"", "exchange.zentor.example", 443, true},
      {"https://ex.example", "ex.example", 443, true},
      {"https://ex.example:8443", "ex.example", 8443, true},
      {"http://ex.example", "ex.example", 80, false},
      {"ex.example:81", "ex.example", 81, false},
  };
  for (const Case& c : cases) {
    set_web_server(c.setting);
    EXPECT_STREQ(web_server_name(), c.host) << c.setting;
    EXPECT_EQ(web_server_port(), c.port) << c.setting;
    EXPECT_EQ(web_server_tls(), c.tls) << c.setting;
  }
  // There is no fixture here to do this, and the setting is global.
  set_web_server("");
}

// A plain TCP listener on 127.0.0.1 that never accepts: whether a client
// connected shows as a pending connection.
struct PlainListener {
  // The port is left at 0, so the system picks a free one and getsockname() reads it back. The
  // system completes a handshake from the listen queue even if accept() is never called, so a
  // client really does connect.
  PlainListener() {
    fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, (sockaddr*)&a, sizeof a);
    listen(fd, 4);
    socklen_t length = sizeof a;
    getsockname(fd, (sockaddr*)&a, &length);
    port = ntohs(a.sin_port);
  }
  ~PlainListener() { close(fd); }
  // Waits up to 200 ms for a client. A connection is never taken from the queue, so once this is
  // true it stays true; checks that expect false have to come first.
  bool connected() {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 200) > 0;
  }
  int fd, port;
};

TEST_F(WebExchangeTest, PasswordsGoOnlyOverTlsToACheckedCertificate) {
  // Registration and an ordinary request arrive over TLS with their passwords.
  ASSERT_EQ(run_export_user(ann, "newpass", &message), 100) << message;
  // The registration above changed the password, so the next request needs the new one.
  ann.password = "newpass";
  // 109 is the server's code for a file it does not have. It proves that the request arrived,
  // which is all this step needs.
  ASSERT_EQ(run_delete_dealfile(ann, "x.pbn", &message), 109) << message;
  ASSERT_EQ(server.requests().size(), 2u);
  EXPECT_EQ(server.requests()[0].form["newpasswd"], "newpass");
  EXPECT_EQ(server.requests()[1].form["userpasswd"], "newpass");
  // A plain-HTTP setting: a request with a password is refused before any
  // connection, with the way to set the server; one without goes out.
  set_web_timeout_ms(300);
  PlainListener plain;
  for (const char* scheme : {"", "http://"}) {
    set_web_server((scheme + std::string("127.0.0.1:") + std::to_string(plain.port)).c_str());
    EXPECT_EQ(run_export_user(ann, "newpass", &message), -2) << scheme;
    EXPECT_NE(message.find("https://"), std::string::npos) << message;
    EXPECT_EQ(run_delete_dealfile(ann, "x.pbn", &message), -2) << scheme;
    EXPECT_FALSE(plain.connected()) << scheme;
  }
  std::vector<std::string> authors;
  // The result is ignored: the listener never answers, so the call runs into the 300 ms time-out.
  // What counts is that this request, which has no password, did connect.
  run_list_authors("*", &authors, &message);
  EXPECT_TRUE(plain.connected());
  // A server whose certificate the client does not trust gets nothing.
  TestCertificate stranger;
  // From here the client trusts only a certificate that the test server does not use. The normal
  // trust is restored before the last check, as later tests connect to that server as well.
  trust_only_certificates_of(stranger.cert_file.c_str());
  set_web_server(server.address().c_str());
  EXPECT_EQ(run_delete_dealfile(ann, "x.pbn", &message), -2);
  trust_only_certificates_of(WebTestServer::certificate_file().c_str());
  EXPECT_EQ(server.requests().size(), 2u);
}

// Both limits are inclusive: 204800 is 200 * 1024 and passes, one byte more does not, and 80 bytes
// is the least. The size in the message is in whole K, so 204801 still reads as 200K. The empty
// message after a success shows that the text of the failure before it was cleared.
TEST_F(WebExchangeTest, UploadSizeLimits) {
  struct Case {
    size_t bytes;
    int code;
    const char* message;
  } cases[] = {
      {204800, 100, ""},
      {204801, -2, "sorry - the file is too large (200K, max = 200K)"},
      {80, 100, ""},
      {79, -2, "- the file is probably empty"},
  };
  for (const Case& c : cases) {
    // The line end is part of the size, hence one "x" fewer.
    install.write("up.pbn", std::string(c.bytes - 1, 'x') + "\n");
    DealfileUpload up{"up.pbn", "up.pbn", "d", "-", "-", "W", "4"};
    EXPECT_EQ(run_send_dealfile(ann, up, &message), c.code) << c.bytes;
    EXPECT_EQ(message, c.message) << c.bytes;
  }
  // Bidding systems: 10K; score sheets: 40 bytes at least.
  install.write("sys.bss", std::string(10241, 'x'));
  // 10241 is one byte over 10 * 1024.
  EXPECT_EQ(run_send_bidsys(&ann, {"sys", "sys.bss"}, &message), -2);
  EXPECT_EQ(message, "sorry - the file is too large (10K, max = 10K)");
  install.write("m.zss", std::string(39, 'x'));
  MatchTransfer m;
  m.path = "m.zss";
  EXPECT_EQ(run_send_match(ann, true, m, &message), -2);
  EXPECT_EQ(message, "- the file is probably empty");
}

// The empty lines, two between the boards and one at the end, are there because a transfer line by
// line loses them most easily.
const char* const PBN =
    "% PBN 2.1\n[Event \"Club\"]\n[Board \"1\"]\n[Deal \"N:AKQJ.T98.765.432 T98.765.432.AKQJ "
    "765.432.AKQJ.T98 432.AKQJ.T98.765\"]\n\n\n[Event \"Club\"]\n[Board \"2\"]\n\n";

TEST_F(WebExchangeTest, DealFileGoesUpIsListedAndComesBackByteForByte) {
  install.write("mine/club.pbn", PBN);
  // The fields are the name on the server, the local path, the description, the protection, the
  // file password, and the class and value of the expiry. The first two differ here, so the local
  // folder must not show up in the list.
  DealfileUpload up{"club.pbn", "mine/club.pbn", "Club night", "P", "pw12", "W", "4"};
  ASSERT_EQ(run_send_dealfile(ann, up, &message), 100) << message;
  std::vector<ServerFileEntry> files;
  ASSERT_EQ(run_list_own_dealfiles(ann, &files, &message), 100);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].name, "club.pbn");
  EXPECT_EQ(files[0].description, "Club night");
  EXPECT_EQ(files[0].protection, "P");
  EXPECT_EQ(files[0].password, "pw12");
  EXPECT_EQ(files[0].expiry_class, "W");
  ASSERT_EQ(run_get_own_dealfile(ann, {"club.pbn", "data/own-deals"}, &message), 100) << message;
  EXPECT_EQ(install.read("data/own-deals/club.pbn"), PBN);
  // Another author's list shows no password; the protected file needs it.
  ASSERT_EQ(run_list_other_dealfiles("Bob", ann.user, &files, &message), 100);
  EXPECT_EQ(files[0].password, "");
  // "-" stands for no password. The server answers 120, and nothing may be written to the folder
  // in that case.
  EXPECT_EQ(run_get_other_dealfile("Bob", ann.user, "-", {"club.pbn", "data/imported-deals"}, &message), 120);
  EXPECT_FALSE(install.exists("data/imported-deals/club.pbn"));
  EXPECT_EQ(run_get_other_dealfile("Bob", ann.user, "pw12", {"club.pbn", "data/imported-deals"}, &message), 100);
  EXPECT_EQ(install.read("data/imported-deals/club.pbn"), PBN);
}

TEST_F(WebExchangeTest, ServerNamesThatAreNoPlainFileNamesAreRefused) {
  for (const char* name : {"../x.pbn", "a/b.pbn", "a\\b.pbn", "c:x.pbn", "..", "a\tb"}) {
    // The server does hold a file of this name, so a refusal cannot come from a missing file.
    server.add_file({ann.user, name, "", "-", "", "[Event \"x\"]\n"});
    EXPECT_EQ(run_get_own_dealfile(ann, {name, "data/own-deals"}, &message), -2) << name;
  }
  // "../x.pbn" taken from data/own-deals would land here. The empty request list shows that the
  // name is checked before anything is sent.
  EXPECT_FALSE(install.exists("data/x.pbn"));
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(WebExchangeTest, BrokenDownloadLeavesTheOldFile) {
  install.write("data/own-deals/club.pbn", "old\n");
  server.add_file({ann.user, "club.pbn", "", "-", "", PBN});
  server.set_cut_content(true);
  // The content breaks off on the way. The old file may be replaced only after the whole answer
  // has arrived, so it must still be there.
  EXPECT_EQ(run_get_own_dealfile(ann, {"club.pbn", "data/own-deals"}, &message), -1);
  EXPECT_EQ(install.read("data/own-deals/club.pbn"), "old\n");
  // An answer without code 100 leaves it too.
  server.set_cut_content(false);
  EXPECT_EQ(run_get_own_dealfile(ann, {"gone.pbn", "data/own-deals"}, &message), 109);
  EXPECT_FALSE(install.exists("data/own-deals/gone.pbn"));
}

TEST_F(WebExchangeTest, AccountLinesFillTheAccount) {
  ExchangeAccount fetched;
  ASSERT_EQ(run_import_user(&fetched, &message), 100);
  EXPECT_EQ(fetched.user, ann.user);
  EXPECT_EQ(fetched.password, "secret1");
  EXPECT_EQ(fetched.number, "1001");
  EXPECT_EQ(server.requests()[0].body, "command=IU&callid=WE");
  ExchangeAccount only_number;
  // Parses a given answer without a server. A line that is missing leaves its field empty; only
  // the number is filled here.
  EXPECT_EQ(process_import_user("#situation = 100\n#UI 77\n", &only_number, &message), 100);
  EXPECT_EQ(only_number.user, "");
  EXPECT_EQ(only_number.number, "77");
}

TEST_F(WebExchangeTest, BiddingSystemGoesUpAndComesBackByNumber) {
  std::string system = std::string(100, 'r') + "\n\nend\n";
  install.write("CONFIG/BIDRULE/mine.bss", system);
  // A copy, because sending writes the number the server reports into the account; ann has none.
  ExchangeAccount account = ann;
  ASSERT_EQ(run_send_bidsys(&account, {"mine", "CONFIG/BIDRULE/mine.bss"}, &message), 100);
  EXPECT_EQ(account.number, "1001");
  // Fetching needs no account, just the owner's number and the name of the system.
  ASSERT_EQ(run_get_bidsys({"1001", "mine", "CONFIG/BIDRULE/got.bss"}, &message), 100);
  EXPECT_EQ(install.read("CONFIG/BIDRULE/got.bss"), system);
}

// Blanks around both entries and a leading "U" or "u" are taken off, then exactly five digits must
// remain. The result is 0 or the number of the text to show: 409 for a bad number, 407 for a bad
// name.
TEST(BidsysExchange, ImportEntriesAreChecked) {
  struct Case {
    const char* number;
    const char* name;
    int text;
  } cases[] = {{" U12345 ", "  acol ", 0}, {"u12345", "acol", 0}, {"1234", "acol", 409}, {"123456", "acol", 409},
               {"12a45", "acol", 409}, {"12345", "ac", 407}, {"12345", "../x", 407}};
  for (const Case& c : cases) {
    BidsysRequest r;
    EXPECT_EQ(bidsys_import_request(c.number, c.name, &r), c.text) << c.number << " " << c.name;
    if (!c.text) {
      EXPECT_EQ(r.number, "12345");
      EXPECT_EQ(r.name, "acol");
    }
  }
}

TEST(MatchExchange, SendBodyKeepsTheFieldOrder) {
  ExchangeAccount a{"Ann", "pw", ""};
  MatchTransfer m;
  m.name = "M1";
  m.partner = "Bob Two";
  m.message = "hi\n";
  m.scoring = "T";
  m.played1 = 3;
  m.total1 = -12;
  m.expiry_class = "W";
  m.expiry_value = "2";
  // The content is passed in already encoded and goes in as it is; encoded again, "x%0a" would
  // become "x%250a". Fields left unset, such as the second count and total, are still sent, as 0.
  EXPECT_EQ(build_send_match_body(a, true, m, "x%0a"),
            "command=SM&callid=WE&username=Ann&userpasswd=pw&isown=1&matchname=M1&partnername=Bob+Two&scoring=T"
            "&nrplayed1=3&nrplayed2=0&totalmp1=-12&totalmp2=0&partnermessage=hi%0a&expirationclass=W"
            "&expirationvalue=2&matchcontent=x%0a");
  // The same transfer as before, expiry included: for a match that is not one's own those two
  // fields are left out.
  std::string imported = build_send_match_body(a, false, m, "");
  EXPECT_NE(imported.find("&isown=0&"), std::string::npos);
  EXPECT_EQ(imported.find("expiration"), std::string::npos);
}

TEST(MatchExchange, FetchedSheetGetsStateAndPartnerLines) {
  const char* answer =
      "#situation = 100\n#MS A\n#MM hello\n#MC MS N\n#MC PO Old Name\n#MC DS x\n#MC \n#MC ME\n";
  MatchFetch f;
  int code = 0;
  std::string message;
  // The state from "#MS" replaces the one in the sheet's MS line, and the partner given by the
  // caller replaces the old PO name. The empty "#MC" line stays an empty line.
  EXPECT_EQ(process_get_match(answer, true, "Bob", &f, &code, &message), "MS A\nPO Bob\nDS x\n\nME\n");
  EXPECT_EQ(code, 100);
  EXPECT_EQ(f.state, "A");
  EXPECT_EQ(f.message, "hello\n");
  // No partner line: one goes in before ME; another's match names the invitor in PI.
  EXPECT_EQ(process_get_match("#situation = 100\n#MC MS N\n#MC ME\n", false, "Ann", &f, &code, &message),
            "MS N\nPI Ann\nME\n");
  // The partner's message keeps at most 253 characters.
  std::string two = "#situation = 100\n#MM " + std::string(199, 'a') + "\n#MM " + std::string(199, 'b') + "\n";
  // The first line takes 200 characters with its line end, and the second would make 400. It is
  // left out whole, not cut to fill the remaining 53.
  process_get_match(two.c_str(), true, "Bob", &f, &code, &message);
  EXPECT_EQ(f.message, std::string(199, 'a') + "\n");
}

// The extension is compared without regard to case, so "m.ZSS" stays, while any other ending gets
// ".zss" added and cannot name a file of another kind.
TEST(MatchExchange, MatchNamesFromOutsideAlwaysEndInZss) {
  std::string path;
  EXPECT_TRUE(match_sheet_path("DATA/EXPORTED-MATCHES", "m1", &path));
  EXPECT_EQ(path, "DATA/EXPORTED-MATCHES/m1.zss");
  EXPECT_TRUE(match_sheet_path("F", "evil.txt", &path));
  EXPECT_EQ(path, "F/evil.txt.zss");
  EXPECT_TRUE(match_sheet_path("F", "m.ZSS", &path));
  EXPECT_EQ(path, "F/m.ZSS");
  for (const char* bad : {"../m", "a/b", "a\\b", "c:m", "..", "m\n"}) EXPECT_FALSE(match_sheet_path("F", bad, &path));
}

TEST_F(WebExchangeTest, MatchIsSentListedFetchedAndDeleted) {
  // The row of "#" lifts the sheet over the 40 bytes an upload needs; the lines before it have
  // only 26. It also shows that text after ME survives.
  std::string sheet = "# sheet\nSM T\nMS N\nDS x\nME\n" + std::string(40, '#') + "\n";
  install.write("DATA/EXPORTED-MATCHES/m1.zss", sheet);
  MatchTransfer m;
  m.name = "m1";
  m.path = "DATA/EXPORTED-MATCHES/m1.zss";
  m.partner = "Bob";
  m.scoring = "T";
  m.played1 = 4;
  m.expiry_class = "W";
  m.expiry_value = "2";
  ASSERT_EQ(run_send_match(ann, true, m, &message), 100) << message;
  std::vector<ServerMatchEntry> list;
  ASSERT_EQ(run_list_matches(ann, true, &list, &message), 100);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, "m1");
  EXPECT_EQ(list[0].partner, "Bob");
  EXPECT_EQ(list[0].state, "I");
  EXPECT_EQ(list[0].scoring, "T");
  EXPECT_EQ(list[0].played1, 4);
  EXPECT_EQ(list[0].expiry_value, "2");
  MatchFetch f;
  f.name = "m1";
  f.path = "DATA/IMPORTED-MATCHES/m1.zss";
  // The partner's view of the match: not his own, so the sheet gets a PI line with ann's name,
  // placed before ME. MS N turns into MS I, the state the list showed above.
  ASSERT_EQ(run_get_match(ann.user, "Bob", false, &f, &message), 100);
  EXPECT_EQ(install.read(f.path), "# sheet\nSM T\nMS I\nDS x\nPI " + ann.user + "\nME\n" + std::string(40, '#') + "\n");
  ASSERT_EQ(run_delete_match(ann, "m1", &message), 100);
  // 101 is the answer when no match is left to list.
  EXPECT_EQ(run_list_matches(ann, true, &list, &message), 101);
}

}  // namespace
