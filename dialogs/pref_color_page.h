// Preferences: the colour scheme, display enhancements and the card set.
#pragma once
#include "dialogs/preference_page.h"

enum : int { IDC_SCHEME_FIRST = 181, SCHEMES = 7, IDC_CARDS_B = 197, IDC_CARDS_C = 199 };

class TPrefColor : public TPreferencePage {
 public:
  explicit TPrefColor(owl::TPropertySheet* sheet);
  void SetupWindow() override;
  // Response table: clicks on every control mark the page changed.
  bool Apply() override;

  char CardSet = 'A';
};
