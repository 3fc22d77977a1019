// Preferences: mouse handling (forced cards, which calls need a confirmation).
#pragma once
#include "dialogs/preference_page.h"

class TPrefMouse : public TPreferencePage {
 public:
  explicit TPrefMouse(owl::TPropertySheet* sheet);
  void SetupWindow() override;
  // Response table: clicks on 101-105 mark the page changed.
  bool Apply() override;
};
