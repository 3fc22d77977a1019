/*
 * Collects log lines in one buffer and copies the whole text into a window when asked to show it.
 * The first line creates both. Making or painting the window can itself log lines, so in_monitor
 * marks that time and nested calls only append.
 */
#include "app/monitor_window.h"
#include <cstring>
#include <string>
#include "core/log.h"
#include "core/pools.h"
#include "winkit/text_window.h"

namespace {

char* monitor_buffer = nullptr;
int monitor_length = 0;
bool in_monitor = false;  // set while the window is made or updated: its own log lines only append

void make_buffer() {
  if (monitor_buffer) return;
  monitor_buffer = (char*)mem_alloc(MONITOR_BUFFER_SIZE, "Monitor");
  monitor_buffer[0] = 0;
  monitor_length = 0;
}

}  // namespace

void append_bounded_log(char* buffer, int* length, const char* text) {
  int n = (int)strnlen(text, MONITOR_BUFFER_SIZE - 1);
  if (*length + n >= MONITOR_BUFFER_SIZE) {
    // At length 255990 a text of 20 would not fit: the oldest 64000 characters go, 191990 remain
    // and the new length is 192010. If the log is shorter than the part to drop, or the text
    // longer than it, the log starts again empty. Either way there is room for the closing null.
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
  if (in_monitor) {  // a line logged by the Monitor's own window
    if (text && monitor_buffer) append_bounded_log(monitor_buffer, &monitor_length, text);
    return;
  }
  in_monitor = true;
  if (text) {
    // The text may live in the log's shared buffer, which the window's own
    // log lines below would overwrite.
    std::string line(text, strnlen(text, MONITOR_BUFFER_SIZE - 1));
    make_buffer();
    TMultiTextWindow* shown = get_monitor_window();
    if (shown && !shown->IsWindow()) {  // closed by the user
      set_monitor_window(nullptr);
      delete_text_window(shown);
    }
    if (!get_monitor_window()) {
      monitor_length = 0;
      monitor_buffer[0] = 0;
      set_monitor_window(create_text_window(TW_MONITOR, true, "Monitor", nullptr));
      // Emptied again because lines logged while the window was made have been appended meanwhile.
      monitor_length = 0;
      monitor_buffer[0] = 0;
    }
    append_bounded_log(monitor_buffer, &monitor_length, line.c_str());
  } else if (get_monitor_window() && monitor_buffer) {
    monitor_length = 0;
    monitor_buffer[0] = 0;
  }
  TMultiTextWindow* window = get_monitor_window();
  if (show && monitor_buffer && window) {
    window->SetText(monitor_buffer, true);
    window->PaintNow();
  }
  in_monitor = false;
}

void install_monitor_log_sink() { set_log_monitor_sink(add_monitor_text); }
const char* get_monitor_text() { return monitor_buffer ? monitor_buffer : ""; }
int get_monitor_length() { return monitor_length; }

void reset_monitor() {
  TMultiTextWindow* w = get_monitor_window();
  set_monitor_window(nullptr);
  // Lines logged by the closing window are only appended, then cleared below.
  in_monitor = true;
  delete_text_window(w);
  monitor_length = 0;
  if (monitor_buffer) monitor_buffer[0] = 0;
  in_monitor = false;
}
