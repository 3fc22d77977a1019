// The module's log, command line, link messages and commands.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "netmodule/link_commands.h"
#include "netmodule/module_log.h"
#include "netmodule/module_options.h"
#include "netmodule/peer_tcp.h"
#include "tests/netmodule/module_capture.h"
#include "tests/support/file_text.h"

namespace {

// mkdtemp replaces the X characters in place, so the template must be a writable array; failure
// gives an empty string.
std::string make_temp_dir() {
  char dir[] = "/tmp/znet-log-XXXXXX";
  return mkdtemp(dir) ? dir : "";
}

std::string command(uint32_t id, uint32_t wp, uint32_t lp1, uint32_t lp2, const char* payload) {
  LinkHeader h;
  h.id = id;
  h.wp = wp;
  h.lp1 = lp1;
  h.lp2 = lp2;
  return format_link_message(h, payload);
}

// The length handed over counts the terminating zero.
void execute(const std::string& message) { dde_execute_command(message.c_str(), message.size() + 1); }

}  // namespace

TEST(ModuleLog, LevelsReachTheirSinks) {
  std::string dir = make_temp_dir();
  setenv("ZTLOGDIR", dir.c_str(), 1);
  capture_module_output();
  log_status("Local TCP/IP port %u", 1100u);
  report_error(9);
  log_trace("first trace");
  // The window shows "LOG: Local ..." while the message carries the text after the colon, hence
  // the leading space in the payload. The error and the trace send no message.
  ASSERT_EQ(sent_to_main.size(), 1u);  // status only, without its prefix
  EXPECT_EQ(sent_to_main[0].header.id, DDE_NOTIFY_LOG_TEXT);
  EXPECT_EQ(sent_to_main[0].payload, " Local TCP/IP port 1100");
  EXPECT_EQ(window_lines, (std::vector<std::string>{"LOG: Local TCP/IP port 1100",
                                                    "ERROR: server recv buffer overflow"}));
  // Three entries were logged, but no file is opened while the file mask is empty. That is why
  // "first trace" is missing from the file read at the end.
  EXPECT_FALSE(is_log_file_open());
  toggle_file_log_level(LOG_LEVEL_TRACE);
  EXPECT_EQ(get_file_log_mask(), 7);
  log_trace("second trace");
  // report_error hands back its number, and a number without a text of its own gets the general
  // one.
  EXPECT_EQ(report_error(77), 77);
  EXPECT_EQ(window_lines.size(), 3u);  // the trace stays out of the window
  close_log_file();
  // In an empty directory the numbering starts at 000.
  EXPECT_EQ(std::string(log_file_name()), dir + "/log-000.znp");
  EXPECT_EQ(read_file(log_file_name()), "TRACE: second trace\nERROR: unknown error message\n");
}

TEST(ModuleLog, MenuTogglesTheFileMask) {
  // Error is bit 4, status 2 and trace 1. Switching a level on also sets the more severe ones:
  // status on 0 gives 2 + 4 = 6, trace on 2 gives 7. Switching it off clears its own bit alone:
  // status on 7 gives 5, error on 6 gives 2.
  struct Case {
    int mask, level, result;
  } cases[] = {{0, LOG_LEVEL_STATUS, 6}, {7, LOG_LEVEL_STATUS, 5}, {0, LOG_LEVEL_ERROR, 4},
               {6, LOG_LEVEL_ERROR, 2},  {2, LOG_LEVEL_TRACE, 7},  {7, LOG_LEVEL_TRACE, 6}};
  setenv("ZTLOGDIR", make_temp_dir().c_str(), 1);
  for (const Case& c : cases) {
    set_file_log_mask(c.mask);
    toggle_file_log_level(c.level);
    EXPECT_EQ(get_file_log_mask(), c.result) << c.mask << " " << c.level;
  }
}

TEST(ModuleLog, AllNumbersTakenGivesLog064Emptied) {
  std::string dir = make_temp_dir();
  setenv("ZTLOGDIR", dir.c_str(), 1);
  char name[256];
  // Creates 65 files, 000 to 064, so no number is free. Opening must then succeed by reusing the
  // last one, with its "old" text gone.
  for (int n = 0; n <= 64; n++) {
    snprintf(name, sizeof name, "%s/log-%03d.znp", dir.c_str(), n);
    std::ofstream(name) << "old";
  }
  ASSERT_EQ(open_log_file(), 0);
  close_log_file();
  EXPECT_EQ(std::string(log_file_name()), dir + "/log-064.znp");
  EXPECT_EQ(read_file(log_file_name()), "");
  // A directory that does not exist is not created; opening fails with -1.
  setenv("ZTLOGDIR", (dir + "/missing").c_str(), 1);
  EXPECT_EQ(open_log_file(), -1);
}

