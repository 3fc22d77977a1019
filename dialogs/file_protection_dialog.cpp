/*
 * Edits the caller's FileProtection: who may use a file and for how many weeks it is kept.
 * SetupWindow turns the stored strings into a radio button and a list selection, and CmOk checks
 * the password first, then the weeks, and turns them back into strings. A refusal shows a message
 * and keeps the dialog open. check_file_password also serves the download password dialog, with
 * other limits.
 */
#include "dialogs/file_protection_dialog.h"

#include <algorithm>
#include <cstdio>

#include "core/fileutil.h"
#include "dialogs/dialog_kit.h"
#include "platform/controls.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

namespace {
const int kWeeks[] = {1, 2, 4, 13, 26, 52};
const int TEXT_TOO_FEW_WEEKS = 424;
const int TEXT_TOO_MANY_WEEKS = 425;
const int DEFAULT_WEEKS = 4;
const int MAX_WEEKS = 105;
}  // namespace

std::vector<int> expiry_choices(int n, int* selected) {
  std::vector<int> out;
  for (int w : kWeeks) {
    // Puts n before the first larger standard value, unless it is already in the list. With n = 10
    // the list is 1, 2, 4, 10, 13, 26, 52; with n = 4 the search finds the 4 and adds nothing.
    if (n > 0 && w > n && std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    out.push_back(w);
  }
  // Above 52 no standard value is larger, so the loop never inserts n and it goes at the end.
  if (n > 52) out.push_back(n);
  *selected = n > 0 ? n : DEFAULT_WEEKS;
  return out;
}

int check_file_password(std::string* password, size_t min_length, size_t max_length, bool* dashed, int* kind) {
  char buffer[64];
  // Only the first 15 characters count, and the cut comes before the trimming, so leading blanks
  // use up part of them.
  snprintf(buffer, sizeof buffer, "%s", password->substr(0, 15).c_str());
  trim_blanks(buffer);
  *dashed = blanks_to_dashes(buffer);
  *password = buffer;
  *kind = 1;
  // Length is tested before the dashes are reported: "a b" with a minimum of 4 gives 432, although
  // *dashed is already set.
  if (password->size() < min_length) return 432;
  if (password->size() > max_length) return 434;
  *kind = 0;
  // Reached only with a valid length; the replacement alone still refuses the password, so that
  // the user can confirm the changed text.
  return *dashed ? 435 : 0;
}

TQueryFileProtectionDlg::TQueryFileProtectionDlg(owl::TWindow* parent, const std::string& name,
                                                 FileProtection* settings)
    : TDialog(parent, IDD_FILE_PROTECTION, get_language_module()), name_(name), settings_(settings) {
  Password = new owl::TEdit(this, IDC_FP_PASSWORD);
  Weeks = new owl::TComboBox(this, IDC_FP_WEEKS);
  const int radios[] = {IDC_FP_PUBLIC, IDC_FP_OWN, IDC_FP_PASSWORD_KIND};
  add_radio_buttons(this, radios);
  ResponseTable();
}

void TQueryFileProtectionDlg::ResponseTable() {
  OnCommand(IDC_FP_HELP, [this] { show_dialog_help(this, "query-protection"); });
  OnCommand(IDC_FP_PUBLIC, [this] { enable_item(this, IDC_FP_PASSWORD, false); });
  OnCommand(IDC_FP_OWN, [this] { enable_item(this, IDC_FP_PASSWORD, false); });
  OnCommand(IDC_FP_PASSWORD_KIND, [this] { enable_item(this, IDC_FP_PASSWORD, true); });
}

void TQueryFileProtectionDlg::SetupWindow() {
  // An empty value gives 0, for which expiry_choices selects 4 weeks.
  int n = atoi(settings_->expiry_value.c_str());
  TDialog::SetupWindow();
  set_dialog_texts(this);
  // The name is appended to the text the control already holds.
  set_item_text(this, IDC_FP_NAME, (item_text(this, IDC_FP_NAME, 127) + name_).c_str());
  char letter = settings_->protection.empty() ? '-' : settings_->protection[0];
  // An empty setting or a letter other than O and P selects the public button.
  int radio = letter == 'O' ? IDC_FP_OWN : letter == 'P' ? IDC_FP_PASSWORD_KIND : IDC_FP_PUBLIC;
  set_checked(this, radio, true);
  enable_item(this, IDC_FP_PASSWORD, radio == IDC_FP_PASSWORD_KIND);
  int selected = 0;
  for (int w : expiry_choices(n, &selected)) {
    char text[16];
    snprintf(text, sizeof text, "%d", w);
    int index = Weeks->AddString(text);
    // Uses the index AddString returned, not a running count, so the selection is right wherever
    // the box places the text.
    if (w == selected) Weeks->SetSelIndex(index);
  }
}

void TQueryFileProtectionDlg::CmOk() {
  if (is_checked(this, IDC_FP_PASSWORD_KIND)) {
    std::string password = Password->GetText();
    bool dashed = false;
    int kind = 0;
    // The limit is 12 although 15 characters are read, so 13 to 15 remaining characters are
    // refused with 434 instead of being cut.
    int text = check_file_password(&password, 4, 12, &dashed, &kind);
    if (dashed) Password->SetText(password.c_str());
    if (text) {
      show_message_box(this, kind, MB_OK, text);
      return;
    }
    settings_->protection = "P";
    settings_->password = password;
  } else {
    settings_->protection = is_checked(this, IDC_FP_OWN) ? "O" : "-";
    // Overwrites a password kept from an earlier upload, which the new protection does not use.
    settings_->password = "-";
  }
  long weeks = leading_number(Weeks->GetText().substr(0, 15).c_str());
  if (weeks <= 0) {
    show_message_box(this, 0, MB_OK, TEXT_TOO_FEW_WEEKS);
    return;
  }
  // The upper limit itself is allowed: 105 passes, 106 is refused.
  if (weeks > MAX_WEEKS) {
    show_message_box(this, 1, MB_OK, TEXT_TOO_MANY_WEEKS);
    return;
  }
  settings_->expiry_value = std::to_string(weeks);
  settings_->expiry_class = "W";
  TDialog::CmOk();
}
