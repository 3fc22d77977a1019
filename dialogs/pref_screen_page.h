// Preferences: the main window's size and the place of the explanation box;
// a change applies from the next start, which the page offers at once.
#pragma once
#include "dialogs/preference_page.h"

enum : int { IDC_AUTO_SIZE = 111, IDC_SCREEN_CX = 112, IDC_SCREEN_CY = 113, IDC_EXPL_POS_FIRST = 120 };

class TPrefScreen : public TPreferencePage {
 public:
  explicit TPrefScreen(owl::TPropertySheet* sheet);
  void SetupWindow() override;
  // Response table: 111 marks changed and enables the size fields, text
  // changes in 112 and 113 mark changed.
  bool Apply() override;

  int ShownCx = 0, ShownCy = 0, ShownPosition = 0;

 private:
  void EnableSize();
};