TEST(ModuleOptions, CommandLine) {
  // The order matters: the empty line follows one that set suffix 03 and port 2100, so it shows
  // that each parse starts again from the defaults. The last case has an unknown option, which is
  // skipped, and values written directly behind their letters.
  struct Case {
    const char* line;
    const char* suffix;
    int port;
    const char* address;
  } cases[] = {{"-s 03 -p 2100", "03", 2100, ""},
               {"", "", 1100, ""},
               {"-a 192.168.1.5 -s 07", "07", 1100, "192.168.1.5"},
               {"-x -s05 -p1200", "05", 1200, ""}};
  for (const Case& c : cases) {
    parse_command_line(c.line);
    EXPECT_STREQ(get_instance_suffix(), c.suffix) << c.line;
    EXPECT_EQ(get_tcp_port(), c.port) << c.line;
    EXPECT_STREQ(get_local_address(), c.address) << c.line;
  }
  parse_command_line("-s 03 -p 2100");
  EXPECT_EQ(link_service_name(NET_MODULE_SERVICE, get_instance_suffix()), "z-net-server-03");
  parse_command_line("-a 10.1.2.3");
  unsigned char b[4];
  ASSERT_TRUE(parse_local_address(b));
  // Checks the first and last byte in one comparison: 10 * 1000 + 3 = 10003.
  EXPECT_EQ(b[0] * 1000 + b[3], 10003);
}

TEST(LinkMessage, HeaderRoundTripAndShortHeader) {
  LinkHeader h;
  h.id = 105;
  h.wp = 2;
  // Larger than 2147483647, so the field survives the round trip only if it is written and read as
  // unsigned.
  h.lp1 = 4000000000u;
  h.lp2 = 3;
  std::string text = format_link_message(h, "\"bid\" [S] [1C]\n");
  // The len field stays 0 although a payload follows, so the payload's length cannot be taken from
  // it.
  EXPECT_EQ(text, "| id:{105} wp:{2} lp1:{4000000000} lp2:{3} len:{0} |\"bid\" [S] [1C]\n");
  LinkHeader back;
  const char* payload = nullptr;
  ASSERT_TRUE(parse_link_message(text.c_str(), &back, &payload));
  EXPECT_EQ(back.id, 105u);
  EXPECT_EQ(back.lp1, 4000000000u);
  EXPECT_EQ(back.lp2, 3u);
  EXPECT_STREQ(payload, "\"bid\" [S] [1C]\n");
  ASSERT_TRUE(parse_link_message("| id:{201} wp:{0} lp1:{0} lp2:{0} len:{0} |", &back, &payload));
  // A header with nothing behind it gives an empty string, not a null pointer.
  EXPECT_STREQ(payload, "");
  // Without the len field the header is incomplete and the whole message is rejected.
  EXPECT_FALSE(parse_link_message("| id:{105} wp:{2} lp1:{0} lp2:{0} |x\n", &back, &payload));
}

TEST(LinkCommands, BadAndUnknownMessagesChangeNothing) {
  capture_module_output();
  execute("| id:{103} wp:{0} lp1:{0} lp2:{0} |");
  EXPECT_TRUE(window_has("ERROR: DDE invalid message format"));
  // Well formed, but with an id the module does not act on.
  execute(command(108, 0, 0, 0, "x\n"));
  EXPECT_FALSE(is_server_running());
  EXPECT_TRUE(sent_to_main.empty());
}

// A program that only looked whether the module runs (connected and left
// without a command) does not end it.
TEST(LinkCommands, ALookWithoutCommandsDoesNotEndTheModule) {
  capture_module_output();
  dde_conversation_ended(true);
  EXPECT_FALSE(is_exit_requested());
}

TEST(LinkCommands, ServerTakesThePortOfItsCommandAndReportsItsState) {
  capture_module_output();
  // Names no port, so the parse leaves the default of 1100; the port checked below can only come
  // from lp2 of the command.
  parse_command_line("-s 01");
  int port = free_tcp_port();
  execute(command(DDE_CMD_START_SERVER, 0, 0, (uint32_t)port, nullptr));
  ASSERT_TRUE(is_server_running());
  EXPECT_EQ(get_tcp_port(), port);
  uint32_t reply[5];
  ASSERT_TRUE(dde_answer_request("GET_STATE", reply));
  EXPECT_EQ(reply[2], 16u);
  int fd = connect_loopback(port);
  ASSERT_GE(fd, 0);
  // Waits until the client has its slot; ending the conversation earlier would leave nobody to
  // receive the closing line.
  ASSERT_TRUE(poll_until([] { return get_max_slot() == 1; }));
  // An unknown item is refused and, as the next check shows, does not ask the module to exit.
  EXPECT_FALSE(dde_answer_request("OTHER", reply));
  EXPECT_FALSE(is_exit_requested());
  // The end of the conversation stops the server, tells its clients and
  // ends the module.
  dde_conversation_ended(true);
  EXPECT_FALSE(is_server_running());
  std::vector<std::string> lines;
  std::string rest;
  // The server has already stopped here; the line can still be read because it was sent before the
  // connection was closed.
  EXPECT_TRUE(read_lines(fd, 1, &lines, &rest));
  EXPECT_EQ(lines, std::vector<std::string>{"\"server_stopped\"\n"});
  EXPECT_TRUE(is_exit_requested());
  ASSERT_TRUE(dde_answer_request("EXIT", reply));
  EXPECT_TRUE(is_exit_requested());
  close(fd);
}
