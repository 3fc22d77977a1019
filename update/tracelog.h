// The updater's trace log: "temp/update.log" below the installation root,
// emptied at every start. Lines are "=[operation] text"; HTTP texts sent and
// received follow " > ". Safe to call from every thread; without an open log
// the lines are dropped.
#pragma once

// Creates the folder "temp" when missing and opens the log (AllocTracingConsole).
bool OpenLogFile(const char* root);
void CloseLogFile();
void trace(const char* operation, const char* format, ...) __attribute__((format(printf, 2, 3)));
// A text written as it stands (HTTP answers).
void trace_text(const char* text);
