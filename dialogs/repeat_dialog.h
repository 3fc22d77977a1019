// The repeat dialog: how the current deal is played again and how the new
// result is scored, as option bits that the game controller keeps.
#pragma once
#include "platform/dialog.h"

enum RepeatBits {
  REPEAT_AUCTION = 0x01,
  REPEAT_PLAY = 0x02,
  REPEAT_OWN_PLAYERS = 0x04,
  REPEAT_BY_COMPUTER = 0x08,
  REPEAT_AUTO_PLAY = 0x10,
  REPEAT_SCORE = 0x20,
  REPEAT_REPLACE = 0x40,
  REPEAT_SECOND = 0x80,
};
// The check box of bit n is 181 + n.
enum RepeatIds { IDD_REPEAT = 120, IDC_RP_FIRST = 181, IDC_RP_SCORE = 186, IDC_RP_REPLACE = 187,
                 IDC_RP_SECOND = 188, IDC_RP_HELP = 9 };

// What the choices depend on.
struct RepeatContext {
  bool rubber = false;
  bool last_has_second = false;
  int comparison = 2;  // 0 closed room, 1 results of file, 2 none
  bool play_start = false;
  bool free_comparison = true;
};
RepeatContext current_repeat_context();
// The flags the dialog opens with, and whether the second result is barred.
int prepare_repeat_flags(int flags, const RepeatContext& ctx, bool* second_barred);

// The three scoring boxes (186 score entry, 187 replace, 188 second result).
struct RepeatScoreBoxes {
  bool checked[3];
  bool enabled[3];
};
// Runs the interlock after the user clicked box id (its new state is in boxes).
void repeat_interlock(RepeatScoreBoxes* boxes, int id, bool free_comparison, bool second_barred);

class TRepeatDlg : public owl::TDialog {
 public:
  TRepeatDlg(owl::TWindow* parent, int* flags, bool second_barred, const RepeatContext& ctx);
  void SetupWindow() override;
  // Response table: 186, 187, 188 interlocks, 1 OK, 9 help.
  void CmOk() override;
  void CmScoreBox(int id);

 private:
  int* flags_;
  bool second_barred_;
  RepeatContext ctx_;
};

// True on OK, and only then the flags are written.
bool open_repeat_dialog(owl::TWindow* parent, int* flags);
