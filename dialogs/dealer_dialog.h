// The dealer dialog: dealer and vulnerability of the current deal, and in
// rubber scoring the part scores to be entered for both sides.
#pragma once
#include "platform/dialog.h"

namespace owl {
class TEdit;
}

enum DealerIds { IDD_SET_DEALER = 27, IDC_DL_EW_SCORE = 106, IDC_DL_NS_SCORE = 107, IDC_DL_HELP = 9 };
// Radio buttons by seat (North, East, South, West) and by vulnerability
// (none, N/S, E/W, both).
extern const int DEALER_BUTTONS[4];
extern const int VULNERABILITY_BUTTONS[4];

// The dealer and rearrange dialogs can be confirmed only outside a network
// client's game and without a result comparison.
bool may_change_deal_setup();

class TSetDealerDlg : public owl::TDialog {
 public:
  TSetDealerDlg(owl::TWindow* parent, int* dealer, int* vulnerability, int* ns_score, int* ew_score);
  void SetupWindow() override;
  // Response table: 1 OK, 9 help.
  void CmOk() override;

  owl::TEdit* NsScore;
  owl::TEdit* EwScore;

 private:
  int* dealer_;
  int* vulnerability_;
  int* ns_score_;
  int* ew_score_;
};

bool open_set_dealer_dialog(owl::TWindow* parent, int* dealer, int* vulnerability, int* ns_score, int* ew_score);
