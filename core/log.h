// Logging through ten channels, the monitor filters, the error log and the
// one exit function of the program.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

enum LogChannel {
  LOG_DEBUG = 0, LOG_USER = 1, LOG_SYSERR = 2, LOG_BID_KNOW = 3, LOG_BID_EXPL = 4,
  LOG_BID_PROT = 5, LOG_PLAY_KNOW = 6, LOG_PLAY_IDEA = 7, LOG_PLAY_GENER = 8,
  LOG_PLAY_CHECK = 9, LOG_CHANNELS = 10
};
enum LogFlag { LOGF_SCREEN = 1, LOGF_WAIT = 2, LOGF_ERROR = 4, LOGF_LOG = 8 };

void log_message(int channel, const char* format, ...) __attribute__((format(printf, 2, 3)));
// A worker thread's lines are held, with their channel, while it runs a job
// (the log's sinks belong to the program's thread); the thread that handed
// out the jobs writes them afterwards, job by job. Null: written at once.
struct held_log_line {
  int channel;
  std::string text;
};
void hold_log_lines(std::vector<held_log_line>* into);
void write_held_log_lines(const std::vector<held_log_line>& lines);
// Whether the channel writes anywhere, and its amount (0 when off).
bool is_log_channel_on(int channel);
int get_log_amount(int channel);
int get_log_amount_for_seat(int channel, int seat);
void get_log_channel_flags(int channel, int* amount, bool* screen, bool* log, bool* error);
void set_log_channel_flags(int channel, int amount, bool screen, bool log, bool error);
bool handle_monitor(const char* group, const char* item, const char* keyword, const char* value);
int get_monitor_seat();
void set_monitor_seat(int seat);
int get_monitor_deal();
void set_monitor_deal(int deal);
void open_error_log(const char* path);
void close_error_log();
// Quiet mode (start-up option q): game logging off, so nothing reaches files.
void set_game_logging(bool on);
bool is_game_logging();

// Ends the process with the code; the caller has logged why on channel 2.
[[noreturn]] void exit_program(int code);
// In place of the end (fuzz targets): the hook must not return; it leaves
// by longjmp to go on with the next input.
typedef void (*ExitProgramHook)(int code);
void set_exit_program_hook(ExitProgramHook hook);

// Back to the start state (tests).
void reset_log_state();

// Raw access for the log's own tests and the monitor dialog.
unsigned get_log_channel_raw_flags(int channel);

// Where Screen and Log lines go. The monitor window installs the first
// (text, show); the game log installs the second, which answers whether the
// deal log took the line. Unset: Screen lines are dropped, Log lines go to
// the start-up log.
typedef void (*LogMonitorSink)(const char* text, bool show);
typedef bool (*LogDealLogSink)(const char* text);
void set_log_monitor_sink(LogMonitorSink sink);
void set_log_deal_log_sink(LogDealLogSink sink);
