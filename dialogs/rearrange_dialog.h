// The rearrange dialog: keep some hands and deal the rest again, rotate the
// hands, exchange a hand with the next one, or exchange two suits.
#pragma once
#include "platform/dialog.h"

enum RearrangeIds { IDD_REARRANGE = 28, IDC_RA_HELP = 9 };

// The six values handed to rearrange_deal, in its order.
struct RearrangeChoice {
  int seat1 = 255;
  int seat2 = 255;
  int suit_a = 255;
  int suit_b = 255;
  int rotation = 0;
  int swap_seat = 255;
};
// What a checked radio button stores; false for an id of none.
bool apply_rearrange_button(int id, RearrangeChoice* choice);

class TRearrangeDlg : public owl::TDialog {
 public:
  TRearrangeDlg(owl::TWindow* parent, RearrangeChoice* choice);
  void SetupWindow() override;
  // Response table: 1 OK, 9 help.
  void CmOk() override;

 private:
  RearrangeChoice* choice_;
};

bool open_rearrange_dialog(owl::TWindow* parent, RearrangeChoice* choice);
