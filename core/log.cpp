/*
 * Formats a message once and sends it to the places that the flag bits of its channel pick: the
 * monitor sink, the deal log sink with the start-up log behind it, and the error log. A line for a
 * channel without flags is dropped before it is formatted. While a thread has a hold list set, its
 * lines go into that list and reach the sinks only when write_held_log_lines passes them through
 * log_message again. Switches, filters, sinks and the error log are shared by the whole program;
 * the hold list alone is separate for each thread.
 */
#include "core/log.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "core/fileutil.h"

namespace {

struct ChannelName {
  const char* group;
  const char* item;
};

// Indexed by channel number. An empty group means the last group named above it, so "Prot" belongs
// to "Bid" and "Gener" to "Play"; handle_monitor depends on this order.
const ChannelName kNames[LOG_CHANNELS] = {
    {"Debug", ""}, {"User", ""}, {"Syserr", ""}, {"Bid", "Know"}, {"", "Expl"},
    {"", "Prot"}, {"Play", "Know"}, {"", "Idea"}, {"", "Gener"}, {"", "Check"},
};

struct log_switches {
  unsigned short flags[LOG_CHANNELS];   // LogFlag bits; 0: the channel is off
  short amount[LOG_CHANNELS];
};

constexpr log_switches kDefaults = {
    {0, LOGF_LOG, LOGF_SCREEN | LOGF_WAIT | LOGF_ERROR | LOGF_LOG, 0, 0, 0, 0, 0, 0, 0},
    {1, 1, 1, 1, 2, 2, 1, 1, 2, 2}};

log_switches live = kDefaults;
// These point into live, so a reset must copy the defaults into live in place, as reset_log_state
// does.
unsigned short* const flags = live.flags;
short* const amount = live.amount;

int monitor_seat = 255;
int monitor_deal = -1;
FILE* error_log = nullptr;
char error_log_path[PATH_MAX_LEN];
int error_log_requests = 0;
int startup_lines = 0;
bool game_logging = true;
LogMonitorSink monitor_sink = nullptr;
LogDealLogSink deal_line_sink = nullptr;
ExitProgramHook exit_hook = nullptr;

const char kStartupLog[] = "/TEMP/log-bridge-start.txt";

bool valid(int channel) { return channel >= 0 && channel < LOG_CHANNELS; }

void write_startup_log(const char* text) {
  // The first line after the start or a reset removes the old file; later lines are appended.
  if (startup_lines == 0) {
    delete_file(kStartupLog);
    make_dirs("/TEMP");
  }
  startup_lines++;
  FILE* f = nullptr;
  if (!open_file(&f, kStartupLog, "a", false)) return;
  fputs(text, f);
  fclose(f);
}

}  // namespace

namespace {
thread_local std::vector<held_log_line>* t_held = nullptr;
}

void hold_log_lines(std::vector<held_log_line>* into) { t_held = into; }

void write_held_log_lines(const std::vector<held_log_line>& lines) {
  // The text goes through "%s" because it is already formatted and may itself contain percent
  // signs.
  for (const held_log_line& l : lines) log_message(l.channel, "%s", l.text.c_str());
}

void log_message(int channel, const char* format, ...) {
  if (!valid(channel)) return;
  unsigned on = flags[channel];
  if (on == 0) return;
  char buffer[4096];
  va_list args;
  va_start(args, format);
  vsnprintf(buffer, sizeof buffer, format, args);  // longer lines are cut
  va_end(args);
  // The channel is kept with the text because the sinks are chosen only when the line is written
  // later.
  if (t_held) {
    t_held->push_back({channel, buffer});
    return;
  }
  if ((on & LOGF_SCREEN) && monitor_sink) monitor_sink(buffer, channel == LOG_SYSERR);
  if (on & LOGF_LOG) {
    // The start-up log gets the line only when no deal log took it and game logging is on.
    bool taken = deal_line_sink && deal_line_sink(buffer);
    if (!taken && game_logging) write_startup_log(buffer);
  }
  if ((on & LOGF_ERROR) && error_log) fputs(buffer, error_log);
}

int get_log_amount_for_seat(int channel, int seat) {
  if (!is_log_channel_on(channel)) return 0;
  // Seat 255 means no filter; otherwise other seats get amount 0.
  if (monitor_seat != 255 && monitor_seat != seat) return 0;
  return amount[channel];
}

