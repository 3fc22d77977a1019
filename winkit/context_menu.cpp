/*
 * Shows popup menus built from item tables and carries out or posts the chosen command. A record
 * is set up by init_context_menu, filled by its first track_context_menu call and ended by
 * free_context_menu. Seat commands go straight to apply_seat_command, which for a seat not hidden
 * by its view records the current set-up, changes the player kind and then looks for remembered
 * views. The seat memory is one table for the whole program, with stamps from a counter to tell
 * old entries from new.
 */
#include "winkit/context_menu.h"
#include <cstring>
#include "core/auction.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/texts.h"
#include "core/types.h"
#include "platform/application.h"
#include "winkit/command_ids.h"

ContextMenuHooks context_menu_hooks;

owl::TWindow* get_command_window() {
  owl::TApplication* app = owl::TApplication::Current();
  owl::TWindow* main = app ? app->GetMainWindow() : nullptr;
  auto* frame = dynamic_cast<owl::TFrameWindow*>(main);
  return frame && frame->GetClientWindow() ? frame->GetClientWindow() : main;
}

// The item table is kept by pointer and must outlive the record. The menu belongs to the record,
// so free_context_menu must run before a second init.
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

int track_context_menu(context_menu_record* r, owl::TWindow* window, int x, int y, int seat) {
  owl::TWindow* main = get_command_window();
  if (!main || !main->IsWindow()) {
    log_message(LOG_SYSERR, "Invalid command window handle!");
    return 0;
  }
  if (!r->inserted && r->menu) {
    for (int i = 0; i < r->count; i++) {
      const int t = r->items[i].text;
      // Ids are 100 plus the row, so the third row is 102 and no row has id 0, which stands for
      // nothing chosen.
      r->menu->AppendMenu(owl::MF_STRING, 100 + i, t ? strip_ampersands(get_text_by_id(t)) : "???");
    }
  }
  r->inserted = true;
  if (!r->menu || !window) return 0;
  int id = r->menu->TrackPopup(*window, x, y);
  if (id < 100 || id >= 100 + r->count) return 0;
  const context_menu_item& item = r->items[id - 100];
  switch (item.command) {
    case CM_SEAT_HUMAN_UP:
    case CM_SEAT_HUMAN_DOWN:
    case CM_SEAT_COMPUTER_UP:
    case CM_SEAT_COMPUTER_DOWN:
      apply_seat_command(item.command, seat);
      return item.command;
    case CM_MENU_NOTHING:
      return CM_MENU_NOTHING;
    default:
      break;
  }
  // The page is handed over before the command is posted, because PostMessage only queues the
  // command and the dialog opens later.
  if (item.command == CM_PREFERENCES && item.extra != -1 && context_menu_hooks.choose_preferences_page)
    context_menu_hooks.choose_preferences_page(item.extra);
  main->PostMessage(WM_COMMAND, MAKEWPARAM(item.command, 0), 0);
  return item.command;
}

// --- the seat set-up memory ----------------------------------------------------

namespace {
seat_setup_memory seat_setups;
}  // namespace

const seat_setup_memory& get_seat_setup_memory() { return seat_setups; }
void reset_seat_setup_memory() { memset(&seat_setups, 0, sizeof seat_setups); }

int find_seat_setup() {
  const int d = get_declarer();
  for (int i = 0; i < SEAT_SETUP_ENTRIES; i++) {
    const seat_setup_entry& e = seat_setups.entries[i];
    // The stamp is tested as well because a cleared entry has declarer 0 and would otherwise match
    // a real declarer 0.
    if (e.stamp == 0 || e.declarer != d) continue;
    for (int s = 0; s < 4; s++)
      if (e.kinds[s] != get_player_type(s)) return -1;
    return i;
  }
  return -1;
}

int record_seat_setup() {
  int i = find_seat_setup();
  // Without a match the lowest stamp is reused: an empty entry (0) first, else the oldest.
  if (i < 0) {
    i = 0;
    for (int k = 1; k < SEAT_SETUP_ENTRIES; k++)
      if (seat_setups.entries[k].stamp < seat_setups.entries[i].stamp) i = k;
  }
  // Keeps stamps within int16_t and in order: at 10000 the newest stamp drops to 5000 and the next
  // one given is 5001.
  if (seat_setups.counter >= 10000) {
    for (seat_setup_entry& e : seat_setups.entries) e.stamp = (int16_t)(e.stamp / 2);
    seat_setups.counter = 5000;
  }
  seat_setup_entry& e = seat_setups.entries[i];
  e.stamp = (int16_t)++seat_setups.counter;
  e.declarer = (int16_t)get_declarer();
  for (int s = 0; s < 4; s++) {
    e.kinds[s] = (int16_t)get_player_type(s);
    e.views[s] = (int16_t)get_seat_view(s);
  }
  return i;
}

void apply_seat_command(int command, int seat) {
  if (!valid_seat(seat)) return;
  const bool human = command == CM_SEAT_HUMAN_UP || command == CM_SEAT_HUMAN_DOWN;
  const int kind = human ? KIND_HUMAN : KIND_COMPUTER;
  const int view = command == CM_SEAT_HUMAN_DOWN || command == CM_SEAT_COMPUTER_DOWN ? VIEW_DOWN : VIEW_UP;
  if (get_seat_view(seat) == VIEW_DOWN) {
    // Hidden by its view: shown differently for this deal only.
    set_temp_screen_view(seat, view);
    set_player_type(seat, kind, 'U');
    return;
  }
  // Must come before set_player_type: the views in force belong to the present kinds, and
  // afterwards they would be filed under the new ones.
  record_seat_setup();
  set_player_type(seat, kind, 'U');
  const int i = find_seat_setup();
  if (i >= 0) {
    for (int s = 0; s < 4; s++) set_seat_view(s, seat_setups.entries[i].views[s]);
    return;
  }
  switch (command) {
    case CM_SEAT_HUMAN_UP:
      for (int s = 0; s < 4; s++)
        if (get_player_type(s) == KIND_HUMAN) set_seat_view(s, VIEW_UP);
      break;
    case CM_SEAT_HUMAN_DOWN:
      set_seat_view(seat, VIEW_DOWN);
      break;
    case CM_SEAT_COMPUTER_UP:
      // This seat is now a computer player, so the loop over human seats would miss it.
      set_seat_view(seat, VIEW_UP);
      for (int s = 0; s < 4; s++)
        if (get_player_type(s) == KIND_HUMAN) set_seat_view(s, VIEW_UP);
      break;
    default:
      for (int s = 0; s < 4; s++) set_seat_view(s, VIEW_UNSET);
      break;
  }
}
