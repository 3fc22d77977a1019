// Preferences: how the hands are shown and how fast played cards move. A
// click remembers the redraw that its setting needs; Apply does the last one.
#pragma once
#include "dialogs/preference_page.h"

enum : int {
  REDRAW_NONE = 0, REDRAW_SUIT_ORDER = 1, REDRAW_HAND_PLACES = 2, REDRAW_NS_LAYOUT = 3, REDRAW_PLAY_WINDOW = 4,
  REDRAW_PLAY_WINDOW_ERASE = 5, IDC_CARD_SPEED = 120
};

class TPrefHDisplay : public TPreferencePage {
 public:
  explicit TPrefHDisplay(owl::TPropertySheet* sheet);
  void SetupWindow() override;
  // Response table: clicks on the check boxes mark the page changed and set
  // the pending redraw.
  bool Apply() override;

  int PendingRedraw = REDRAW_NONE;
};
