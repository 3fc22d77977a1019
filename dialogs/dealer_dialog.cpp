/*
 * Edits dealer, vulnerability and the part scores of both sides through four integers owned by the
 * caller. SetupWindow loads them into the controls and CmOk alone writes them back, so leaving by
 * another way changes nothing. The scoring kind decides which half can be edited: the scores in
 * rubber scoring, the vulnerability otherwise.
 */
#include "dialogs/dealer_dialog.h"

#include <string>

#include "core/game_state.h"
#include "core/score.h"
#include "dialogs/dialog_kit.h"
#include "platform/controls.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

const int DEALER_BUTTONS[4] = {162, 175, 188, 201};
// The position in the array is the stored value, not the size of the id: button 104 means 0 and
// button 101 means 3.
const int VULNERABILITY_BUTTONS[4] = {104, 102, 103, 101};

namespace {
const int COMPARISON_NONE = 2;

// The index of the checked button of a group; the value stays without one.
void read_group(const owl::TDialog* dialog, const int (&ids)[4], int* value) {
  for (int i = 0; i < 4; i++)
    if (is_checked(dialog, ids[i])) *value = i;
}
}  // namespace

bool may_change_deal_setup() { return !is_net_client_session() && get_comparison() == COMPARISON_NONE; }

TSetDealerDlg::TSetDealerDlg(owl::TWindow* parent, int* dealer, int* vulnerability, int* ns_score, int* ew_score)
    : TDialog(parent, IDD_SET_DEALER, get_language_module()),
      dealer_(dealer),
      vulnerability_(vulnerability),
      ns_score_(ns_score),
      ew_score_(ew_score) {
  add_radio_buttons(this, DEALER_BUTTONS);
  add_radio_buttons(this, VULNERABILITY_BUTTONS);
  NsScore = new owl::TEdit(this, IDC_DL_NS_SCORE);
  EwScore = new owl::TEdit(this, IDC_DL_EW_SCORE);
  const int buttons[] = {IDOK};
  add_buttons(this, buttons);
  OnCommand(IDC_DL_HELP, [this] { show_dialog_help(this, "set-dealer"); });
}

void TSetDealerDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  // A value outside 0 to 3 leaves its group unchecked, and read_group then keeps it on OK unless
  // the user picks a button.
  if (*dealer_ >= 0 && *dealer_ < 4) set_checked(this, DEALER_BUTTONS[*dealer_], true);
  if (*vulnerability_ >= 0 && *vulnerability_ < 4) set_checked(this, VULNERABILITY_BUTTONS[*vulnerability_], true);
  bool rubber = get_scoring_kind() == SCORING_RUBBER;
  if (rubber) {
    // In rubber bridge the vulnerability follows from the games won, so it is shown but cannot be
    // chosen.
    for (int id : VULNERABILITY_BUTTONS) enable_item(this, id, false);
    NsScore->SetText(std::to_string(*ns_score_).c_str());
    EwScore->SetText(std::to_string(*ew_score_).c_str());
  } else {
    NsScore->EnableWindow(false);
    EwScore->EnableWindow(false);
  }
  enable_item(this, IDOK, may_change_deal_setup());
}

void TSetDealerDlg::CmOk() {
  read_group(this, DEALER_BUTTONS, dealer_);
  read_group(this, VULNERABILITY_BUTTONS, vulnerability_);
  // Outside rubber scoring both scores are set to 0, whatever the caller passed in.
  bool rubber = get_scoring_kind() == SCORING_RUBBER;
  *ns_score_ = rubber ? (int)leading_number(NsScore->GetText().substr(0, 19).c_str()) : 0;
  *ew_score_ = rubber ? (int)leading_number(EwScore->GetText().substr(0, 19).c_str()) : 0;
  TDialog::CmOk();
}

bool open_set_dealer_dialog(owl::TWindow* parent, int* dealer, int* vulnerability, int* ns_score, int* ew_score) {
  TSetDealerDlg dialog(parent, dealer, vulnerability, ns_score, ew_score);
  return dialog.Execute() == IDOK;
}
