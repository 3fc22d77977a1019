/*
 * Turns a typed contract, declarer and optional result into game state. Both buttons go through
 * ReadResult: computing sets the contract temporarily, shows the score and restores the auction,
 * while OK leaves the contract in place. OK then ends the deal by a claim if there was a result,
 * or ends the bidding so that the deal goes on from the contract. A refused entry leaves the
 * dialog open.
 */
#include "dialogs/result_dialog.h"

#include <cstdio>
#include <cstdlib>

#include "core/auction.h"
#include "game/game_driver.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/score.h"
#include "core/tricks.h"
#include "core/types.h"
#include "dialogs/dialog_kit.h"
#include "platform/controls.h"
#include "table/play_window.h"
#include "table/table_window.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

namespace {
const int TEXT_NO_CONTRACT = 68;
const int TEXT_NO_SEAT = 328;
const int WARNING = 3;
}  // namespace

// Gives 1 + 12 + 7 = 20 entries. Overtricks stop at +6 because a contract at level 1 already needs
// 7 of the 13 tricks; undertricks go to -13, which is level 7 with no trick made.
std::vector<std::string> make_result_entries() {
  std::vector<std::string> entries = {" = "};
  char text[8];
  for (int n = 1; n <= 13; n++) {
    if (n <= 6) {
      snprintf(text, sizeof text, "%+d", n);
      entries.push_back(text);
    }
    snprintf(text, sizeof text, "%+d", -n);
    entries.push_back(text);
  }
  return entries;
}

bool parse_result_text(const std::string& text, int* offset) {
  std::string t = text.substr(0, 7);
  if (t.empty()) return false;
  if (t[0] == ' ') {
    if (t.size() < 2 || t[1] != '=') return false;
    *offset = 0;
    return true;
  }
  *offset = atoi(t.c_str());
  return true;
}

// Level 4 with offset -1 gives 9 tricks; level 6 with offset +2 would need 14 and gives -1.
int result_tricks(int level, int offset) {
  int tricks = 6 + level + offset;
  return tricks < 0 || tricks > 13 ? -1 : tricks;
}

TEnterResultDlg::TEnterResultDlg(owl::TWindow* parent) : TDialog(parent, IDD_ENTER_RESULT, get_language_module()) {
  Contract = new owl::TEdit(this, IDC_ER_CONTRACT);
  Declarer = new owl::TComboBox(this, IDC_ER_DECLARER);
  Result = new owl::TComboBox(this, IDC_ER_RESULT);
  Score = new owl::TEdit(this, IDC_ER_SCORE);
  const int buttons[] = {IDOK, IDC_ER_COMPUTE};
  add_buttons(this, buttons);
  OnCommand(IDC_ER_COMPUTE, [this] { CmComputeScore(); });
  OnCommand(IDC_ER_HELP, [this] { show_dialog_help(this, "enter-result"); });
}

void TEnterResultDlg::SetupWindow() {
  TDialog::SetupWindow();
  Score->SetReadOnly(true);
  set_dialog_texts(this);
  for (int seat = 0; seat < 4; seat++) {
    char letter[2] = {lang_seat_letter(seat), 0};
    Declarer->AddString(letter);
  }
  for (const std::string& entry : make_result_entries()) Result->AddString(entry.c_str());
  // The entry is usable only while the deal is shown; in other states the dialog opens with both
  // buttons disabled.
  bool shown = get_gstat() == GSTAT_DEAL_SHOWN;
  enable_item(this, IDOK, shown);
  enable_item(this, IDC_ER_COMPUTE, shown);
}

int TEnterResultDlg::ReadResult(bool apply) {
  int multiplier = 1;
  int code = parse_contract_text(Contract->GetText().substr(0, 63).c_str(), &multiplier);
  if (code == 0 || code == NONE) {
    show_message_box(this, WARNING, MB_OK, TEXT_NO_CONTRACT);
    return RESULT_REFUSED;
  }
  std::string letter = Declarer->GetText();
  // An empty box must not be indexed, so it becomes NONE and is refused by the seat check like an
  // unknown letter.
  int seat = letter.empty() ? NONE : lang_seat_letter_to_index(letter[0]);
  if (!valid_seat(seat)) {
    show_message_box(this, WARNING, MB_OK, TEXT_NO_SEAT);
    return RESULT_REFUSED;
  }
  // The level is in the high four bits and the strain in the low four: 0x43 is level 4, strain 3.
  // A code with level 0 gets past the check above but never has a result.
  int level = code >> 4, strain = code & 15;
  int offset = 0;
  // A passed-out deal has no result to enter.
  bool has_result = level > 0 && parse_result_text(Result->GetText(), &offset);
  // A preview without a result has no score to show and ends quietly, while OK accepts the bare
  // contract.
  if (!has_result && !apply) return RESULT_REFUSED;
  int tricks = has_result ? result_tricks(level, offset) : 0;
  if (tricks < 0) {
    show_message_box(this, WARNING, MB_OK, TEXT_NO_CONTRACT);
    return RESULT_REFUSED;
  }
  // The setters below write to the game's own auction state, so a preview saves it first and
  // restores it before returning. No return may be added between the two.
  if (!apply) save_auction();
  set_contract_strain(strain);
  set_contract_level(level);
  // The contract, doubling and declarer must be set before the score is worked out from them.
  set_double_state(multiplier);
  set_declarer(seat);
  if (has_result) {
    int score = enter_to_match_table(is_seat_vulnerable(seat) ? 1 : 0, tricks, true);
    Score->SetText(std::to_string(score).c_str());
  }
  if (!apply) {
    restore_auction();
    return has_result ? RESULT_SCORED : RESULT_CONTRACT;
  }
  if (!has_result) return RESULT_CONTRACT;
  // The opening leader comes first: the tricks are counted from the lead on.
  enter_gstat(GSTAT_LEAD_DUE);
  set_first_leader(next_seat(seat));
  advance_trick_turn(true);
  enter_gstat(GSTAT_PLAY);
  claim_remaining_tricks(tricks);
  return RESULT_SCORED;
}

void TEnterResultDlg::CmComputeScore() { ReadResult(false); }

void TEnterResultDlg::CmOk() {
  int kind = ReadResult(true);
  if (kind == RESULT_REFUSED) return;
  if (kind == RESULT_SCORED) {
    TTable* table = get_main_table();
    // The table may be absent, so both calls are guarded. BeginClaim and EndClaim must enclose
    // end_by_claim as a pair.
    if (table) table->BeginClaim();
    end_by_claim(true);
    if (table) table->EndClaim();
  } else {
    enter_gstat(GSTAT_AUCTION);
    // The strain is read back from the state that ReadResult has just set; strain 7 ends the
    // bidding with 'N', any other with 'Y'.
    end_bidding(get_contract_strain() == 7 ? 'N' : 'Y');
  }
  TDialog::CmOk();
}

void open_enter_result_dialog(owl::TWindow* parent) {
  TEnterResultDlg dialog(parent);
  dialog.Execute();
}
