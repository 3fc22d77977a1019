// The Monitor: the on-screen log. Every log line of a channel with the
// Screen flag is appended to one bounded text that a kind-6 text window shows.
#pragma once

const int MONITOR_BUFFER_SIZE = 256000;
const int MONITOR_DROP = 64000;

// text null: empties the log of an open Monitor. show: bring the window up to date.
void add_monitor_text(const char* text, bool show);
// Installs add_monitor_text as the log's Screen sink.
void install_monitor_log_sink();
const char* get_monitor_text();
int get_monitor_length();
// Appends to a log buffer of MONITOR_BUFFER_SIZE with the trimming rules.
void append_bounded_log(char* buffer, int* length, const char* text);
// Closes the Monitor and empties the log (tests).
void reset_monitor();
