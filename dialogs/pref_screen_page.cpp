/*
 * Lets the user choose an automatic or a fixed main window size and the place of the explanation
 * box. SetupWindow keeps the stored values in the Shown fields, and Apply compares the controls
 * with them, so it writes settings and asks about a restart only on a difference. A size of 0 by 0
 * stands for automatic.
 */
#include "dialogs/pref_screen_page.h"

#include <cstdio>

#include "files/config_record.h"
#include "platform/system.h"
#include "winkit/dialog_items.h"
#include "winkit/message_box.h"

namespace {
const int TEXT_RESTART = 138;
}

TPrefScreen::TPrefScreen(owl::TPropertySheet* sheet) : TPreferencePage(sheet, 57, 189, "p-screen") {
  wrap_check_boxes(this, {IDC_AUTO_SIZE});
  wrap_edits(this, {IDC_SCREEN_CX, IDC_SCREEN_CY});
  wrap_radio_buttons(this, {120, 121, 122, 123});
  OnNotify(IDC_AUTO_SIZE, BN_CLICKED, [this] {
    EnableSize();
    MarkChanged();
  });
  OnNotify(IDC_SCREEN_CX, EN_CHANGE, [this] { MarkChanged(); });
  OnNotify(IDC_SCREEN_CY, EN_CHANGE, [this] { MarkChanged(); });
}

void TPrefScreen::EnableSize() {
  bool manual = !is_checked(this, IDC_AUTO_SIZE);
  enable_item(this, IDC_SCREEN_CX, manual);
  enable_item(this, IDC_SCREEN_CY, manual);
}

void TPrefScreen::SetupWindow() {
  ShownCx = get_screen_cx();
  ShownCy = get_screen_cy();
  ShownPosition = get_expl_box_pos();
  TPreferencePage::SetupWindow();
  // A 0 in either size counts as automatic; the fields then show the size of the screen.
  bool fixed = ShownCx != 0 && ShownCy != 0;
  char text[16];
  snprintf(text, sizeof text, "%d", fixed ? ShownCx : get_system_metrics(SM_CXSCREEN));
  set_item_text(this, IDC_SCREEN_CX, text);
  snprintf(text, sizeof text, "%d", fixed ? ShownCy : get_system_metrics(SM_CYSCREEN));
  set_item_text(this, IDC_SCREEN_CY, text);
  set_checked(this, IDC_AUTO_SIZE, !fixed);
  // Reads the check box, so it has to follow set_checked.
  EnableSize();
  for (int pos : {0, 1, 3}) set_checked(this, IDC_EXPL_POS_FIRST + pos, ShownPosition == pos);
  enable_item(this, IDC_EXPL_POS_FIRST + 2, false);
}

bool TPrefScreen::Apply() {
  int cx = 0, cy = 0;
  if (!is_checked(this, IDC_AUTO_SIZE)) {
    cx = (int)leading_number(item_text(this, IDC_SCREEN_CX, 15).c_str());
    cy = (int)leading_number(item_text(this, IDC_SCREEN_CY, 15).c_str());
  }
  // Starts from the stored place, so a value without a checked button, such as 2, survives Apply
  // unchanged.
  int position = ShownPosition;
  for (int pos : {0, 1, 3})
    if (is_checked(this, IDC_EXPL_POS_FIRST + pos)) position = pos;
  if (cx != ShownCx || cy != ShownCy || position != ShownPosition) {
    set_screen_cx(cx);
    set_screen_cy(cy);
    set_expl_box_pos(position);
    // The new values are already stored here, so answering No only leaves the program running.
    if (show_message_box(this, 2, MB_YESNO, TEXT_RESTART) == IDYES) request_program_close();
  }
  return TPreferencePage::Apply();
}
