// TInitConfigDlg: the first-run configuration. Five lines of explanation;
// OK leads through the bidding-system and playing-strength dialogs and then
// records in the base configuration that the first run is done. Why it is
// shown (the /i option, the base configuration, the menu) changes its
// texts, its buttons and what follows.
#pragma once
#include "platform/controls.h"
#include "platform/dialog.h"

enum InitConfigId : int { IDD_INIT_CONFIG = 60, IDC_INIT_LINE_FIRST = 11, INIT_LINES = 5 };
// Why the dialog is shown.
enum InitConfigState : int { INIT_NONE = 0, INIT_FROM_MENU = 1, INIT_BY_CONFIG = 2, INIT_BY_OPTION = 3 };

// The steps that OK runs; the program's are the settings dialogs (tests put
// their own).
struct InitConfigSteps {
  void (*bidding_system)(owl::TWindow* parent);
  void (*playing_strength)(owl::TWindow* parent);
};
void set_init_config_steps(const InitConfigSteps& steps);
// The first of the five texts for the state (267, 273 or 279).
int init_config_first_text(int state);

class TInitConfigDlg : public owl::TDialog {
 public:
  TInitConfigDlg(owl::TWindow* parent, int state);
  void SetupWindow() override;
  // Response table: IDOK (CmOk), IDCANCEL (the dialog's own).
  void CmOk() override;

  owl::TStatic* lines[INIT_LINES] = {};
  owl::TButton* ok;
  owl::TButton* cancel;

 private:
  int state_;
};

// Runs the dialog for the state; after a start with /i the program ends.
// Answers the dialog's result.
int open_init_config_dialog(owl::TWindow* parent, int state);
