/*
 * Builds a popup menu from an item table, runs it and posts the chosen command to the main window.
 * The record owns the menu from init_context_menu to free_context_menu; the item table is only
 * pointed to and must outlive its use. Texts are inserted at the first tracking, so the table has
 * to be set before that.
 */
#include "table/context_menu.h"
#include "core/log.h"
#include "core/texts.h"
#include "platform/application.h"

void init_context_menu(context_menu_record* r, const context_menu_item* items, int count) {
  r->menu = new owl::TMenu;
  r->items = items;
  r->count = count;
  r->inserted = false;
}

void set_context_menu_items(context_menu_record* r, const context_menu_item* items, int count) {
  r->items = items;
  r->count = count;
}

void free_context_menu(context_menu_record* r) {
  delete r->menu;
  r->menu = nullptr;
}

int track_context_menu(context_menu_record* r, owl::TWindow* window, int x, int y) {
  owl::TApplication* app = owl::TApplication::Current();
  owl::TWindow* main = app ? app->GetMainWindow() : nullptr;
  if (!main || !main->IsWindow()) {
    log_message(LOG_SYSERR, "Invalid command window handle!");
    return 0;
  }
  if (!r->inserted && r->menu) {
    for (int i = 0; i < r->count; i++) {
      const int t = r->items[i].text;
      r->menu->AppendMenu(owl::MF_STRING, 100 + i, t ? strip_ampersands(get_text_by_id(t)) : "???");
    }
  }
  r->inserted = true;
  if (!r->menu || !window) return 0;
  int id = r->menu->TrackPopup(*window, x, y);
  // Ids are 100 plus the row, so 102 means items[2]; an id outside the table counts as no choice.
  if (id < 100 || id >= 100 + r->count) return 0;
  const context_menu_item& item = r->items[id - 100];
  if (item.command == CM_MENU_NOTHING) return CM_MENU_NOTHING;
  main->PostMessage(WM_COMMAND, MAKEWPARAM(item.command, 0), 0);
  return item.command;
}
