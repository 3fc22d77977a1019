/*
 * Runs the filter editor as a grid of edit boxes over a record owned by the caller. ShowFilter
 * copies the record into the controls; ReadFilter copies the controls back, checks them and puts
 * the old record back on an error. OK and store go through ReadFilter first, while clear and
 * restore write to the record and then refresh the controls, so the caller's record can change
 * before OK is pressed. Screen rows and record ranges are ordered separately and joined by
 * kFilterRowRange.
 */
#include "scores/deal_filter_dialog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/texts.h"
#include "scores/filter_store_dialogs.h"
#include "winkit/dialog_items.h"
#include "winkit/fonts.h"
#include "winkit/layout.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

using namespace owl;

// Each base starts a block of ten consecutive ids, one per row, so blocks must not come closer
// than ten: group 0 uses 104 to 113 for minimums, 114 to 123 for maximums and 124 to 133 for
// labels.
const int kFilterMinIds[FILTER_GROUPS] = {104, 134, 168, 200, 232, 264};
const int kFilterLabelIds[FILTER_GROUPS] = {124, 154, 188, 220, 252, 284};
const int kFilterMaxIds[FILTER_GROUPS] = {114, 144, 178, 210, 242, 274};
const int kFilterAllIds[FILTER_GROUPS] = {164, 166, 198, 230, 262, 294};
const int kFilterOneIds[FILTER_GROUPS] = {165, 167, 199, 231, 263, 295};
const int kFilterRowRange[FC_COUNT] = {FC_HCP, FC_TOTAL, FC_SPADES, FC_HEARTS, FC_DIAMONDS,
                                       FC_CLUBS, FC_S1, FC_S2, FC_S3, FC_S4};

namespace {
const int TEXT_MIN_ABOVE_MAX = 86;
const int TEXT_BOUND_OUTSIDE = 297;
const int FIXED_HIGH_CARD_POINTS = 94, FIXED_TOTAL_POINTS = 96, FIXED_SUIT = 114;
const wchar_t LESS_OR_EQUAL[] = L"\u2264";

// An unset bound shows as an empty box, which read_filter_bound turns back into FILTER_UNSET.
void show_bound(TEdit* edit, int value) {
  char text[8] = "";
  if (value != FILTER_UNSET) snprintf(text, sizeof text, "%2d", value);
  edit->SetText(text);
}
}  // namespace

namespace {
bool is_blank_bound(const char* text) { return text[0] == 0 || strcmp(text, " ") == 0 || strcmp(text, "  ") == 0; }
}  // namespace

long read_filter_bound(const char* text) { return is_blank_bound(text) ? FILTER_UNSET : leading_number(text); }

// ---------------------------------------------------------------- TFilterText

TFilterText::TFilterText(TWindow* parent, int id, int row) : TButton(parent, id), kind(row) {
  Attr.Style |= BS_OWNERDRAW;
}

void TFilterText::ODADrawEntire(TDrawItem& di) {
  TButton::ODADrawEntire(di);
  PaintFace(*di.dc, di.rcItem);
}

void TFilterText::ODASelect(TDrawItem& di) {
  TButton::ODASelect(di);
  PaintFace(*di.dc, di.rcItem);
}

// Minimum edit, "<=", the label, "<=", maximum edit: the label row of a criterion.
void TFilterText::PaintFace(TDC& dc, const TRect& r) {
  // A character width of 1 would halve to a step of 0 and the loop below would never end, hence
  // the minimum of 1.
  int step = char_width() < 2 ? 1 : char_width() / 2;
  for (int x = 0; x < r.right - r.left; x += step) {
    dc.TextOut(r.left + x, r.top, " ");
    dc.TextOut(r.left + x, r.top + 5, " ");
  }
  select_text_font(dc, 2, KIND_UNKNOWN);
  dc.TextOutW(r.left + 3, r.top, LESS_OR_EQUAL);
  dc.TextOutW(r.right - 13, r.top, LESS_OR_EQUAL);
  int mid = (r.left + r.right) / 2;
  if (kind >= 2 && kind <= 5) {
    // Rows run from spades down while the symbol numbers run the other way, so row 2 gives 3 and
    // row 5 gives 0.
    draw_suit_symbol(dc, 5 - kind, mid - 7, r.top + 2, 2, 0, false, 0, false);
    return;
  }
  char label[16];
  if (kind == 0 || kind == 1) {
    snprintf(label, sizeof label, "%s", get_fixed_text(kind == 0 ? FIXED_HIGH_CARD_POINTS : FIXED_TOTAL_POINTS));
  } else {
    char first = get_fixed_text(FIXED_SUIT)[0];
    // Rows 6 to 9 become the suit letter followed by 1 to 4; only a plain a to z is raised to a
    // capital.
    snprintf(label, sizeof label, "%c%d", first >= 'a' && first <= 'z' ? first - 'a' + 'A' : first, kind - 5);
  }
  select_text_font(dc, 0, 2);
  dc.TextOut(mid - 9, r.top + 1, label);
}

// ---------------------------------------------------------------- TDealFilterDlg

