/*
 * Edits the signalling conventions of both sides through tables that tie each button to a record
 * field and a value. Loading and storing walk the same tables, so a new choice needs a table entry
 * and a control in the dialog rather than more code. The dialog works on copies, and the opening
 * function hands them back on OK.
 */
#include "dialogs/signal_conv_dialog.h"

#include <cstring>

#include "core/window_hooks.h"
#include "play/conventions.h"
#include "winkit/dialog_items.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

using namespace owl;

namespace {

// The id is the one for side 0; side 1 uses the next number, so the ids of two buttons must be at
// least two apart.
struct ValueButton {
  int base;
  int value;
};
// One field of the record and the buttons that exclude each other for it. The count is needed
// because the last group has two buttons, which leaves the third entry of its array zeroed.
struct Group {
  int32_t signal_conv::*field;
  ValueButton buttons[3];
  int count;
};
// The values are those stored in the record and need not be consecutive: the dc group uses 0, 2
// and 3. Button 175 + 1 = 176 sets dc to 3 for side 1.
const Group GROUPS[] = {
    {&signal_conv::ld, {{IDC_SIG_LD_N, 0}, {IDC_SIG_LD_A, 1}, {IDC_SIG_LD_C, 2}}, 3},
    {&signal_conv::pa, {{IDC_SIG_PA_N, 0}, {IDC_SIG_PA_A, 1}, {IDC_SIG_PA_C, 2}}, 3},
    {&signal_conv::dc, {{IDC_SIG_DC_N, 0}, {IDC_SIG_DC_C, 2}, {IDC_SIG_DC_S, 3}}, 3},
    {&signal_conv::ma, {{IDC_SIG_MA_H, 1}, {IDC_SIG_MA_L, 2}, {IDC_SIG_MA_O, 3}}, 3},
    {&signal_conv::mc, {{IDC_SIG_MC_H, 1}, {IDC_SIG_MC_L, 2}}, 2}};
struct Flag {
  uint8_t signal_conv::*field;
  int base;
};
const Flag FLAGS[] = {{&signal_conv::lw, IDC_SIG_LW}, {&signal_conv::pw, IDC_SIG_PW}, {&signal_conv::pc, IDC_SIG_PC}};

}  // namespace

// Keeps pointers to both records, which must live until the dialog is done; CmOk writes straight
// into them.
TSignallConv::TSignallConv(TWindow* parent, signal_conv* ns, signal_conv* ew)
    : TDialog(parent, IDD_SIGNAL_CONV, get_language_module()), records_{ns, ew} {
  for (int side = 0; side < 2; side++) {
    for (const Group& g : GROUPS)
      for (int k = 0; k < g.count; k++) wrap_radio_buttons(this, {g.buttons[k].base + side});
    for (const Flag& f : FLAGS) wrap_check_boxes(this, {f.base + side});
  }
  ResponseTable();
}

TSignallConv::~TSignallConv() = default;

void TSignallConv::ResponseTable() {
  OnCommand(IDHELP, [this] { show_dialog_help(this, "signal-conv"); });
}

void TSignallConv::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  for (int side = 0; side < 2; side++) {
    const signal_conv& r = *records_[side];
    // A stored value without a button leaves its group with nothing checked. CmOk then finds no
    // checked button either and keeps the value as it was.
    for (const Group& g : GROUPS)
      for (int k = 0; k < g.count; k++)
        if (r.*g.field == g.buttons[k].value) set_checked(this, g.buttons[k].base + side, true);
    for (const Flag& f : FLAGS) set_checked(this, f.base + side, r.*f.field != 0);
  }
}

void TSignallConv::CmOk() {
  for (int side = 0; side < 2; side++) {
    signal_conv& r = *records_[side];
    for (const Group& g : GROUPS)
      for (int k = 0; k < g.count; k++)
        if (is_checked(this, g.buttons[k].base + side)) r.*g.field = g.buttons[k].value;
    // A check box has no neutral state, so a flag is always rewritten, and any nonzero value comes
    // back as 1.
    for (const Flag& f : FLAGS) r.*f.field = is_checked(this, f.base + side) ? 1 : 0;
  }
  TDialog::CmOk();
}

void open_signal_conv_dialog(TWindow* parent) {
  signal_conv work[2], reference[2];
  // The second copy stays untouched as the state at opening, for the comparison after OK.
  for (int side = 0; side < 2; side++) work[side] = reference[side] = *get_signal_conv(side);
  TSignallConv dlg(parent, &work[0], &work[1]);
  if (dlg.Execute() != IDOK) return;
  bool changed = false;
  for (int side = 0; side < 2; side++) {
    // Both sides are set even when nothing changed; only the status bar update depends on a
    // difference.
    set_signal_conv(side, &work[side]);
    if (memcmp(&work[side], &reference[side], sizeof(signal_conv)) != 0) changed = true;
  }
  if (changed) update_status_bar();
}
