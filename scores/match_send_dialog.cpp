/*
 * Asks for what goes with a match that is sent off: in mode 1, an invitation, the partner, a
 * message and a number of weeks; otherwise just the message. CmOk checks the entries and writes
 * them into the caller's MatchTransfer, which must live as long as the dialog. A refused entry
 * shows a message and leaves the dialog open for correction.
 */
#include "scores/match_send_dialog.h"

#include <cstdio>

#include "core/fileutil.h"
#include "files/config_record.h"
#include "platform/controls.h"
#include "winkit/dialog_items.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

namespace {
const int TEXT_TOO_FEW_WEEKS = 424;
const int TEXT_TOO_MANY_WEEKS = 426;
const int MAX_WEEKS = 9;
}  // namespace

int check_match_partner(std::string* partner) {
  char buffer[128];
  snprintf(buffer, sizeof buffer, "%s", partner->substr(0, 79).c_str());
  if (!buffer[0]) return 473;
  trim_blanks(buffer);
  replace_char(buffer, '\t', ' ');
  collapse_blanks(buffer);
  *partner = buffer;
  if (partner->empty()) return 473;
  // The length is taken after tidying: "abc" is refused with 472, while "abcd" and "*ab" pass.
  if ((*partner)[0] != '*' && partner->size() <= 3) return 472;
  return 0;
}

std::string match_message(const std::string& typed) {
  size_t first = typed.find_first_not_of(" \t\r\n");
  size_t last = typed.find_last_not_of(" \t\r\n");
  std::string m = first == std::string::npos ? "" : typed.substr(first, last - first + 1);
  // Cutting at 254 leaves room for the line feed, so the longest result has 255 characters.
  if (m.size() > 254) m.resize(254);
  if (!m.empty()) m += "\n";
  return m;
}

TQueryMatchSendDlg::TQueryMatchSendDlg(owl::TWindow* parent, int mode, MatchTransfer* match)
    : TDialog(parent, mode == 1 ? IDD_MATCH_INVITE : IDD_MATCH_RETURN, get_language_module()),
      mode_(mode),
      match_(match) {
  Message = new owl::TEdit(this, IDC_MS_MESSAGE);
  Partner = mode_ == 1 ? new owl::TComboBox(this, IDC_MS_PARTNER) : nullptr;
  Weeks = mode_ == 1 ? new owl::TComboBox(this, IDC_MS_WEEKS) : nullptr;
  OnCommand(IDC_MS_HELP, [this] { show_dialog_help(this, mode_ == 1 ? "query-match-send" : "query-match-return"); });
}

void TQueryMatchSendDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  set_item_text(this, IDC_MS_NAME, (item_text(this, IDC_MS_NAME, 127) + match_->name).substr(0, 127).c_str());
  // Outside mode 1 Partner and Weeks are null, so the lines below must not run.
  if (mode_ != 1) return;
  for (const char* w : {"1", "2", "4"}) Weeks->AddString(w);
  Weeks->SetSelIndex(1);
  const ExchangeIdentity& id = get_config().exchange;
  for (int i = 0; i < id.partner_count; i++) Partner->AddString(id.partners[i]);
}

void TQueryMatchSendDlg::CmOk() {
  if (mode_ == 1) {
    std::string partner = Partner->GetText();
    int refused = check_match_partner(&partner);
    if (refused) {
      // The tidied name goes back into the field, so the user sees the text that was measured.
      if (refused == 472) Partner->SetText(partner.c_str());
      show_message_box(this, 1, MB_OK, refused);
      return;
    }
    match_->partner = partner;
  }
  match_->message = match_message(Message->GetText());
  if (mode_ == 1) {
    std::string weeks = Weeks->GetText().substr(0, 15);
    long n = leading_number(weeks.c_str());
    // Only 1 to 9 weeks pass. The partner and message are already in the record when a number is
    // refused, and the next accepted OK overwrites them.
    if (n <= 0) {
      show_message_box(this, 0, MB_OK, TEXT_TOO_FEW_WEEKS);
      return;
    }
    if (n > MAX_WEEKS) {
      show_message_box(this, 1, MB_OK, TEXT_TOO_MANY_WEEKS);
      return;
    }
    // The value as a number (a longer text such as "004" would not fit).
    match_->expiry_value = std::to_string(n);
    match_->expiry_class = "W";
  }
  TDialog::CmOk();
}
