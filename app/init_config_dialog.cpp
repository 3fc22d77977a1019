/*
 * Shows the first-run explanation and, on OK, runs the two settings steps one after the other
 * before the first run is recorded as done. The steps sit in a replaceable table of function
 * pointers, and a null step is skipped. The state given at construction selects the texts, the
 * buttons and whether the program ends afterwards.
 */
#include "app/init_config_dialog.h"

#include "app/document_table.h"
#include "biddingui/bidding_system_dialog.h"
#include "core/log.h"
#include "core/texts.h"
#include "dialogs/strength_dialog.h"
#include "files/config_writer.h"
#include "platform/application.h"
#include "winkit/layout.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

namespace {
// The first run chooses one bidding system for both pairs.
void choose_first_bidding_system(owl::TWindow* parent) { open_bidding_system_dialog(parent, true); }
InitConfigSteps steps = {choose_first_bidding_system, open_playing_strength_dialog};
}

void set_init_config_steps(const InitConfigSteps& s) { steps = s; }

// The lines take consecutive texts from here: INIT_BY_CONFIG shows 273 to 277.
int init_config_first_text(int state) {
  switch (state) {
    case INIT_BY_OPTION: return 267;
    case INIT_BY_CONFIG: return 273;
    default: return 279;
  }
}

TInitConfigDlg::TInitConfigDlg(owl::TWindow* parent, int state)
    : owl::TDialog(parent, IDD_INIT_CONFIG, get_language_module()), state_(state) {
  for (int i = 0; i < INIT_LINES; i++) lines[i] = new owl::TStatic(this, IDC_INIT_LINE_FIRST + i);
  ok = new owl::TButton(this, IDOK);
  cancel = new owl::TButton(this, IDCANCEL);
}

void TInitConfigDlg::SetupWindow() {
  owl::TDialog::SetupWindow();
  set_dialog_texts(this);
  int first = init_config_first_text(state_);
  char text[257];
  for (int i = 0; i < INIT_LINES; i++) lines[i]->SetText(copy_text_by_id(first + i, text, sizeof text));
  // Started by the option or the configuration, the dialog offers no Cancel button.
  if (state_ == INIT_BY_OPTION || state_ == INIT_BY_CONFIG) cancel->Show(SW_HIDE);
  owl::TRect r = GetWindowRect();
  int w = r.Width(), h = r.Height();
  // Centred, then 10 pixels to the left: 400 spare pixels give 190. Below 24 spare pixels x is 1,
  // so it cannot turn negative.
  int x = screen_width() - w < 24 ? 1 : (screen_width() - w) / 2 - 10;
  SetWindowPos(x, (screen_height() - h) / 3, 0, 0, owl::SWP_NOSIZE | owl::SWP_NOZORDER);
}

void TInitConfigDlg::CmOk() {
  // The dialog stays open behind the steps, so its texts and buttons go first and OK cannot be
  // pressed again.
  for (owl::TStatic* line : lines) line->SetText(" ");
  ok->Show(SW_HIDE);
  cancel->Show(SW_HIDE);
  owl::TApplication* app = owl::TApplication::Current();
  owl::TWindow* main = app ? app->GetMainWindow() : nullptr;
  if (steps.bidding_system) steps.bidding_system(main);
  if (!get_skip_init_playing_strength() && steps.playing_strength) steps.playing_strength(main);
  store_init_config(true);
  if (state_ == INIT_FROM_MENU && show_message_box(this, 2, MB_YESNO, 138) == IDYES) owl::PostQuitMessage(0);
  if (state_ == INIT_BY_OPTION) show_message_box(this, 0, MB_OK, 134);
  EndDialog(IDOK);
}

int open_init_config_dialog(owl::TWindow* parent, int state) {
  TInitConfigDlg dialog(parent, state);
  int result = dialog.Execute();
  log_message(LOG_DEBUG, "- first-run configuration (state %d): %d\n", state, result);
  // The program ends here after Cancel as well as OK.
  if (state == INIT_BY_OPTION) owl::PostQuitMessage(0);
  return result;
}
