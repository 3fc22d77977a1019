// Network tests whose programs run as processes of their own, each with its
// own z-net module on 127.0.0.1: the start of such a program, its game
// controller without a screen, the window that hands the network's game
// events to it, and the fork and the bounded wait for the exit code. Each
// test gets a private folder for the modules' local links.
#pragma once
#include <sys/types.h>

#include <deque>
#include <functional>
#include <map>
#include <string>

#include "app/game_controller.h"
#include "platform/window.h"
#include "tests/game/game_fixture.h"

// A program without a screen: posted commands in order, timers when
// nothing waits.
struct HeadlessPort : ControllerPort {
  GameController* controller = nullptr;
  std::deque<int> posted;
  std::map<int, int> timers;
  void post_command(int id) override { posted.push_back(id); }
  void send_command(int id) override { controller->command(id); }
  void post_frame_command(int) override {}
  void set_timer(int id, int ms) override { timers[id] = ms; }
  void kill_timer(int id) override { timers.erase(id); }
  void pause(long) override {}
  void wait_cursor(bool) override {}
  void show_turn_mark(int, int) override {}
  void draw_new_bid(int) override {}
  void update_result_text() override {}
  void make_control_line(const char*, bool) override {}
  void invalidate_play_window() override {}
  void begin_play_display() override;
  void clear_review_flag() override {}
  bool is_bidding_box_open() override { return false; }
  void open_bidding_box(int) override {}
  void close_bidding_box() override {}
  int bidding_box_call(bool* non_standard) override {
    *non_standard = false;
    return 255;
  }
  void message(int) override {}
  // Runs the next posted command, else the first timer.
  void step();
};

extern HeadlessPort* program_port;
extern GameController* program_controller;

// The program's start: the toolkit, its log number, the z-net program and
// the line protocol.
void start_net_program(int log_number);
// The same with a game controller that takes the deal's steps from the
// network.
void start_game_program(int log_number);
// The network's calls, cards and next-deal requests go to the controller.
void route_game_events(owl::TWindow& window);

// Cards played in the deal so far.
int cards_played();
// Steps the controller until the deal is over (true) or the time is up.
bool play_until_over(int ms);

// Forks a program; its exit code tells.
pid_t fork_program(const std::function<int()>& run);
// Waits for the process at most the time; kills it when it overruns
// (98) and gives 99 for an abnormal end.
int exit_code(pid_t pid, int ms);

class NetProgramsTest : public GameTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string runtime_dir;
};
