// The preferences sheet: seven pages, applied when the user presses OK or
// the apply button (pages never shown are not applied).
#pragma once
#include "platform/propsheet.h"

enum : int { PREF_PAGES = 7, MSG_SELECT_PAGE = 0x0400 + 101 };

class TPreferencesDlg : public owl::TPropertySheet {
 public:
  TPreferencesDlg(owl::TWindow* parent, const char* caption);
  ~TPreferencesDlg() override;
  // Switches to the start page (once) after the sheet is shown.
  void SetupWindow() override;
};

// The page the next sheet opens with (0..6, -1 the first page).
void set_preferences_start_page(int page);
void open_preferences_dialog(owl::TWindow* parent);