void get_log_channel_flags(int channel, int* amount_out, bool* screen, bool* log, bool* error) {
  if (!valid(channel)) return;
  if (amount_out) *amount_out = amount[channel];
  if (screen) *screen = flags[channel] & LOGF_SCREEN;
  if (log) *log = flags[channel] & LOGF_LOG;
  if (error) *error = flags[channel] & LOGF_ERROR;
}

void set_log_channel_flags(int channel, int new_amount, bool screen, bool log, bool error) {
  if (!valid(channel)) return;
  // The wait bit has no parameter here, so its old value is carried over.
  flags[channel] = (unsigned short)((flags[channel] & LOGF_WAIT) | (screen ? LOGF_SCREEN : 0) |
                                    (log ? LOGF_LOG : 0) | (error ? LOGF_ERROR : 0));
  amount[channel] = (short)new_amount;
}

unsigned get_log_channel_raw_flags(int channel) { return valid(channel) ? flags[channel] : 0; }

bool handle_monitor(const char* group, const char* item, const char* keyword, const char* value) {
  if (!group || !item) return false;
  const char* current_group = "";
  const ChannelName* c = kNames;
  for (int i = 0; i < LOG_CHANNELS; i++) {
    // The group is remembered before the item test, so that following channels with an empty group
    // inherit it.
    if (c[i].group[0]) current_group = c[i].group;
    const char* key;
    if (c[i].item[0]) {
      if (strcmp(current_group, group) != 0 || strcmp(c[i].item, item) != 0) continue;
      key = keyword;
    } else {
      if (strcmp(current_group, group) != 0) continue;
      key = item;  // a channel without an item: the second word is the keyword
    }
    if (!key || !value) return false;
    static const struct { const char* word; unsigned flag; } kFlags[] = {
        {"Screen", LOGF_SCREEN}, {"Wait", LOGF_WAIT}, {"Error", LOGF_ERROR}, {"Log", LOGF_LOG}};
    for (const auto& f : kFlags) {
      if (strcmp(key, f.word) == 0) {
        // Only the exact text "0" clears the flag; other values set it.
        if (strcmp(value, "0") == 0)
          flags[i] = (unsigned short)(flags[i] & ~f.flag);
        else
          flags[i] = (unsigned short)(flags[i] | f.flag);
        return true;
      }
    }
    if (strcmp(key, "Amount") == 0) {
      amount[i] = (short)atoi(value);
      return true;
    }
    return false;
  }
  return false;
}

int get_monitor_seat() { return monitor_seat; }
void set_monitor_seat(int seat) { monitor_seat = seat; }
int get_monitor_deal() { return monitor_deal; }
void set_monitor_deal(int deal) { monitor_deal = deal; }

void open_error_log(const char* path) {
  error_log_requests++;
  if (!path) return;
  // The old log is closed before the new path is tried, so a failed open leaves no error log at
  // all.
  if (error_log) close_error_log();
  FILE* f = nullptr;
  if (!open_file(&f, path, "w", true)) return;
  // Without buffering, a line is handed to the system at once and is not lost if the process ends
  // abruptly.
  setvbuf(f, nullptr, _IONBF, 0);
  error_log = f;
  snprintf(error_log_path, sizeof error_log_path, "%s", path);
}

void close_error_log() {
  if (!error_log) return;
  // The size must be read while the file is open; a log that stayed empty is deleted.
  long size = get_open_file_size(error_log);
  fclose(error_log);
  error_log = nullptr;
  if (size == 0) delete_file(error_log_path);
  error_log_path[0] = 0;
}

void set_game_logging(bool on) { game_logging = on; }
bool is_game_logging() { return game_logging; }
void set_log_monitor_sink(LogMonitorSink sink) { monitor_sink = sink; }
void set_log_deal_log_sink(LogDealLogSink sink) { deal_line_sink = sink; }

void exit_program(int code) {
  if (exit_hook) exit_hook(code);
  fflush(nullptr);
  exit(code);
}

void set_exit_program_hook(ExitProgramHook hook) { exit_hook = hook; }

bool is_log_channel_on(int channel) { return channel >= 0 && channel < LOG_CHANNELS && flags[channel] != 0; }
int get_log_amount(int channel) { return is_log_channel_on(channel) ? amount[channel] : 0; }

void reset_log_state() {
  if (error_log) close_error_log();
  live = kDefaults;
  monitor_seat = 255;
  monitor_deal = -1;
  error_log_requests = 0;
  startup_lines = 0;
  game_logging = true;
  monitor_sink = nullptr;
  deal_line_sink = nullptr;
}
