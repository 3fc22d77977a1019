/*
 * Ties five check boxes to preference flags through one table, which SetupWindow reads into the
 * boxes and Apply writes back.
 */
#include "dialogs/pref_mouse_page.h"

#include "core/preferences.h"
#include "winkit/dialog_items.h"

namespace {
// ShowBits and ApplyBits get the row count as a plain 5, which must follow this table.
const PreferenceBit BITS[] = {{101, 0, PF_TAKE_FORCED}, {102, 0, PF_SC_ALL}, {103, 0, PF_SC_FORCED},
                              {104, 0, PF_SC_BIDS},     {105, 0, PF_SC_PASS}};
}

TPrefMouse::TPrefMouse(owl::TPropertySheet* sheet) : TPreferencePage(sheet, 51, 184, "p-mouse-handling") {
  wrap_check_boxes(this, {101, 102, 103, 104, 105});
  MarkChangedOnClick({101, 102, 103, 104, 105});
}

void TPrefMouse::SetupWindow() {
  TPreferencePage::SetupWindow();
  ShowBits(BITS, 5);
}

bool TPrefMouse::Apply() {
  ApplyBits(BITS, 5);
  return TPreferencePage::Apply();
}
