// Preferences: play delay, logging, network messages and other settings.
#pragma once
#include "dialogs/preference_page.h"

enum : int { IDC_PLAY_DELAY = 101, IDC_AUTOSAVE_ASK = 113, IDC_AUTOSAVE = 119, IDC_PROG_HINTS = 121 };

class TPrefGeneral : public TPreferencePage {
 public:
  explicit TPrefGeneral(owl::TPropertySheet* sheet);
  void SetupWindow() override;
  // Response table: a delay that differs from the shown one and clicks on
  // 103, 111, 113, 115, 117, 119 mark the page changed.
  bool Apply() override;

  int ShownDelay = 0;

 private:
  void EnableAutosaveAsk();
};
