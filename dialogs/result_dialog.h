// The result entry: before the auction of a shown deal, the user types a
// contract, its declarer and optionally its result; the deal is then played
// from that contract or scored as finished.
#pragma once
#include <string>
#include <vector>

#include "platform/dialog.h"

namespace owl {
class TComboBox;
class TEdit;
}  // namespace owl

enum ResultIds { IDD_ENTER_RESULT = 84, IDC_ER_RESULT = 203, IDC_ER_SCORE = 204, IDC_ER_COMPUTE = 205,
                 IDC_ER_CONTRACT = 280, IDC_ER_DECLARER = 281, IDC_ER_HELP = 9 };

// " = ", then +1, -1 ... +6, -6, then -7 .. -13.
std::vector<std::string> make_result_entries();
// The result box's text: false when it holds no result (empty, or a blank
// not followed by '='); else the offset against the contract.
bool parse_result_text(const std::string& text, int* offset);
// The declaring side's tricks, 6 + level + offset; -1 outside 0..13.
int result_tricks(int level, int offset);

// Answers of ReadResult.
enum ResultKind { RESULT_REFUSED = 0, RESULT_CONTRACT = 1, RESULT_SCORED = 2 };

class TEnterResultDlg : public owl::TDialog {
 public:
  explicit TEnterResultDlg(owl::TWindow* parent);
  void SetupWindow() override;
  // Response table: 1 OK (apply), 205 preview the score, 9 help.
  void CmOk() override;
  void CmComputeScore();
  // Reads the entry; apply changes the game, else the score is only shown.
  int ReadResult(bool apply);

  owl::TEdit* Contract;
  owl::TComboBox* Declarer;
  owl::TComboBox* Result;
  owl::TEdit* Score;
};

void open_enter_result_dialog(owl::TWindow* parent);
