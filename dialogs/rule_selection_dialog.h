// Which set of bidding-rule files the bidding engine loads at the next start:
// the system's, the adapted, the user's or a test set with a free suffix.
#pragma once
#include <cstdint>
#include <string>
#include "platform/dialog.h"

enum : int {
  IDD_RULE_SELECTION = 48, IDC_RULES_SYSTEM = 160, IDC_RULES_ADAPTED = 161, IDC_RULES_USER = 162,
  IDC_RULES_TEST = 163, IDC_RULES_SUFFIX = 164
};

// The button and the suffix text shown for the rule folder's suffix.
int rule_button_for_suffix(bool default_suffix, const std::string& suffix);
// The suffix the chosen button stands for; true when it is to be stored: a
// choice other than the one at set-up, or a test suffix that differs from the
// one shown.
bool rule_suffix_to_store(int chosen, int at_setup, const std::string& test_text, const std::string& setup_suffix,
                          std::string* suffix);

class TBidRuleSelDlg : public owl::TDialog {
 public:
  TBidRuleSelDlg(owl::TWindow* parent, uint8_t* stored);
  ~TBidRuleSelDlg() override;
  void SetupWindow() override;

  // Response table: IDOK CmOk, IDHELP help "bidrule-sel".
  void CmOk() override;

 private:
  void ResponseTable();
  uint8_t* stored_;
  int selected_ = IDC_RULES_SYSTEM;
  std::string suffix_;
};

void open_bidding_rule_dialog(owl::TWindow* parent);
