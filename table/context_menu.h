// Context menus: a popup menu built from a table of items on first use.
#pragma once
#include "platform/frame.h"

struct context_menu_item {
  int command;  // WM_COMMAND id; CM_MENU_NOTHING: the caller handles the item itself
  int text;     // text number; 0: three question marks
  int extra;    // handed on with command 1211; -1 none
};
const int CM_MENU_NOTHING = -10;

struct context_menu_record {
  owl::TMenu* menu = nullptr;
  const context_menu_item* items = nullptr;
  int count = 0;
  bool inserted = false;
};

void init_context_menu(context_menu_record* r, const context_menu_item* items, int count);
void set_context_menu_items(context_menu_record* r, const context_menu_item* items, int count);
void free_context_menu(context_menu_record* r);
// Runs the menu at the window's client point (x, y). Answers the chosen
// command (posted to the main window unless it is CM_MENU_NOTHING), or 0.
int track_context_menu(context_menu_record* r, owl::TWindow* window, int x, int y);
