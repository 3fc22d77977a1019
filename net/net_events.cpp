/*
 * Offers network events to a fixed table of registered windows and writes network messages to a
 * list box and the log. Registration and notification share the slot table, so the lowest slot is
 * asked first. A slot freed by unregistering goes to the next window registered, which can then
 * come ahead of older ones.
 */
#include "net/net_events.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/log.h"
#include "platform/controls.h"

namespace {
owl::TWindow* net_windows[NET_WINDOW_SLOTS] = {};
owl::TListBox* net_log_list = nullptr;
}  // namespace

void register_net_window(owl::TWindow* window) {
  if (!window) return;
  for (owl::TWindow* w : net_windows)
    if (w == window) return;
  for (owl::TWindow*& w : net_windows)
    if (!w) {
      w = window;
      return;
    }
}

void unregister_net_window(owl::TWindow* window) {
  for (owl::TWindow*& w : net_windows)
    if (w == window) w = nullptr;
}

void notify_net_windows(UINT msg, WPARAM wp, LPARAM lp) {
  // Slots are read one at a time, so a window that an earlier handler unregisters is skipped.
  for (owl::TWindow* w : net_windows)
    if (w && w->SendMessage(msg, wp, lp) == 1) return;
  net_log_error("message %u (%ld) not processed", msg, (long)lp);
}

void set_net_log_list(owl::TListBox* list) { net_log_list = list; }

void net_log_list_append(const char* text) {
  if (net_log_list) list_box_append(net_log_list, text);
}

void list_box_append(owl::TListBox* list, const char* text) {
  int index = list->AddString(text ? text : "");
  list->EnsureVisible(index);
}

void net_log_error(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::string line = std::string("DDE : ") + text + "\n";
  log_message(LOG_SYSERR, "%s", line.c_str());
  log_message(LOG_DEBUG, "NET dde_error - %s\n", line.c_str());
}
