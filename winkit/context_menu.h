// Context menus: a popup menu built from a table of items on first use, and
// the seat commands of a hand window's menu with their memory of the seat
// views per declarer and player kinds.
#pragma once
#include <cstdint>
#include "platform/frame.h"

struct context_menu_item {
  int command;  // WM_COMMAND id; CM_MENU_NOTHING: the caller handles the item itself
  int text;     // text number; 0: three question marks
  int extra;    // handed on with command 1211; -1 none
};
const int CM_MENU_NOTHING = -10;

// The seat commands: Human face up, Human face down, Computer face up,
// Computer face down.
enum SeatCommand { CM_SEAT_HUMAN_UP = 2101, CM_SEAT_HUMAN_DOWN = 2103, CM_SEAT_COMPUTER_UP = 2105,
                   CM_SEAT_COMPUTER_DOWN = 2107 };

struct context_menu_record {
  owl::TMenu* menu = nullptr;
  const context_menu_item* items = nullptr;
  int count = 0;
  bool inserted = false;
};

// What a context menu asks of the windows above the kit: the page the
// preferences dialog opens with next (an item of command 1211 carries it).
// Filled at start-up; a null entry does nothing.
struct ContextMenuHooks {
  void (*choose_preferences_page)(int page);
};
extern ContextMenuHooks context_menu_hooks;

// The window that takes the game's commands: the main frame's client (the
// game controller's window), else the application's main window; null
// without one.
owl::TWindow* get_command_window();

void init_context_menu(context_menu_record* r, const context_menu_item* items, int count);
void set_context_menu_items(context_menu_record* r, const context_menu_item* items, int count);
void free_context_menu(context_menu_record* r);
// Runs the menu at the window's client point (x, y). Answers the chosen
// command, CM_MENU_NOTHING or 0 (nothing chosen, or an id outside the
// table). A seat command is carried out for the seat here; any other
// command is posted to the main window.
int track_context_menu(context_menu_record* r, owl::TWindow* window, int x, int y, int seat = 255);

// The seat set-up memory: the player kinds and seat views in force for a
// declarer, most recent first by stamp (0: empty entry).
struct seat_setup_entry {
  int16_t declarer;
  int16_t stamp;
  int16_t kinds[4];
  int16_t views[4];
};
const int SEAT_SETUP_ENTRIES = 12;
struct seat_setup_memory {
  seat_setup_entry entries[SEAT_SETUP_ENTRIES];
  int counter;
};
const seat_setup_memory& get_seat_setup_memory();
void reset_seat_setup_memory();
// The entry of the declarer when it holds the seats' current kinds; -1 none.
int find_seat_setup();
// Remembers the current kinds and views for the declarer; answers the entry.
int record_seat_setup();
// A seat command for the seat: player kind and view, with the memory.
void apply_seat_command(int command, int seat);