TDealFilterDlg::TDealFilterDlg(TWindow* parent, DealFilter* filter)
    : TDialog(parent, IDD_DEAL_FILTER, get_language_module()), filter_(filter) {
  for (int g = 0; g < FILTER_GROUPS; g++) {
    for (int r = 0; r < FC_COUNT; r++) {
      new TFilterText(this, kFilterLabelIds[g] + r, r);
      min_[g][r] = new TEdit(this, kFilterMinIds[g] + r);
      max_[g][r] = new TEdit(this, kFilterMaxIds[g] + r);
    }
    wrap_check_boxes(this, {kFilterAllIds[g], kFilterOneIds[g]});
  }
  wrap_check_boxes(this, {IDC_FILTER_ALL, IDC_FILTER_ONE});
  search_ = new TEdit(this, IDC_FILTER_SEARCH);
  ResponseTable();
}

void TDealFilterDlg::ResponseTable() {
  OnCommand(CM_FILTER_HELP, [this] { show_dialog_help(this, "deal-filter"); });
  OnCommand(CM_FILTER_STORE, [this] { CmSaveFilter(); });
  OnCommand(CM_FILTER_RESTORE, [this] { CmRestoreFilter(); });
  OnCommand(CM_FILTER_CLEAR, [this] { CmClearFilter(); });
}

void TDealFilterDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  ShowFilter();
}

void TDealFilterDlg::ShowFilter() {
  for (int g = 0; g < FILTER_GROUPS; g++) {
    const FilterGroupRecord& group = filter_->groups[g];
    for (int r = 0; r < FC_COUNT; r++) {
      show_bound(min_[g][r], group.bounds[kFilterRowRange[r]][0]);
      show_bound(max_[g][r], group.bounds[kFilterRowRange[r]][1]);
    }
    // Any join other than 2 shows as the all box, and ReadFilter stores 1 for that box, so a 0 is
    // not kept.
    set_checked(this, kFilterOneIds[g], group.join == 2);
    set_checked(this, kFilterAllIds[g], group.join != 2);
  }
  set_checked(this, IDC_FILTER_ONE, filter_->join == 2);
  set_checked(this, IDC_FILTER_ALL, filter_->join != 2);
  char text[16];
  snprintf(text, sizeof text, "%03d", filter_->search);
  search_->SetText(text);
}

bool TDealFilterDlg::ReadFilter() {
  // The record is overwritten box by box, so this copy is what lets a late error leave it as it
  // was.
  const DealFilter kept = *filter_;
  for (int g = 0; g < FILTER_GROUPS; g++) {
    FilterGroupRecord& group = filter_->groups[g];
    for (int r = 0; r < FC_COUNT; r++) {
      TEdit* edits[2] = {min_[g][r], max_[g][r]};
      for (int side = 0; side < 2; side++) {
        // Nine characters hold at most 999999999, which still fits a 32-bit long.
        std::string text = edits[side]->GetText().substr(0, 9);
        long value = read_filter_bound(text.c_str());
        // FILTER_UNSET itself is refused when typed, because once stored it would read as no
        // bound; a blank box is the way to get that value.
        if (!is_blank_bound(text.c_str()) && (value < 0 || value >= FILTER_UNSET)) {
          *filter_ = kept;
          show_message_box(this, 3, MB_OK, TEXT_BOUND_OUTSIDE, nullptr, nullptr, value);
          return false;
        }
        group.bounds[kFilterRowRange[r]][side] = (uint8_t)value;
      }
    }
    group.join = is_checked(this, kFilterOneIds[g]) ? 2 : 1;
  }
  filter_->join = is_checked(this, IDC_FILTER_ONE) ? 2 : 1;
  filter_->search = (int)leading_number(search_->GetText().substr(0, 31).c_str());
  // Pairs are compared once all boxes are read, and only if both bounds are set: 12 with an empty
  // maximum passes, 12 with 12 passes, 12 with 10 does not.
  for (const FilterGroupRecord& group : filter_->groups)
    for (const auto& b : group.bounds)
      if (b[0] != FILTER_UNSET && b[1] != FILTER_UNSET && b[0] > b[1]) {
        // b refers into the record, so both numbers are copied out before the old record
        // overwrites them.
        int low = b[0], high = b[1];
        *filter_ = kept;
        show_message_box(this, 3, MB_OK, TEXT_MIN_ABOVE_MAX, nullptr, nullptr, low, high);
        return false;
      }
  prune_deal_filter(filter_);
  return true;
}

void TDealFilterDlg::CmOk() {
  if (ReadFilter()) TDialog::CmOk();
}

void TDealFilterDlg::CmClearFilter() {
  clear_deal_filter(filter_);
  ShowFilter();
}

void TDealFilterDlg::CmSaveFilter() {
  // The stored file takes what the boxes show now, so they must first read without error.
  if (!ReadFilter()) return;
  char name[FILTER_NAME_SIZE] = "", description[FILTER_DESCRIPTION_SIZE];
  snprintf(description, sizeof description, "%s", get_fixed_text(FIXED_NO_DESCRIPTION));
  TSaveFilterDlg dialog(this, name, description);
  if (dialog.Execute() != IDOK) return;
  store_filter_file(this, name, description, *filter_);
}

void TDealFilterDlg::CmRestoreFilter() {
  char name[FILTER_NAME_SIZE] = "";
  TRestoreFilterDlg dialog(this, name);
  if (dialog.Execute() != IDOK) return;
  // If the file cannot be restored, the boxes keep what the user typed.
  if (restore_filter_file(name, filter_)) ShowFilter();
}

void open_deal_filter_dialog(TWindow* parent, DealFilter* filter) {
  TDealFilterDlg dialog(parent, filter);
  dialog.Execute();
}
