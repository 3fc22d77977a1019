/*
 * Shows and applies the colour scheme, the display enhancements and the card set. The card set
 * found at setup is remembered, so that Apply reloads the cards only after a real change, whereas
 * the table is redrawn on each Apply.
 */
#include "dialogs/pref_color_page.h"

#include <cstring>

#include "core/preferences.h"
#include "files/config_record.h"
#include "table/play_window.h"
#include "winkit/cards.h"
#include "winkit/colors.h"
#include "winkit/dialog_items.h"

namespace {
// The position is the button's offset from IDC_SCHEME_FIRST: "colord1" at index 3 belongs to
// button 184.
const char* const SCHEME_NAMES[SCHEMES] = {"colorb1", "colorb2", "colorb3", "colord1",
                                           "colord2", "coloru1", "coloru2"};
const PreferenceBit BITS[] = {{191, 0, PF_ENHANCE_COLOR}, {192, 0, PF_ENHANCE_CONTRAST}, {193, 0, PF_ENHANCE_FRAME}};
const int IDC_CARDS_A = 195;
}  // namespace

TPrefColor::TPrefColor(owl::TPropertySheet* sheet) : TPreferencePage(sheet, 55, 187, "p-color") {
  for (int i = 0; i < SCHEMES; i++) {
    wrap_radio_buttons(this, {IDC_SCHEME_FIRST + i});
    MarkChangedOnClick({IDC_SCHEME_FIRST + i});
  }
  wrap_check_boxes(this, {191, 192, 193});
  wrap_radio_buttons(this, {IDC_CARDS_A, IDC_CARDS_B, IDC_CARDS_C});
  MarkChangedOnClick({191, 192, 193, IDC_CARDS_A, IDC_CARDS_B, IDC_CARDS_C});
}

void TPrefColor::SetupWindow() {
  const char* current = get_color_scheme_name();
  // A missing or unknown scheme name falls back to the first button.
  int scheme = 0;
  for (int i = 0; i < SCHEMES; i++)
    if (current && strcmp(current, SCHEME_NAMES[i]) == 0) scheme = i;
  CardSet = get_cards_pref();
  TPreferencePage::SetupWindow();
  set_checked(this, IDC_SCHEME_FIRST + scheme, true);
  ShowBits(BITS, 3);
  // Any letter other than 'B' or 'C' shows as the first set.
  set_checked(this, IDC_CARDS_A, CardSet != 'B' && CardSet != 'C');
  set_checked(this, IDC_CARDS_B, CardSet == 'B');
  set_checked(this, IDC_CARDS_C, CardSet == 'C');
}

bool TPrefColor::Apply() {
  for (int i = SCHEMES - 1; i >= 0; i--)
    if (is_checked(this, IDC_SCHEME_FIRST + i)) {
      set_color_scheme(SCHEME_NAMES[i]);
      break;
    }
  ApplyBits(BITS, 3);
  char set = is_checked(this, IDC_CARDS_C) ? 'C' : is_checked(this, IDC_CARDS_B) ? 'B' : 'A';
  // The preference is set before the cards are loaded and the layout is updated. Storing the new
  // letter keeps a second Apply from loading them again.
  if (set != CardSet) {
    set_cards_pref(set);
    load_card_sets();
    update_main_ns_layout();
    CardSet = set;
  }
  repaint_card_backs();
  invalidate_main_play_window(true);
  return TPreferencePage::Apply();
}
