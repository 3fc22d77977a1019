// The language of the user interface: stored in the base configuration, used
// from the next start.
#pragma once
#include <cstdint>
#include "platform/dialog.h"

enum : int { IDD_LANGUAGE = 26, IDC_LANG_ENGLISH = 300 };

// The radio button of a language index 0..5 (Polish stands apart at 308).
int language_button(int language);

class TLanguageDlg : public owl::TDialog {
 public:
  TLanguageDlg(owl::TWindow* parent, int* language, uint8_t about_box);
  ~TLanguageDlg() override;
  void SetupWindow() override;

  // Response table: IDOK CmOk, IDHELP help "language" (in the about box text 132).
  void CmOk() override;

 private:
  void ResponseTable();
  int* language_;
  uint8_t about_box_;
};

void open_language_dialog(owl::TWindow* parent, uint8_t about_box);
