/*
 * Builds the nine popups of the menu bar from constant row tables and from rows added in code.
 * Rows that need a shortcut label, a file check or a configured caption are written out in the
 * popup's builder; the rest come from the tables. build_main_menu fills each popup through
 * build_main_popup and then hangs it on the bar under its caption. Text lookups share one buffer,
 * so a text has to be copied or used before the next lookup. The file checks run once, while the
 * popup is built.
 */
#include "app/main_menu.h"

#include <string>

#include "app/document_table.h"
#include "core/fileutil.h"
#include "core/texts.h"
#include "files/config_record.h"
#include "platform/frame.h"
#include "winkit/command_ids.h"

using owl::TMenu;

const char* const UPDATER_PROGRAM = "z-update";
const char* const DEMO_PROGRAM = "demo";

namespace {

// One row of a popup: a command with its text number (ellipsis appended
// when marked), a separator (id 0) or a row that the builder fills itself.
struct MenuRow {
  int id;
  int text;
  bool ellipsis;
};

// The leading separator divides these rows from the players row, which settings_popup adds first.
const MenuRow kSettings[] = {{0, 0, false}, {CM_BIDDING_SYSTEMS, 14, true}, {CM_LEAD_CONV, 108, true},
                             {CM_SIGNAL_CONV, 110, true}, {0, 0, false}, {CM_STRENGTH, 111, true},
                             {CM_PREFERENCES, 182, true}, {CM_LANGUAGE, 207, true}, {0, 0, false},
                             {CM_SAVE_CONFIG, 209, true}, {CM_LOAD_CONFIG, 210, true}, {0, 0, false},
                             {CM_CHECK_WINDOW, 211, false}};
// The match start follows the matches it can open.
const MenuRow kDeals[] = {{CM_MATCH_CONTROL, 37, true}, {0, 0, false}, {CM_EXPORTED_MATCHES, 449, true},
                          {CM_IMPORTED_MATCHES, 450, true}, {CM_START_MATCH, 377, true}, {0, 0, false},
                          {CM_REARRANGE, 94, true}, {0, 0, false}, {CM_SET_DEALER, 212, true}, {0, 0, false}};
// No separators here: simple_popup would add a row with id 0 as a command. The row count is passed
// by hand in build_main_popup and must follow a change of this table; the same holds for kChecks.
const MenuRow kDealFiles[] = {{CM_ENTERED_DEAL, 215, false}, {CM_SAVE_DEALS, 216, true},
                              {CM_OWN_DEAL_FILE, 218, true}, {CM_IMPORTED_DEAL_FILE, 219, true}};
const MenuRow kShow[] = {{0, 0, false}, {CM_SCORE_WINDOW, 203, false}, {CM_EDIT_REMARKS, 5, false},
                         {CM_SHOW_REMARKS, 6, false}, {CM_RECORD_WINDOW, 507, false}, {0, 0, false},
                         {CM_OPEN_DEAL_LOG, 508, false}, {CM_OLD_LOGS, 509, true}, {0, 0, false}};
const MenuRow kChecks[] = {{CM_CHECK_OPTIONS, 300, true}, {CM_GAME_MODE, 301, true},
                           {CM_ENTER_RESULT, 302, true}};
// The closing separator stands before the configured documents, the product information and the
// About row of help_popup.
const MenuRow kHelp[] = {{CM_MANUAL_INSTALL, 549, false}, {CM_MANUAL_OPERATION, 550, false}, {0, 0, false},
                         {CM_MANUAL_FUNCTIONS, 551, false}, {CM_MANUAL_MENU, 548, false}, {0, 0, false},
                         {CM_MANUAL_OWN_DEALS, 552, false}, {CM_MANUAL_EXCHANGE, 553, false}, {0, 0, false},
                         {CM_MANUAL_SYSTEMS_USE, 554, false}, {CM_MANUAL_SYSTEMS_SHIPPED, 555, false},
                         {CM_MANUAL_BID_INFO, 556, false}, {0, 0, false},
                         {CM_MANUAL_TWO_PLAYERS_A, 557, false}, {CM_MANUAL_TWO_PLAYERS_B, 558, false},
                         {0, 0, false}};

void add_command(TMenu* m, int id, const std::string& text) { m->AppendMenu(owl::MF_STRING, id, text.c_str()); }
// The text reaches add_command as a std::string, a copy that no longer depends on the shared
// buffer.
void add_text_row(TMenu* m, int id, int text, bool ellipsis) {
  const char* t = get_text_by_id(text);
  add_command(m, id, ellipsis ? append_ellipsis(t) : t);
}
void separator(TMenu* m) { m->AppendMenu(owl::MF_SEPARATOR); }
// The row count comes from the array type, so a row added to a table needs no second change.
template <size_t N>
void add_rows(TMenu* m, const MenuRow (&rows)[N]) {
  for (const MenuRow& r : rows) {
    if (r.id == 0)
      separator(m);
    else
      add_text_row(m, r.id, r.text, r.ellipsis);
  }
}
void add_popup(TMenu* bar, TMenu* popup, const std::string& caption) {
  bar->AppendMenu(owl::MF_POPUP, reinterpret_cast<uintptr_t>(popup), (caption + " ").c_str());
}

TMenu* file_popup() {
  TMenu* m = new TMenu;
  add_text_row(m, CM_OWN_DATA, 195, true);
  add_text_row(m, CM_MY_NOTES, 515, false);
  // The file name is itself a text of the user's language, so the row appears when the document
  // exists under that name in the current folder.
  if (file_exists((std::string(get_text_by_id(285)) + ".txt").c_str())) add_text_row(m, CM_README, 516, false);
  if (file_exists(UPDATER_PROGRAM)) add_text_row(m, CM_UPDATER, 198, false);
  separator(m);
  add_text_row(m, CM_PRINT, 199, true);
  add_text_row(m, CM_HTML_EXPORT, 200, true);
  separator(m);
  add_text_row(m, CM_RESTORE_SCORE_TABLE, 202, true);
  separator(m);
  // The separator belongs to the optional row; outside this block it would double the one above
  // when the program is absent.
  if (file_exists(DEMO_PROGRAM)) {
    add_text_row(m, CM_DEMO, 204, false);
    separator(m);
  }
  add_text_row(m, CM_FIRST_RUN, 208, true);
  separator(m);
  add_text_row(m, CM_SAVE_AND_QUIT, 205, false);
  // The part after the tab is a label for the key; the menu row does not bind the key itself.
  add_command(m, CM_EXIT, std::string(get_text_by_id(206)) + "\tAlt+F4");
  return m;
}

TMenu* settings_popup() {
  TMenu* m = new TMenu;
  add_command(m, CM_PLAYERS, std::string("&") + get_fixed_text(30) + "...\tF1");
  add_rows(m, kSettings);
  return m;
}

TMenu* deals_popup() {
  TMenu* m = new TMenu;
  add_rows(m, kDeals);
  add_command(m, CM_REPEAT_DEAL, std::string(get_text_by_id(497)) + "...\tF5");
  add_text_row(m, CM_PLAY_SEVERAL, 504, true);
  separator(m);
  add_command(m, CM_NEXT_DEAL, std::string(get_text_by_id(493)) + "\tF2");
  add_command(m, CM_PREV_DEAL, std::string(get_text_by_id(495)) + "\tF3");
  return m;
}

TMenu* show_popup() {
  TMenu* m = new TMenu;
  add_command(m, CM_SHOW_ALL_HANDS, std::string(get_text_by_id(512)) + "\tF11");
  add_rows(m, kShow);
  TMenu* tables = new TMenu;
  add_text_row(tables, CM_IMP_TABLE, 296, false);
  add_text_row(tables, CM_PROBABILITY_TABLE, 298, false);
  // The caption is looked up after the submenu's rows, whose lookups would overwrite it in the
  // shared buffer.
  m->AppendMenu(owl::MF_POPUP, reinterpret_cast<uintptr_t>(tables), get_text_by_id(295));
  return m;
}

TMenu* network_popup() {
  TMenu* m = new TMenu;
  add_text_row(m, CM_NET_SERVER, 309, true);
  add_text_row(m, CM_NET_CONNECT, 310, true);
  add_text_row(m, CM_NET_ONLINE, 311, true);
  if (get_screen_tablemanager() > 0) add_text_row(m, CM_NET_TABLE_MANAGER, 312, true);
  separator(m);
  add_text_row(m, CM_NET_CHAT, 314, false);
  return m;
}

TMenu* windows_popup() {
  TMenu* m = new TMenu;
  add_text_row(m, CM_ARRANGE_ICONS, 520, false);
  separator(m);
  TMenu* logs = new TMenu;
  add_command(logs, CM_MONITOR_CFG, std::string(get_text_by_id(521)) + "...\tAlt+F10");
  add_text_row(logs, CM_INIT_CONFIG_FILE, 522, false);
  m->AppendMenu(owl::MF_POPUP, reinterpret_cast<uintptr_t>(logs), get_text_by_id(519));
  separator(m);
  add_text_row(m, CM_CLOSE_ALL_WINDOWS, 523, false);
  return m;
}

TMenu* help_popup() {
  TMenu* m = new TMenu;
  add_rows(m, kHelp);
  // The command id follows the item number, not the position in the menu: item 3 has
  // CM_HELP_ITEM_FIRST + 2 even when item 2 is not configured.
  for (int n = 1; n <= 9; n++) {
    std::string document, caption;
    if (get_bidhelpitem(n, &document, &caption)) add_command(m, CM_HELP_ITEM_FIRST + n - 1, caption);
  }
  std::string document, caption;
  if (get_product_info(&document, &caption)) add_command(m, CM_PRODUCT_INFO, caption);
  add_text_row(m, CM_ABOUT, 103, false);
  return m;
}

TMenu* simple_popup(const MenuRow* rows, size_t n) {
  TMenu* m = new TMenu;
  for (size_t i = 0; i < n; i++) add_text_row(m, rows[i].id, rows[i].text, rows[i].ellipsis);
  return m;
}

}  // namespace

// Each call makes a new popup, which passes to the caller; a number outside 1 to 9 gives null.
TMenu* build_main_popup(int n) {
  switch (n) {
    case 1: return file_popup();
    case 2: return settings_popup();
    case 3: return deals_popup();
    case 4: return simple_popup(kDealFiles, 4);
    case 5: return show_popup();
    case 6: return network_popup();
    case 7: return simple_popup(kChecks, 3);
    case 8: return windows_popup();
    case 9: return help_popup();
    default: return nullptr;
  }
}

TMenu* build_main_menu() {
  // Entry n - 1 belongs to popup n, so popup 4 takes text 214. The first entry is a placeholder,
  // since popup 1 has a fixed text with its own "&" mark.
  const int captions[9] = {0, 193, 197, 214, 192, 308, 299, 518, 36};
  TMenu* bar = new TMenu;
  for (int n = 1; n <= 9; n++) {
    // The popup is filled before its caption is read: the texts share one buffer.
    TMenu* popup = build_main_popup(n);
    add_popup(bar, popup, n == 1 ? std::string("&") + get_fixed_text(132) : std::string(get_text_by_id(captions[n - 1])));
  }
  return bar;
}
