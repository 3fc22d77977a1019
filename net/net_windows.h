// The network windows: opening, finding and closing the local-server,
// connect and chat windows and the network wait box, so that the menu, the
// game controller and the program's close logic reach them; the host
// history of an address box.
#pragma once
#include "net/net_services.h"
#include "winkit/command_ids.h"

namespace owl {
class TWindow;
class TComboBox;
}  // namespace owl

// The window parent of every network window (the main window).
void set_net_windows_parent(owl::TWindow* parent);
owl::TWindow* get_net_windows_parent();

void open_server_window(owl::TWindow* parent);
void open_connect_window(owl::TWindow* parent);
void open_chat_window(owl::TWindow* parent);
// True when closed or nothing was open; without force the window may refuse.
bool close_server_window(bool force);
bool close_connect_window(bool force);
void close_chat_window();
bool is_server_window_open();
bool is_connect_window_open();
bool is_chat_window_open();
// Set while these functions close a window (it then asks nothing).
bool is_closing_net_windows();

void update_server_seat_row(int seat);
// A received chat line (seat 255: no seat); opens the chat window.
void show_chat_line(int seat, const char* text);

// The wait box (shown only with the preference of verbose network
// messages; else the wait cursor).
void open_net_wait_for_call(owl::TWindow* parent, int seat);
void open_net_wait_for_card(owl::TWindow* parent, int seat);
void open_net_wait_for_deal(owl::TWindow* parent);
bool is_net_wait_box_open();

// Moves the text (lower case) to the top of the combo's list, once.
void combo_history_add(owl::TComboBox* combo, const char* text);

// The minimising and restoring of the main play window's frame.
struct NetShellHooks {
  void (*minimize_game_child)();
  void (*restore_game_child)();
};
extern NetShellHooks net_shell_hooks;

// The windows themselves (none when closed).
class TChatWindow;
class TServerCfg;
class TConnectCfg;
class TNetWaitDlg;
TChatWindow* get_chat_window();
TServerCfg* get_server_window();
TConnectCfg* get_connect_window();
TNetWaitDlg* get_net_wait_box();
bool is_net_wait_cursor_on();
// The chat window's destructor forgets it here.
void note_chat_window_gone(TChatWindow* window);
