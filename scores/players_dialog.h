// TPlayersDlg: the game mode and, per seat, the player kind, how its hand is
// shown here and the player's name. Only what the user changed goes back to
// the game (the names always); the kind before the view.
#pragma once
#include "platform/dialog.h"

enum PlayersIds : int {
  IDD_PLAYERS = 1,
  IDC_MODE_TOURNAMENT = 142,
  IDC_MODE_PLAY = 143,
  IDC_MODE_MINI = 145,
  CM_DEFAULT_NAMES = 190,
  CM_PLAYERS_HELP = 9,
};

// Per seat (North, East, South, West): the kind buttons Human, Computer,
// Extern, the view buttons automatic, visible, invisible, when needed, and
// the name edit.
extern const int kKindHumanIds[4];
extern const int kKindComputerIds[4];
extern const int kKindExternIds[4];
extern const int kViewIds[4][4];
extern const int kNameIds[4];

class TPlayersDlg : public owl::TDialog {
 public:
  explicit TPlayersDlg(owl::TWindow* parent);
  void SetupWindow() override;
  // Response table: 142, 143, 145 the mode buttons, 190 default names, 1 OK, 9 help.
  void CmMode(int mode);
  void CmDefaultNames();
  void CmOk() override;

  int GameMode;
  int Kind[4];
  int View[4];
  int ShownMode;

 private:
  void ResponseTable();
  void CheckKind(int seat, int kind);
};

bool open_players_dialog(owl::TWindow* parent);
