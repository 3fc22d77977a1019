// Start-up and final clean-up, and the state taken from the command line.
#pragma once
#include <cstdint>

#include "game/startup_services.h"

// Hands the files the game's parts they reach through a registered
// function: the game log's settings lines and the deal file's own calls for
// the lessons (start_up does it first).
void connect_game_services();
// Settles the language (settle_language) and loads its default bidding
// systems.
void settle_program_language();

// 0 when the start-up ran to its end; 1 when the base configuration is
// missing or the bidding engine could not be started: the caller shows
// get_start_up_error() (it names the missing file), calls shut_down() and
// ends the program instead of running on.
int start_up(int argc, const char* const* argv);
const char* get_start_up_error();
// The program's own path (the first argument), for starting the closed room.
const char* get_program_path();
int shut_down();

struct CommandLine {
  bool closed_room;
  int log_number;              // option c
  char endpoint[64];           // option h: the main instance's channel endpoint
  bool first_run;              // option i
  int call_text_flags;         // options l and s; bit 1 (value 2) from l or lb
  bool quiet;                  // option q
  char rule_file[64];          // option r
  char own_address[64];        // option a
  int file_scoring;            // option f: scoring kind for the deal file
  int file_comparison;         // option f: comparison for the deal file
  char deal_file[4096];
};
// Reads the options from the first argument after the program name.
void parse_command_line(int argc, const char* const* argv, CommandLine* out);
// The program's options (start_up takes them from its arguments).
void set_command_line(const CommandLine& line);
const CommandLine& get_command_line();
// The closed room's report endpoint (empty when none).
const char* get_main_instance_endpoint();

// First-run state: 0 none, 2 due by the base configuration, 3 option i.
int get_first_run_state();
void set_first_run_state(int state);

void reset_startup_state();
