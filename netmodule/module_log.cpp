/*
 * Formats log lines with a level prefix and hands them to three outputs, each filtered by its own
 * bit mask. Trace and status calls go through log_formatted, error codes through report_error and
 * its text table; both paths end in log_route, which drops a line for an output that has no sink
 * or no open file. Masks, sinks and the file handle are shared by the whole module, and setting a
 * nonzero file mask opens the log file on demand.
 */
#include "netmodule/module_log.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct ErrorEntry {
  int code;
  const char* text;
};

const ErrorEntry error_table[] = {
    {0, "ok"},
    {1, "TAPI not installed"},
    {2, "no modem device installed"},
    {3, "cannot open line"},
    {4, "cannot dial number"},
    {5, "cannot open data stream"},
    {6, "cannot create comm socket"},
    {7, "requested TCP/IP port not available"},
    {8, "client recv buffer overflow"},
    {9, "server recv buffer overflow"},
    {10, "cannot post to main thread"},
    {11, "DDE invalid message format"},
    {12, "DDE cannot initialize service"},
    {13, "DDE name service failed"},
    {14, "DDE cannot connect to main program"},
    {15, "DDE cannot create data handle"},
    {16, "DDE client transaction failed"},
    {17, "MODEM Write thread not responding, terminating..."},
    {18, "MODEM Read thread not responding, terminating ..."},
    {19, "MODEM write data failed"},
    {20, "MODEM write data failed (GetOverlappedResult)"},
    {21, "MODEM line answer error"},
    {22, "MODEM TAPI initialization error"},
    {23, "MODEM TAPI shutdown failed"},
    {24, "MODEM no modem device installed"},
    {25, "MODEM cannot open the line"},
    {26, "MODEM cannot close the line"},
    {27, "MODEM make call failed"},
    {28, "MODEM abort call failed"},
    {29, "winsock.dll not installed"},
};

const size_t LINE_SIZE = 1024;

// Levels are bits, so a mask is their sum: the main sink starts with status lines alone (2), the
// window with status and error (6), the file with none.
int main_mask = LOG_LEVEL_STATUS;
int window_mask = LOG_LEVEL_STATUS | LOG_LEVEL_ERROR;
int file_mask = 0;
LogSink main_sink = nullptr;
LogSink window_sink = nullptr;
FILE* log_file = nullptr;
std::string file_name;

// The prefix must be shorter than the buffer. The message is written over the prefix's terminator
// and cut so that the whole line stays within 1023 characters.
void log_formatted(int level, const char* prefix, const char* format, va_list args) {
  char line[LINE_SIZE];
  size_t n = strlen(prefix);
  memcpy(line, prefix, n + 1);
  vsnprintf(line + n, sizeof line - n, format, args);
  log_route(level, line);
}

// Cuts the level prefix: "LOG: ready" goes out as " ready", with its leading blank; a line without
// a colon goes out whole.
void send_to_main(const char* line) {
  const char* colon = strchr(line, ':');
  const char* text = colon ? colon + 1 : line;
  // A line written while sending (a failure to reach the bridge program)
  // must not be sent again.
  int saved = main_mask;
  main_mask = 0;
  main_sink(text);
  main_mask = saved;
}

}  // namespace

void log_trace(const char* format, ...) {
  va_list args;
  va_start(args, format);
  log_formatted(LOG_LEVEL_TRACE, "TRACE: ", format, args);
  va_end(args);
}

void log_status(const char* format, ...) {
  va_list args;
  va_start(args, format);
  log_formatted(LOG_LEVEL_STATUS, "LOG: ", format, args);
  va_end(args);
}

const char* error_text(int code) {
  for (const ErrorEntry& e : error_table)
    if (e.code == code) return e.text;
  return "unknown error message";
}

int report_error(int code) {
  char line[LINE_SIZE];
  snprintf(line, sizeof line, "ERROR: %s", error_text(code));
  log_route(LOG_LEVEL_ERROR, line);
  return code;
}

void log_route(int level, const char* text) {
  if ((main_mask & level) && main_sink) send_to_main(text);
  if ((window_mask & level) && window_sink) window_sink(text);
  if ((file_mask & level) && log_file) {
    fprintf(log_file, "%s\n", text);
    // Flushed per line, so a logged line has left the program's buffer even if the process ends
    // abruptly.
    fflush(log_file);
  }
}

void set_main_log_sink(LogSink sink) { main_sink = sink; }
void set_window_log_sink(LogSink sink) { window_sink = sink; }

void set_file_log_mask(int mask) {
  file_mask = mask;
  if (mask && !log_file) open_log_file();
}

int get_file_log_mask() { return file_mask; }

void toggle_file_log_level(int level) {
  // Each level switches on the levels above it (trace: all three).
  int with_higher = level == LOG_LEVEL_TRACE    ? 7
                    : level == LOG_LEVEL_STATUS ? 6
                                                : LOG_LEVEL_ERROR;
  // Switching off clears the one bit and leaves the others: toggling status turns mask 7 into 5,
  // while from 0 it gives 6.
  set_file_log_mask(file_mask & level ? file_mask & ~level : file_mask | with_higher);
}

int open_log_file() {
  if (log_file) return 0;
  const char* dir = getenv("ZTLOGDIR");
  if (!dir || !*dir) dir = ".";
  char name[4096];
  // With log-000 and log-001 present the loop stops at 2. Number 64 is taken without a look at the
  // disk, so an existing log-064 is overwritten by mode "w".
  for (int number = 0; number <= 64; number++) {
    snprintf(name, sizeof name, "%s/log-%3.3d.%s", dir, number, "znp");
    if (number == 64 || access(name, F_OK) != 0) break;
  }
  log_file = fopen(name, "w");
  if (!log_file) return -1;
  file_name = name;
  return 0;
}

void close_log_file() {
  if (log_file) fclose(log_file);
  log_file = nullptr;
}

bool is_log_file_open() { return log_file != nullptr; }
const char* log_file_name() { return file_name.c_str(); }
