/*
 * Runs the game without a display, in forked processes if wanted. start_game_program sets up the
 * network layer, then a port and a controller that point at each other. Window messages and
 * play_until_over reach the game through these two globals, so it must run first. fork_program and
 * exit_code start a child and collect its result.
 */
#include "tests/net/net_programs.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "core/game_state.h"
#include "core/tricks.h"
#include "files/game_log.h"
#include "net/line_protocol.h"
#include "net/module_link.h"
#include "net/net_client.h"
#include "net/net_events.h"
#include "net/net_game_steps.h"
#include "net/net_services.h"
#include "platform/application.h"

HeadlessPort* program_port = nullptr;
GameController* program_controller = nullptr;

void HeadlessPort::begin_play_display() { set_gstat(GSTAT_PLAY); }

// Does one thing per call: a posted command goes before a timer. The id leaves the queue first, so
// the command may post again.
void HeadlessPort::step() {
  if (!posted.empty()) {
    int id = posted.front();
    posted.pop_front();
    controller->command(id);
  } else if (!timers.empty()) {
    controller->timer(timers.begin()->first);
  }
}

void start_net_program(int log_number) {
  owl::platform_init_for_tests();
  network_hooks = network_play_hooks();
  set_log_number(log_number);
  set_net_module_program(std::string(ZB_ROOT_PATH) + "/z-net");
  install_line_protocol();
}

void start_game_program(int log_number) {
  start_net_program(log_number);
  program_port = new HeadlessPort;
  program_controller = new GameController(*program_port);
  program_port->controller = program_controller;
  net_game_hooks.start_bidding = [](const char* calls) { program_controller->NetStartBidding(calls); };
  net_game_hooks.begin_play = [] { program_controller->NetBeginPlay(); };
  net_game_hooks.undo_card = [](int trick) { program_controller->NetUndoCard(trick); };
  net_game_hooks.next_card = [] { program_controller->NetNextCard(); };
  net_game_hooks.claim = [](int tricks) { program_controller->NetClaim(tricks); };
}

void route_game_events(owl::TWindow& window) {
  // Needs the NET_ numbers to be consecutive; each handler keeps its own copy of n.
  for (int n = NET_CALL; n <= NET_NEXT_DEAL; n++)
    window.OnMessage(WM_USER + n,
                     [n](WPARAM wp, LPARAM lp) { return (LRESULT)program_controller->net_message(n, (long)wp, (long)lp); });
}

// 255 marks a seat that has not played to the trick: two full tricks and a lead count 9.
int cards_played() {
  int played = 0;
  for (int t = 0; t < 13; t++)
    if (const TrickRecord* r = get_trick_record(t))
      for (int s = 0; s < 4; s++) played += r->card[s] != 255;
  return played;
}

bool play_until_over(int ms) {
  return owl::pump_until(
      [] {
        // The wait condition itself moves the game on, one step per check.
        program_port->step();
        return get_gstat() == GSTAT_OVER;
      },
      ms);
}

pid_t fork_program(const std::function<int()>& run) {
  pid_t pid = fork();
  // _exit keeps the child from running the parent's exit handlers.
  if (pid == 0) _exit(run());
  return pid;
}

// Gives 99 for a child ended by a signal and 98 for one killed here after about ms milliseconds.
int exit_code(pid_t pid, int ms) {
  for (int waited = 0; waited < ms; waited += 50) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
    usleep(50000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return 98;
}

void NetProgramsTest::SetUp() {
  GameTest::SetUp();
  char dir[] = "/tmp/znet-programs-XXXXXX";
  // mkdtemp writes the real name into dir, so copy it only afterwards.
  ASSERT_TRUE(mkdtemp(dir));
  runtime_dir = dir;
  setenv("XDG_RUNTIME_DIR", dir, 1);
}

void NetProgramsTest::TearDown() {
  std::error_code ignored;
  std::filesystem::remove_all(runtime_dir, ignored);
  GameTest::TearDown();
}
