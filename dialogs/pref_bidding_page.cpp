/*
 * Shows and stores the bidding display flags and the size of the bidding box. The flags go through
 * one table that the base class helpers use in both directions, while the start choice "neither"
 * and the box size are handled by hand.
 */
#include "dialogs/pref_bidding_page.h"

#include "core/preferences.h"
#include "files/config_record.h"
#include "winkit/dialog_items.h"

namespace {
// In the order in which Apply writes them.
const PreferenceBit BITS[] = {{108, 0, PF_BIDDING_START_WEST}, {107, 0, PF_BIDDING_START_SOUTH},
                              {105, 0, PF_SHOW_ALERT},         {106, 0, PF_SHOW_SELF_ALERT},
                              {131, 1, PF2_BIDINFO_ALL},       {132, 1, PF2_BIDINFO_OPPS},
                              {133, 1, PF2_BIDINFO_PASS_ALSO}, {110, 0, PF_SHOW_STOP}};
// Has to match the number of entries in the table above.
const int BITS_COUNT = 8;
const int START_NEITHER = 109, BOX_NORMAL = 120, BOX_SMALL = 121, BOX_LARGE = 122;
}  // namespace

TPrefBDisplay::TPrefBDisplay(owl::TPropertySheet* sheet) : TPreferencePage(sheet, 52, 185, "p-bidding-display") {
  wrap_radio_buttons(this, {107, 108, START_NEITHER});
  wrap_check_boxes(this, {105, 106, 110, 131, 132, 133});
  wrap_radio_buttons(this, {BOX_NORMAL, BOX_SMALL, BOX_LARGE});
  MarkChangedOnClick({107, 108, START_NEITHER, 105, 106, 110, 131, 132, 133, BOX_NORMAL, BOX_SMALL, BOX_LARGE});
}

void TPrefBDisplay::SetupWindow() {
  TPreferencePage::SetupWindow();
  ShowBits(BITS, BITS_COUNT);
  // This button has no flag of its own; it stands for both start flags being clear, so it is
  // missing from the table.
  set_checked(this, START_NEITHER, !is_pref_flag(0, PF_BIDDING_START_WEST | PF_BIDDING_START_SOUTH));
  char size = get_bidbox_size();
  if (size == 'D') set_checked(this, BOX_NORMAL, true);
  if (size == 'S') set_checked(this, BOX_SMALL, true);
  if (size == 'L') set_checked(this, BOX_LARGE, true);
}

bool TPrefBDisplay::Apply() {
  ApplyBits(BITS, BITS_COUNT);
  // Normal is the fallback: with no size button checked, 'D' is written.
  set_bidbox_size(is_checked(this, BOX_LARGE) ? 'L' : is_checked(this, BOX_SMALL) ? 'S' : 'D');
  return TPreferencePage::Apply();
}
