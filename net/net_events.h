// Network events for the windows: a short list of registered windows that
// each event is offered to in turn until one takes it (answers 1), the list
// box that shows the network module's status lines, and the network error
// log.
#pragma once
#include "platform/winapi.h"

namespace owl {
class TWindow;
class TListBox;
}  // namespace owl

enum : UINT {
  WM_NET_CONNECT_FAILED = WM_USER + 103,
  WM_NET_CONNECTED = WM_USER + 104,
  WM_NET_DISCONNECTED = WM_USER + 105,
  WM_NET_PLAYER_INFO = WM_USER + 110,  // wparam seat (+0x100 not connected, +0x200 connected), lparam text
  WM_NET_SERVER_STOPPED = WM_USER + 111,
  WM_NET_PLAYER_ACCEPTED = WM_USER + 112,
  WM_NET_PLAYER_REFUSED = WM_USER + 113,
  WM_NET_CALL = WM_USER + 114,    // wparam call code, lparam seat (+0x100 alerted)
  WM_NET_CARD = WM_USER + 115,    // wparam card code, lparam seat
  WM_NET_LEADER = WM_USER + 116,  // lparam seat
  WM_NET_NEXT_DEAL = WM_USER + 117,
  WM_NET_NAME_REFUSED = WM_USER + 120,
};

const int NET_WINDOW_SLOTS = 5;

// Into the first empty slot unless it is there already; a sixth window is
// not registered.
void register_net_window(owl::TWindow* window);
void unregister_net_window(owl::TWindow* window);
// Sends the event to the registered windows in slot order until one answers
// 1; an event nobody takes is logged as an error.
void notify_net_windows(UINT msg, WPARAM wp, LPARAM lp);

void set_net_log_list(owl::TListBox* list);
void net_log_list_append(const char* text);
// Appends the text and scrolls the list to its end.
void list_box_append(owl::TListBox* list, const char* text);

// "DDE : <text>" to the error channel and "NET dde_error - ..." to the debug
// channel; the text is formatted into 256 characters.
void net_log_error(const char* format, ...) __attribute__((format(printf, 1, 2)));
