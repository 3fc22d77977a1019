// Preferences: the bidding display (where it starts, alerts, bid
// information) and the size of the bidding box.
#pragma once
#include "dialogs/preference_page.h"

class TPrefBDisplay : public TPreferencePage {
 public:
  explicit TPrefBDisplay(owl::TPropertySheet* sheet);
  void SetupWindow() override;
  // Response table: clicks on every control mark the page changed.
  bool Apply() override;
};
