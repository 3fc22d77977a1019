#include "app/monitor_window.h"
#include <cstring>
#include "core/log.h"
#include "core/pools.h"

namespace {

char* monitor_buffer = nullptr;
int monitor_length = 0;
bool in_monitor = false;  // a log line written while adding one must not re-enter

}  // namespace

void append_bounded_log(char* buffer, int* length, const char* text) {
  int n = (int)strnlen(text, MONITOR_BUFFER_SIZE - 1);
  if (*length + n >= MONITOR_BUFFER_SIZE) {
    if (*length >= MONITOR_DROP && n <= MONITOR_DROP) {
      memmove(buffer, buffer + MONITOR_DROP, *length - MONITOR_DROP);
      *length -= MONITOR_DROP;
    } else {
      *length = 0;
    }
  }
  memcpy(buffer + *length, text, n);
  *length += n;
  buffer[*length] = 0;
}

void add_monitor_text(const char* text, bool show) {
  if (in_monitor) return;
  in_monitor = true;
  if (text) {
    if (!monitor_buffer) {
      monitor_buffer = (char*)mem_alloc(MONITOR_BUFFER_SIZE, "Monitor");
      monitor_buffer[0] = 0;
      monitor_length = 0;
    }
    append_bounded_log(monitor_buffer, &monitor_length, text);
  } else if (monitor_buffer) {
    monitor_length = 0;
    monitor_buffer[0] = 0;
  }
  (void)show;
  in_monitor = false;
}

void install_monitor_log_sink() { set_log_monitor_sink(add_monitor_text); }
const char* get_monitor_text() { return monitor_buffer ? monitor_buffer : ""; }
int get_monitor_length() { return monitor_length; }

void reset_monitor() {
  monitor_length = 0;
  if (monitor_buffer) monitor_buffer[0] = 0;
  in_monitor = false;
}
