/*
 * Turns the command line into a stored option record and brings the program up from it in a fixed
 * order: services, error log, options, base configuration, game log, bidding engine, table
 * defaults, second configuration load, deal file. A missing configuration or a failed engine stops
 * this with 1 and leaves the reason in a shared error text. The options, program path, first-run
 * state and shut-down counter are file-level state behind plain getters. The clean-up runs once,
 * until the reset clears the counter.
 */
#include "game/startup.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "bidding/config_services.h"
#include "bidding/engine_start.h"
#include "core/card_table.h"
#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/pools.h"
#include "core/score.h"
#include "files/bidding_systems.h"
#include "files/config_reader.h"
#include "files/config_record.h"
#include "files/deal_filter.h"
#include "files/game_log.h"
#include "files/lessons.h"
#include "game/deal_run.h"
#include "game/deal_source.h"
#include "game/log_settings.h"

namespace {

CommandLine command_line;
char program_path[PATH_MAX_LEN];
int first_run_state = 0;
int shut_down_calls = 0;
char start_up_error[PATH_MAX_LEN + 128];

// Cuts the value to size - 1 characters and always ends it with a zero; null is stored as an empty
// string.
void copy_value(char* out, size_t size, const char* value) { snprintf(out, size, "%s", value ? value : ""); }

// '/' starts an option only when the argument is no existing path.
bool is_option(const char* arg) {
  if (arg[0] == '-') return true;
  if (arg[0] != '/') return false;
  struct stat st;
  // "/q" is an option as long as no file or folder of that name exists at the root.
  return stat(arg, &st) != 0;
}

}  // namespace

// Options must come before the deal file: the first argument that is no option is taken as the
// deal file and ends the reading.
void parse_command_line(int argc, const char* const* argv, CommandLine* out) {
  memset(out, 0, sizeof *out);
  out->file_scoring = 1;
  out->file_comparison = 1;
  for (int i = 1; i < argc; i++) {
    const char* arg = argv[i];
    if (!is_option(arg)) {
      copy_value(out->deal_file, sizeof out->deal_file, arg);
      return;
    }
    char letter = (char)tolower((unsigned char)arg[1]);
    // For a lone "-" rest stays on the terminating zero instead of stepping past it.
    const char* rest = arg[1] ? arg + 2 : arg + 1;
    char sub = (char)tolower((unsigned char)rest[0]);
    // a, c, h and r take their value from the next argument when it is not attached.
    const char* value = rest;
    // "-c 7" and "-c7" both give 7. The test of letter is needed because strchr also finds the
    // terminating zero. The next argument is consumed whatever it looks like, so "-h -q" makes
    // "-q" the endpoint.
    if (strchr("achr", letter) && letter && !*rest) value = i + 1 < argc ? argv[++i] : "";
    switch (letter) {
      case 'a': copy_value(out->own_address, sizeof out->own_address, value); break;
      case 'c':
        out->closed_room = true;
        out->log_number = atoi(value);
        break;
      case 'h': copy_value(out->endpoint, sizeof out->endpoint, value); break;
      case 'f':
        // Four characters guarantee that rest[1] holds a letter: in "-fsp" sub is 's' and second
        // is 'p', which gives scoring 2.
        if (strlen(arg) >= 4) {
          char second = (char)tolower((unsigned char)rest[1]);
          if (sub == 's' && (second == 'p' || second == 'm')) out->file_scoring = 2;
          if (sub == 'c') out->file_comparison = parse_comparison_letter(rest[1]);
        }
        break;
      case 'i': out->first_run = true; break;
      // Call-text flags by bit number: l/lb bit 1, lp bit 4, s/sb bit 2, sp bit 8.
      case 'l':
        // The flags add up over several options: "-l -sp" gives 2 + 256 = 258.
        if (!sub || sub == 'b') out->call_text_flags |= 1 << 1;
        if (sub == 'p') out->call_text_flags |= 1 << 4;
        break;
      // Accepted without effect; in the default branch it would be taken for the deal file.
      case 'n': break;
      case 'q': out->quiet = true; break;
      case 'r': copy_value(out->rule_file, sizeof out->rule_file, value); break;
      case 's':
        if (!sub || sub == 'b') out->call_text_flags |= 1 << 2;
        if (sub == 'p') out->call_text_flags |= 1 << 8;
        break;
      default:
        // An unknown option ends the options and names the deal file.
        copy_value(out->deal_file, sizeof out->deal_file, arg);
        return;
    }
  }
}

