// The modem link through a pseudo-terminal that plays the modem.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "netmodule/link_commands.h"
#include "netmodule/modem_link.h"
#include "netmodule/peer_tcp.h"
#include "tests/netmodule/module_capture.h"

namespace {

// The modem's side of the serial line.
struct FakeModem {
  int master = -1;
  std::string heard;

  // Must run before the module opens its line: the terminal's other end can be opened only after
  // grantpt and unlockpt, and its path reaches the module through ZTMODEM.
  FakeModem() {
    capture_module_output();
    master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    EXPECT_GE(master, 0);
    grantpt(master);
    unlockpt(master);
    setenv("ZTMODEM", ptsname(master), 1);
  }
  // The module lets go of its end first, while the terminal still exists; closing the master first
  // would look like a hang-up to it.
  ~FakeModem() {
    modem_shutdown();
    close(master);
  }
  void say(const std::string& text) { EXPECT_EQ(write(master, text.data(), text.size()), (ssize_t)text.size()); }
  // Drives the module until the modem has heard the text.
  bool hears(const std::string& text) {
    // The master is non-blocking, so the inner loop ends when nothing more is waiting. What was
    // read stays in heard across calls, so text that arrived during an earlier wait is still
    // found.
    return poll_until([&] {
      char buffer[512];
      ssize_t n;
      while ((n = read(master, buffer, sizeof buffer)) > 0) heard.append(buffer, (size_t)n);
      return heard.find(text) != std::string::npos;
    });
  }
  // Searches every message recorded so far, not only new ones; an id that was already sent
  // satisfies it at once.
  bool got(uint32_t id) {
    return poll_until([id] {
      for (const SentMessage& m : sent_to_main)
        if (m.header.id == id) return true;
      return false;
    });
  }
};

}  // namespace

TEST(Modem, BusyLineEndsTheCall) {
  FakeModem modem;
  ASSERT_TRUE(modem_connect("0301234", 0));
  ASSERT_TRUE(modem.hears("ATD0301234\r"));
  modem.say("\r\nBUSY\r\n");
  ASSERT_TRUE(modem.got(DDE_NOTIFY_DISCONNECTED));
  EXPECT_TRUE(window_has("<-x-> Disconnected : line is busy"));
  EXPECT_EQ(modem_poll_fd(), -1);
  // A number with other characters is never dialled.
  EXPECT_FALSE(modem_connect("123;ATH", 0));
  EXPECT_EQ(modem_poll_fd(), -1);
}

TEST(Modem, RingWithoutServerIsNotAnswered) {
  FakeModem modem;
  ASSERT_TRUE(modem_connect("5", 0));
  ASSERT_TRUE(modem.hears("ATD5\r"));
  modem.say("\r\nRING\r\n");
  ASSERT_TRUE(poll_until([] { return window_has("< I > Incoming call detected"); }));
  // Gives the module one more turn after the ring was reported, so that a late answer would show
  // up in the check below.
  net_poll(50);
  EXPECT_EQ(modem.heard.find("ATA"), std::string::npos);
  // Succeeds only by running into the time limit of poll_until, so this line costs about three
  // seconds.
  EXPECT_FALSE(modem.hears("ATA"));
}

TEST(Modem, AnsweredCallCarriesLinesBothWays) {
  FakeModem modem;
  ASSERT_TRUE(modem_start_server(0));
  modem.say("RING\r\n");
  ASSERT_TRUE(modem.hears("ATA\r"));
  // The start of a data line comes in the same write as the CONNECT line. The module has to keep
  // those bytes: with the later piece " [1H]" and its newline they must come out as one payload,
  // without the modem's own text.
  modem.say("\r\nCONNECT 9600\r\n\"bid\" [N]");
  ASSERT_TRUE(modem.got(DDE_NOTIFY_CONNECTED));
  EXPECT_TRUE(window_has("<---> Remote client connected"));
  modem.say(" [1H]\n");
  ASSERT_TRUE(poll_until([] { return net_lines(2).size() == 1; }));
  EXPECT_EQ(net_lines(2)[0].payload, "\"bid\" [N] [1H]\n");
  // The caller on the modem is reported as client slot 1, like the first TCP/IP client.
  EXPECT_EQ(net_lines(2)[0].header.lp2, 1u);
  // The server program relays to the other end and to itself.
  send_direct(255, "\"card\" [E] [D2]\n");
  EXPECT_TRUE(modem.hears("\"card\" [E] [D2]\n"));
  EXPECT_EQ(net_lines(1).size(), 1u);
  modem.say("\r\nNO CARRIER\r\n");
  ASSERT_TRUE(modem.got(DDE_NOTIFY_DISCONNECTED));
  EXPECT_TRUE(window_has("<-x-> Disconnected : remote party disconnected"));
}

TEST(Modem, DialledCallCarriesLinesBothWays) {
  FakeModem modem;
  {
    // Dials through the command path rather than by calling modem_connect: the number travels as
    // the payload, and the length passed on includes the terminating zero.
    LinkHeader h;
    h.id = DDE_CMD_CONNECT;
    h.wp = 1;
    std::string m = format_link_message(h, "777");
    dde_execute_command(m.c_str(), m.size() + 1);
  }
  ASSERT_TRUE(modem.hears("ATD777\r"));
  modem.say("CONNECT\r\n");
  ASSERT_TRUE(modem.got(DDE_NOTIFY_CONNECTED));
  // On a dialled call the module is the client side, so received lines are recorded with wp 1; the
  // answered call above gets them with wp 2.
  modem.say("\"player_accepted\"\n");
  ASSERT_TRUE(poll_until([] { return net_lines(1).size() == 1; }));
  EXPECT_EQ(net_lines(1)[0].payload, "\"player_accepted\"\n");
  net_send_line("\"bid\" [S] [P]\n");
  EXPECT_TRUE(modem.hears("\"bid\" [S] [P]\n"));
  // DISCONNECT after a modem connect drops the call.
  LinkHeader h;
  h.id = DDE_CMD_DISCONNECT;
  std::string m = format_link_message(h, nullptr);
  dde_execute_command(m.c_str(), m.size() + 1);
  // Checked without polling: the command must have dropped the call and closed the line by the
  // time it returns.
  EXPECT_FALSE(is_modem_connected());
  EXPECT_EQ(modem_poll_fd(), -1);
}
