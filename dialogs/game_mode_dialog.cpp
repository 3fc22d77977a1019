/*
 * Shows the game mode and, for mode 1, the local seat, and writes both back to the game state on
 * OK. Mode 1 has no button of its own here: it is shown by a checked seat, and it results when
 * neither Mini nor Play is checked. LocalSeat is 255 while no seat is known.
 */
#include "dialogs/game_mode_dialog.h"

#include "core/game_state.h"
#include "winkit/dialog_items.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

using namespace owl;

namespace {
const int SEAT_BUTTONS[4] = {IDC_SEAT_NORTH, IDC_SEAT_EAST, IDC_SEAT_SOUTH, IDC_SEAT_WEST};
}

TOnePlayerDlg::TOnePlayerDlg(TWindow* parent)
    : TDialog(parent, IDD_GAME_MODE, get_language_module()), GameMode(get_game_mode()) {
  if (GameMode == 1)
    for (int s = 0; s < 4; s++)
      if (get_player_type(s) != KIND_EXTERN) LocalSeat = s;
  wrap_radio_buttons(this, {IDC_MODE_PLAY, IDC_MODE_MINI});
  wrap_radio_buttons(this, {IDC_SEAT_NORTH, IDC_SEAT_EAST, IDC_SEAT_SOUTH, IDC_SEAT_WEST});
  wrap_check_boxes(this, {IDC_USER_PLAYS_SEAT});
  ResponseTable();
}

TOnePlayerDlg::~TOnePlayerDlg() = default;

void TOnePlayerDlg::ResponseTable() {
  OnCommand(IDHELP, [this] { show_dialog_help(this, "one-player"); });
}

void TOnePlayerDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  if (GameMode == 0) set_checked(this, IDC_MODE_PLAY, true);
  if (GameMode == 2) set_checked(this, IDC_MODE_MINI, true);
  if (GameMode == 1 && LocalSeat < 4) {
    set_checked(this, SEAT_BUTTONS[LocalSeat], true);
    if (get_player_type(LocalSeat) == KIND_HUMAN) set_checked(this, IDC_USER_PLAYS_SEAT, true);
  }
}

void TOnePlayerDlg::CmOk() {
  // With no seat checked, LocalSeat keeps the value found by the constructor.
  for (int s = 0; s < 4; s++)
    if (is_checked(this, SEAT_BUTTONS[s])) LocalSeat = s;
  bool user_plays = is_checked(this, IDC_USER_PLAYS_SEAT);
  int mode = is_checked(this, IDC_MODE_MINI) ? 2 : is_checked(this, IDC_MODE_PLAY) ? 0 : 1;
  TDialog::CmOk();
  GameMode = mode;
  set_game_mode(mode);
  if (mode == 1) {
    // Only the chosen seat gets a new type here, and with LocalSeat still 255 the call is skipped.
    if (LocalSeat < 4) set_player_type(LocalSeat, user_plays ? KIND_HUMAN : KIND_COMPUTER, 'U');
  } else {
    // Outside mode 1 a seat left checked has no meaning, so it is forgotten.
    LocalSeat = 255;
  }
}

bool open_one_player_dialog(TWindow* parent) {
  TOnePlayerDlg dlg(parent);
  return dlg.Execute() == IDOK;
}
