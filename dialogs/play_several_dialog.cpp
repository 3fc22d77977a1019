/*
 * Asks how many deals to play in a row and whether to begin with a new one. The dialog works on
 * copies held by the opening function, which passes them to the caller only after OK.
 */
#include "dialogs/play_several_dialog.h"

#include <cctype>
#include <string>

#include "winkit/dialog_items.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

namespace {
// "Please enter the number:" (the count field keeps the focus).
const int TEXT_BAD_COUNT = 57;
}  // namespace

int parse_play_several_count(const char* text) {
  const char* p = text ? text : "";
  while (*p == ' ') p++;
  long n = 0;
  int digits = 0;
  for (; isdigit((unsigned char)*p); p++) {
    // More than four digits are refused, which also keeps the sum at 9999 or less. " 25 " gives 25
    // and "0025" gives 25, but "00025", "12a" and "1000" give 0.
    if (++digits > 4) return 0;
    n = n * 10 + (*p - '0');
  }
  while (*p == ' ') p++;
  if (digits == 0 || *p) return 0;
  return n >= 1 && n <= PLAY_SEVERAL_MAX ? (int)n : 0;
}

TPlaySeveralDlg::TPlaySeveralDlg(owl::TWindow* parent, int* count, bool* new_deal)
    : TDialog(parent, IDD_PLAY_SEVERAL, get_language_module()), count_(count), new_deal_(new_deal) {
  wrap_edits(this, {IDC_PS_COUNT});
  wrap_check_boxes(this, {IDC_PS_NEW_DEAL});
  OnCommand(IDC_PS_HELP, [this] { show_dialog_help(this, "play-several"); });
}

void TPlaySeveralDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  // A count below 1 would be refused on OK, so 1 is offered instead.
  set_item_text(this, IDC_PS_COUNT, std::to_string(*count_ >= 1 ? *count_ : 1).c_str());
  set_checked(this, IDC_PS_NEW_DEAL, *new_deal_);
}

void TPlaySeveralDlg::CmOk() {
  int n = parse_play_several_count(item_text(this, IDC_PS_COUNT, 15).c_str());
  // Returning without TDialog::CmOk keeps the dialog open, with both values untouched.
  if (n == 0) {
    show_message_box(this, 1, MB_OK, TEXT_BAD_COUNT);
    return;
  }
  *count_ = n;
  *new_deal_ = is_checked(this, IDC_PS_NEW_DEAL);
  TDialog::CmOk();
}

bool open_play_several_dialog(owl::TWindow* parent, int* count, bool* new_deal) {
  int n = *count;
  bool fresh = *new_deal;
  TPlaySeveralDlg dialog(parent, &n, &fresh);
  if (dialog.Execute() != IDOK) return false;
  *count = n;
  *new_deal = fresh;
  return true;
}
