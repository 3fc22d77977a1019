/*
 * Shows and edits four lead_conv records, one for each pair of side and kind, at index 2 * side +
 * kind. A control's id is its base id plus that index, so one set of tables and one pair of show
 * and read functions serves all four columns of controls. SetupWindow fills the controls from the
 * stored records, and CmOk lays the choices over copies of them and stores the copies.
 */
#include "dialogs/lead_conv_dialog.h"

#include "play/conventions.h"
#include "winkit/dialog_items.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

using namespace owl;

namespace {

// One radio button of a group: base is its id for record 0, value what the field holds when it is
// checked.
struct ValueButton {
  int base;
  int value;
};
const ValueButton HI[] = {{IDC_LEAD_HI_A, 1}, {IDC_LEAD_HI_K, 2}, {IDC_LEAD_HI_C, 3}};
// The values need not be consecutive: this group has no button for 2, and the other two have none
// for 0.
const ValueButton LN[] = {{IDC_LEAD_LN_X, 0}, {IDC_LEAD_LN_4, 1}, {IDC_LEAD_LN_35, 3}};
const ValueButton TC[] = {{IDC_LEAD_TC_H, 1}, {IDC_LEAD_TC_M, 2}, {IDC_LEAD_TC_L, 3}};

template <size_t N>
void show_group(TWindow* w, const ValueButton (&group)[N], int index, int value) {
  // A value without a button leaves the whole group as it is, with no button newly checked.
  for (const ValueButton& b : group)
    if (b.value == value) set_checked(w, b.base + index, true);
}

template <size_t N>
void read_group(const TWindow* w, const ValueButton (&group)[N], int index, int32_t* value) {
  // With no button checked *value is not written, so the caller must fill it beforehand.
  for (const ValueButton& b : group)
    if (is_checked(w, b.base + index)) *value = b.value;
}

}  // namespace

void show_lead_record(TWindow* dialog, int index, const lead_conv& record) {
  show_group(dialog, HI, index, record.hi);
  // Any nonzero value shows as checked, but read_lead_record returns it as 1.
  set_checked(dialog, IDC_LEAD_LO + index, record.lo != 0);
  show_group(dialog, LN, index, record.ln);
  set_checked(dialog, IDC_LEAD_LW + index, record.lw != 0);
  show_group(dialog, TC, index, record.tc);
}

void read_lead_record(const TWindow* dialog, int index, lead_conv* record) {
  read_group(dialog, HI, index, &record->hi);
  record->lo = is_checked(dialog, IDC_LEAD_LO + index) ? 1 : 0;
  read_group(dialog, LN, index, &record->ln);
  record->lw = is_checked(dialog, IDC_LEAD_LW + index) ? 1 : 0;
  read_group(dialog, TC, index, &record->tc);
}

TLeadConv::TLeadConv(TWindow* parent) : TDialog(parent, IDD_LEAD_CONV, get_language_module()) {
  for (int i = 0; i < 4; i++) {
    wrap_radio_buttons(this, {IDC_LEAD_HI_A + i, IDC_LEAD_HI_K + i, IDC_LEAD_HI_C + i, IDC_LEAD_LN_X + i,
                              IDC_LEAD_LN_4 + i, IDC_LEAD_LN_35 + i, IDC_LEAD_TC_H + i, IDC_LEAD_TC_M + i,
                              IDC_LEAD_TC_L + i});
    wrap_check_boxes(this, {IDC_LEAD_LO + i, IDC_LEAD_LW + i});
  }
  ResponseTable();
}

TLeadConv::~TLeadConv() = default;

void TLeadConv::ResponseTable() {
  OnCommand(IDHELP, [this] { show_dialog_help(this, "lead-conv"); });
}

void TLeadConv::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  // Side 1, kind 0 goes to index 2, so its HI_A button is IDC_LEAD_HI_A + 2.
  for (int side = 0; side < 2; side++)
    for (int kind = 0; kind < 2; kind++) show_lead_record(this, 2 * side + kind, *get_lead_conv(side, kind));
}

void TLeadConv::CmOk() {
  lead_conv records[4];
  for (int side = 0; side < 2; side++)
    for (int kind = 0; kind < 2; kind++) {
      // Starting from the stored record keeps the value of a group without a checked button; a
      // blank record would leave it undefined.
      records[2 * side + kind] = *get_lead_conv(side, kind);
      read_lead_record(this, 2 * side + kind, &records[2 * side + kind]);
    }
  // All four records are read before this call closes the dialog, and stored only afterwards.
  TDialog::CmOk();
  for (int side = 0; side < 2; side++)
    for (int kind = 0; kind < 2; kind++) set_lead_conv(side, kind, &records[2 * side + kind]);
}

void open_lead_conv_dialog(TWindow* parent) {
  TLeadConv dlg(parent);
  // The result is not needed, since CmOk has already stored the records.
  dlg.Execute();
}
