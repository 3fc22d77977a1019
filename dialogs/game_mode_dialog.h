// The game mode dialog: Play, Tournament or Mini, and in a tournament the
// one seat played at this computer, by the user or by the computer.
#pragma once
#include "platform/dialog.h"

enum : int {
  IDD_GAME_MODE = 77,
  IDC_MODE_PLAY = 143, IDC_USER_PLAYS_SEAT = 144, IDC_MODE_MINI = 145,
  IDC_SEAT_NORTH = 162, IDC_SEAT_EAST = 175, IDC_SEAT_SOUTH = 188, IDC_SEAT_WEST = 201
};

class TOnePlayerDlg : public owl::TDialog {
 public:
  explicit TOnePlayerDlg(owl::TWindow* parent);
  ~TOnePlayerDlg() override;
  void SetupWindow() override;

  // Response table: IDOK CmOk, IDHELP help "one-player".
  void CmOk() override;

  int GameMode;
  int LocalSeat = 255;

 private:
  void ResponseTable();
};

// True on OK.
bool open_one_player_dialog(owl::TWindow* parent);
