/*
 * Takes a claim during the play, entered either as the declaring side's final total or as the
 * tricks still to come. SetupWindow fills both boxes from make_claim_entries, and ReadClaim turns
 * their texts back into one number with read_claim_entries, using the same count of tricks won.
 * Claiming closes the dialog at once; checking first asks the function installed with
 * set_claim_check and closes only if it agrees.
 */
#include "dialogs/claim_dialog.h"

#include <cstdio>
#include <cstdlib>

#include "game/player_messages.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"
#include "core/game_state.h"
#include "core/tricks.h"
#include "core/types.h"
#include "dialogs/dialog_kit.h"
#include "platform/controls.h"
#include "platform/system.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

namespace {
const int TEXT_CLAIM_REFUSED = 291;
// Two blanks stay distinct from a one-digit rest such as " 5", which has only one.
const char* const NO_CHOICE = "  ";
ClaimCheck claim_check = nullptr;

bool is_no_choice(const std::string& text) { return text.empty() || text.compare(0, 2, NO_CHOICE) == 0; }
}  // namespace

void set_claim_check(ClaimCheck check) { claim_check = check; }

void make_claim_entries(int tricks_left, int tricks_won, std::vector<std::string>* totals,
                        std::vector<std::string>* rests) {
  char text[16];
  // With 3 tricks left and 7 won the totals are 10, 09, 08, 07 and the rests 3, 2, 1, 0, so equal
  // positions mean the same claim.
  for (int n = tricks_left; n >= 0; n--) {
    snprintf(text, sizeof text, "%02d", tricks_won + n);
    totals->push_back(text);
    snprintf(text, sizeof text, "%2d", n);
    rests->push_back(text);
  }
  totals->push_back(NO_CHOICE);
  rests->push_back(NO_CHOICE);
}

int read_claim_entries(const std::string& total, const std::string& rest, int tricks_won) {
  std::string t = total.substr(0, 7), r = rest.substr(0, 7);
  // A total of "10" with 7 tricks won gives 3. A typed total below the tricks won gives a negative
  // number, which ReadClaim refuses like an empty choice.
  if (!is_no_choice(t)) return atoi(t.c_str()) - tricks_won;
  if (is_no_choice(r)) return -1;
  return atoi(r.c_str());
}

TClaimConcedeDlg::TClaimConcedeDlg(owl::TWindow* parent, int* claim)
    : TDialog(parent, IDD_CLAIM, get_language_module()), claim_(claim) {
  tricks_won_ = is_trick_complete() ? count_declarer_tricks() : count_declarer_tricks_before();
  Total = new owl::TComboBox(this, IDC_CL_TOTAL);
  Rest = new owl::TComboBox(this, IDC_CL_REST);
  const int buttons[] = {IDC_CL_CHECK, IDC_CL_CLAIM};
  add_buttons(this, buttons);
  OnCommand(IDC_CL_CLAIM, [this] { CmClaim(); });
  OnCommand(IDC_CL_CHECK, [this] { CmCheckClaim(); });
  OnCommand(IDC_CL_HELP, [this] { show_dialog_help(this, "claim-concede"); });
}

void TClaimConcedeDlg::SetupWindow() {
  int left = count_tricks_left();
  bool no_card_yet = get_trick_number() == 0 && get_trick_position() == 0;
  TDialog::SetupWindow();
  set_dialog_texts(this);
  // A check needs an installed function, a game mode other than 1 and at least one card played.
  enable_item(this, IDC_CL_CHECK, claim_check && get_game_mode() != 1 && !no_card_yet);
  std::vector<std::string> totals, rests;
  make_claim_entries(left, tricks_won_, &totals, &rests);
  for (const std::string& t : totals) Total->AddString(t.c_str());
  for (const std::string& r : rests) Rest->AddString(r.c_str());
}

bool TClaimConcedeDlg::ReadClaim() {
  int claim = read_claim_entries(Total->GetText(), Rest->GetText(), tricks_won_);
  if (claim < 0) {
    message_beep(0);
    return false;
  }
  *claim_ = claim;
  return true;
}

void TClaimConcedeDlg::CmClaim() {
  if (ReadClaim()) CloseWindow(IDOK);
}

void TClaimConcedeDlg::CmCheckClaim() {
  // ReadClaim has already stored the claim when the check runs, so after a refusal the caller's
  // variable holds the refused number; it counts only when the dialog ends with IDOK.
  if (!ReadClaim() || !claim_check) return;
  advance_trick_turn(true);
  int seat = get_seat_to_play();
  begin_wait_cursor();
  adv_player_msg(seat, 42, "C");
  end_wait_cursor();
  if (claim_check(seat, *claim_))
    CloseWindow(IDOK);
  else
    show_message_box(this, 0, MB_OK, TEXT_CLAIM_REFUSED);
}

bool open_claim_dialog(owl::TWindow* parent, int* claim) {
  TClaimConcedeDlg dialog(parent, claim);
  return dialog.Execute() == IDOK;
}