void set_command_line(const CommandLine& line) { command_line = line; }
const CommandLine& get_command_line() { return command_line; }
const char* get_main_instance_endpoint() { return command_line.endpoint; }
int get_first_run_state() { return first_run_state; }
void set_first_run_state(int state) { first_run_state = state; }
int get_call_text_flags() { return command_line.call_text_flags; }
const char* get_start_up_error() { return start_up_error; }
const char* get_program_path() { return program_path; }

void connect_game_services() {
  set_settings_lines_source({write_settings_lines, ask_for_all_settings_lines});
  set_dealfile_bids_source(get_dealfile_bids);
}

void settle_program_language() {
  settle_language();
  load_default_bidding_systems(false);
}

int start_up(int argc, const char* const* argv) {
  connect_game_services();
  start_up_error[0] = 0;
  copy_value(program_path, sizeof program_path, argc > 0 ? argv[0] : "");
  open_error_log(nullptr);
  CommandLine line;
  parse_command_line(argc, argv, &line);
  set_command_line(line);
  // Refers to the stored record, not to the local line, so it shows what get_command_line returns.
  const CommandLine& cl = command_line;
  if (cl.own_address[0]) set_own_ip_address(cl.own_address);
  if (cl.closed_room) {
    set_closed_room_mode();
    set_log_number(cl.log_number);
  }
  if (cl.first_run) first_run_state = 3;
  if (cl.quiet) set_game_logging(false);
  set_engine_quiet_start(cl.quiet);
  if (cl.rule_file[0]) set_rule_file_name(cl.rule_file);

  // The game log is not open yet, so this failure is only kept in start_up_error, while an engine
  // failure is logged as well.
  if (!load_config_files(true)) {
    char path[PATH_MAX_LEN], full[PATH_MAX_LEN];
    make_init_config_path(path);
    snprintf(start_up_error, sizeof start_up_error, "The base configuration %s is missing.",
             resolve_path(full, path));
    return 1;
  }
  open_game_log(nullptr);
  log_platform();
  log_message(LOG_DEBUG, "--> start_up\n");
  reset_deal_filter();
  if (!start_bidding_engine()) {
    snprintf(start_up_error, sizeof start_up_error, "The bidding engine could not be started: %s",
             get_bidding_engine_error());
    log_message(LOG_SYSERR, "%s\n", start_up_error);
    return 1;
  }
  init_card_state();
  // Seat 2 gets type 0 in a normal start and the other seats type 2; in the closed room all four
  // get type 2.
  for (int seat = 0; seat < 4; seat++)
    set_player_type(seat, seat == 2 && !cl.closed_room ? 0 : 2, 'I');
  set_dealer_seat(0);
  set_vulnerability(0);
  // Runs after the table defaults above, so a table value it sets replaces them.
  load_config_files(false);
  // Comes last so that the scoring and comparison of option f are applied after the configuration.
  // Without a deal file they stay in the record unused here.
  if (cl.deal_file[0]) {
    set_deal_bdl(cl.deal_file, 0, 1);
    set_comparison(cl.file_comparison, 'C');
    set_scoring_kind(cl.file_scoring, 'C');
  }
  return 0;
}

int shut_down() {
  // Only the first call finds 0 and goes on; later calls return at once.
  if (shut_down_calls++ > 0) return 0;
  log_pool_statistics();
  // The engine stops while both logs are still open, so the logs must be closed after it.
  stop_bidding_engine();
  close_game_log();
  close_error_log();
  return 0;
}

// Clears only this module's variables. The scoring and comparison options become 0 here, not the 1
// that parse_command_line starts from.
void reset_startup_state() {
  memset(&command_line, 0, sizeof command_line);
  program_path[0] = 0;
  first_run_state = 0;
  shut_down_calls = 0;
  start_up_error[0] = 0;
}
