/*
 * Lets the user tick the tutor's warnings, one check box for each entry of CHECK_BITS. SetupWindow
 * loads the boxes from the stored flags; CmOk reads them back, has apply_check_boxes add the
 * implied bits and stores the result bit by bit.
 */
#include "dialogs/check_options_dialog.h"

#include "core/preferences.h"
#include "winkit/dialog_items.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

using namespace owl;

namespace {
// The order ties bits to controls: entry i belongs to IDC_CHECK_FIRST + i, so
// PF2_WARN_WRONG_DEFENSE, entry 4, is control 905.
const uint32_t CHECK_BITS[CHECK_BOXES] = {PF2_WARN_WRONG_BID,     PF2_WARN_WEAK_BID,  PF2_WARN_DIFFERENT_BID,
                                          PF2_WARN_BIDLIST_ALSO,  PF2_WARN_WRONG_DEFENSE,
                                          PF2_WARN_WEAK_CARD,     PF2_WARN_WRONG_SIGNAL};
}

uint32_t apply_check_boxes(uint32_t word, const bool boxes[CHECK_BOXES]) {
  for (int i = 0; i < CHECK_BOXES; i++) word = boxes[i] ? word | CHECK_BITS[i] : word & ~CHECK_BITS[i];
  // The implied bits must come after the loop: with only box 6 ticked the loop clears the defence
  // bit, and this line sets it again.
  if (word & PF2_WARN_WRONG_SIGNAL) word |= PF2_WARN_WRONG_DEFENSE;
  if (word & PF2_WARN_WEAK_BID) word |= PF2_WARN_WRONG_BID;
  return word;
}

TCheckActions::TCheckActions(TWindow* parent) : TDialog(parent, IDD_CHECK_OPTIONS, get_language_module()) {
  for (int i = 0; i < CHECK_BOXES; i++) wrap_check_boxes(this, {IDC_CHECK_FIRST + i});
  ResponseTable();
}

TCheckActions::~TCheckActions() = default;

void TCheckActions::ResponseTable() {
  OnCommand(IDHELP, [this] { show_dialog_help(this, "usercheck-cfg"); });
}

void TCheckActions::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  for (int i = 0; i < CHECK_BOXES; i++) set_checked(this, IDC_CHECK_FIRST + i, is_pref_flag(1, CHECK_BITS[i]));
}

void TCheckActions::CmOk() {
  bool boxes[CHECK_BOXES];
  for (int i = 0; i < CHECK_BOXES; i++) boxes[i] = is_checked(this, IDC_CHECK_FIRST + i);
  TDialog::CmOk();
  uint32_t word = apply_check_boxes(get_pref_flags(1), boxes);
  for (uint32_t bit : CHECK_BITS) set_pref_flag(1, bit, (word & bit) != 0);
}

bool open_check_actions_dialog(TWindow* parent) {
  TCheckActions dlg(parent);
  return dlg.Execute() == IDOK;
}
