// The module's log: lines of three levels (trace, status, error) routed to
// three sinks, each with its own mask: the bridge program, the module's
// window and a log file.
#pragma once

enum : int { LOG_LEVEL_TRACE = 1, LOG_LEVEL_STATUS = 2, LOG_LEVEL_ERROR = 4 };

void log_trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
void log_status(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Logs the text of the error code; returns the code.
int report_error(int code);
const char* error_text(int code);
// Sends the text to every sink whose mask has a bit of the level.
void log_route(int level, const char* text);

// The sinks besides the file: the bridge program gets the text after the
// first ':'; the window gets the whole line. Unset sinks drop their lines.
typedef void (*LogSink)(const char* text);
void set_main_log_sink(LogSink sink);
void set_window_log_sink(LogSink sink);

void set_file_log_mask(int mask);
int get_file_log_mask();
// The tray menu's three items toggle their level (status and trace also
// switch the levels above them on).
void toggle_file_log_level(int level);

// "<folder>/log-NNN.znp" with the first free number 0..63 (64 when all are
// taken); the folder is $ZTLOGDIR or ".". 0, or -1 when it cannot be made;
// nothing happens when a file is open.
int open_log_file();
void close_log_file();
bool is_log_file_open();
const char* log_file_name();
