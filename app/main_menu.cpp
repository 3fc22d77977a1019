#include "app/main_menu.h"

#include <string>

#include "app/document_table.h"
#include "core/fileutil.h"
#include "core/texts.h"
#include "files/config_record.h"
#include "platform/frame.h"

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

const MenuRow kSettings[] = {{0, 0, false},    {1219, 14, true},  {1217, 108, true}, {1213, 110, true},
                             {0, 0, false},    {1215, 111, true}, {1211, 182, true}, {1207, 207, true},
                             {0, 0, false},    {1205, 209, true}, {1203, 210, true}, {0, 0, false},
                             {1201, 211, false}};
// The match start (1411) follows the matches it can open.
const MenuRow kDeals[] = {{1227, 37, true},  {0, 0, false},     {1435, 449, true}, {1437, 450, true},
                          {1411, 377, true}, {0, 0, false},     {1405, 94, true},  {0, 0, false},
                          {1407, 212, true}, {0, 0, false}};
const MenuRow kDealFiles[] = {{1425, 215, false}, {1421, 216, true}, {1431, 218, true}, {1433, 219, true}};
const MenuRow kShow[] = {{0, 0, false},      {1513, 203, false}, {1603, 5, false},   {1605, 6, false},
                         {1511, 507, false}, {0, 0, false},      {1509, 508, false}, {1507, 509, true},
                         {0, 0, false}};
const MenuRow kChecks[] = {{1651, 300, true}, {1653, 301, true}, {1657, 302, true}};
const MenuRow kHelp[] = {{2003, 549, false}, {2007, 550, false}, {0, 0, false},     {2025, 551, false},
                         {2005, 548, false}, {0, 0, false},      {2011, 552, false}, {2029, 553, false},
                         {0, 0, false},      {2013, 554, false}, {2015, 555, false}, {2017, 556, false},
                         {0, 0, false},      {2019, 557, false}, {2021, 558, false}, {0, 0, false}};

void add(TMenu* m, int id, const std::string& text) { m->AppendMenu(owl::MF_STRING, id, text.c_str()); }
void add_text(TMenu* m, int id, int text, bool ellipsis) {
  const char* t = get_text_by_id(text);
  add(m, id, ellipsis ? append_ellipsis(t) : t);
}
void separator(TMenu* m) { m->AppendMenu(owl::MF_SEPARATOR); }
template <size_t N>
void add_rows(TMenu* m, const MenuRow (&rows)[N]) {
  for (const MenuRow& r : rows) {
    if (r.id == 0)
      separator(m);
    else
      add_text(m, r.id, r.text, r.ellipsis);
  }
}
void add_popup(TMenu* bar, TMenu* popup, const std::string& caption) {
  bar->AppendMenu(owl::MF_POPUP, reinterpret_cast<uintptr_t>(popup), (caption + " ").c_str());
}

TMenu* file_popup() {
  TMenu* m = new TMenu;
  add_text(m, 1001, 195, true);
  add_text(m, 1002, 515, false);
  if (file_exists((std::string(get_text_by_id(285)) + ".txt").c_str())) add_text(m, 1003, 516, false);
  if (file_exists(UPDATER_PROGRAM)) add_text(m, 1004, 198, false);
  separator(m);
  add_text(m, 1005, 199, true);
  add_text(m, 1006, 200, true);
  separator(m);
  add_text(m, 1023, 202, true);
  separator(m);
  if (file_exists(DEMO_PROGRAM)) {
    add_text(m, 1009, 204, false);
    separator(m);
  }
  add_text(m, 1013, 208, true);
  separator(m);
  add_text(m, 1025, 205, false);
  add(m, 24310, std::string(get_text_by_id(206)) + "\tAlt+F4");
  return m;
}

TMenu* settings_popup() {
  TMenu* m = new TMenu;
  add(m, 1225, std::string("&") + get_fixed_text(30) + "...\tF1");
  add_rows(m, kSettings);
  return m;
}

TMenu* deals_popup() {
  TMenu* m = new TMenu;
  add_rows(m, kDeals);
  add(m, 1301, std::string(get_text_by_id(497)) + "...\tF5");
  add_text(m, 1313, 504, true);
  separator(m);
  add(m, 1401, std::string(get_text_by_id(493)) + "\tF2");
  add(m, 1403, std::string(get_text_by_id(495)) + "\tF3");
  return m;
}

TMenu* show_popup() {
  TMenu* m = new TMenu;
  add(m, 1515, std::string(get_text_by_id(512)) + "\tF11");
  add_rows(m, kShow);
  TMenu* tables = new TMenu;
  add_text(tables, 1505, 296, false);
  add_text(tables, 1501, 298, false);
  m->AppendMenu(owl::MF_POPUP, reinterpret_cast<uintptr_t>(tables), get_text_by_id(295));
  return m;
}

TMenu* network_popup() {
  TMenu* m = new TMenu;
  add_text(m, 2501, 309, true);
  add_text(m, 2503, 310, true);
  add_text(m, 2507, 311, true);
  if (get_screen_tablemanager() > 0) add_text(m, 2509, 312, true);
  separator(m);
  add_text(m, 2521, 314, false);
  return m;
}

TMenu* windows_popup() {
  TMenu* m = new TMenu;
  add_text(m, 24364, 520, false);
  separator(m);
  TMenu* logs = new TMenu;
  add(logs, 1551, std::string(get_text_by_id(521)) + "...\tAlt+F10");
  add_text(logs, 1553, 522, false);
  m->AppendMenu(owl::MF_POPUP, reinterpret_cast<uintptr_t>(logs), get_text_by_id(519));
  separator(m);
  add_text(m, 24365, 523, false);
  return m;
}

TMenu* help_popup() {
  TMenu* m = new TMenu;
  add_rows(m, kHelp);
  for (int n = 1; n <= 9; n++) {
    std::string document, caption;
    if (get_bidhelpitem(n, &document, &caption)) add(m, 2030 + n, caption);
  }
  std::string document, caption;
  if (get_product_info(&document, &caption)) add(m, 2051, caption);
  add_text(m, 2001, 103, false);
  return m;
}

TMenu* simple_popup(const MenuRow* rows, size_t n) {
  TMenu* m = new TMenu;
  for (size_t i = 0; i < n; i++) add_text(m, rows[i].id, rows[i].text, rows[i].ellipsis);
  return m;
}

}  // namespace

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
  const int captions[9] = {0, 193, 197, 214, 192, 308, 299, 518, 36};
  TMenu* bar = new TMenu;
  for (int n = 1; n <= 9; n++) {
    // The popup is filled before its caption is read: the texts share one buffer.
    TMenu* popup = build_main_popup(n);
    add_popup(bar, popup, n == 1 ? std::string("&") + get_fixed_text(132) : std::string(get_text_by_id(captions[n - 1])));
  }
  return bar;
}
