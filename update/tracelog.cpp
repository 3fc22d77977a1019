/*
 * Keeps one log file behind one lock; each function takes the lock first, so a line is written
 * whole even when several threads trace at once.
 */
#include "update/tracelog.h"

#include <sys/stat.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace {
FILE* logFile = nullptr;
std::mutex log_lock;
}  // namespace

bool OpenLogFile(const char* root) {
  std::lock_guard<std::mutex> hold(log_lock);
  std::string folder = std::string(root) + "/temp";
  mkdir(folder.c_str(), 0755);
  // An open log is closed before the second open, so a repeated call leaks no handle.
  if (logFile) fclose(logFile);
  logFile = fopen((folder + "/update.log").c_str(), "w");
  return logFile != nullptr;
}

void CloseLogFile() {
  std::lock_guard<std::mutex> hold(log_lock);
  if (logFile) fclose(logFile);
  logFile = nullptr;
}

void trace(const char* operation, const char* format, ...) {
  std::lock_guard<std::mutex> hold(log_lock);
  if (!logFile) return;
  fprintf(logFile, "=[%s] ", operation);
  va_list args;
  va_start(args, format);
  vfprintf(logFile, format, args);
  va_end(args);
  fputc('\n', logFile);
  // Flushed per line, so what was traced before a crash is already in the file.
  fflush(logFile);
}

void trace_text(const char* text) {
  std::lock_guard<std::mutex> hold(log_lock);
  if (!logFile) return;
  fprintf(logFile, " > %s\n", text);
  fflush(logFile);
}
