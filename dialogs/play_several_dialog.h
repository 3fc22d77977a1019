// Several deals in a row: how many the computer plays by itself and whether
// the run begins with a new deal rather than the deal now shown.
#pragma once
#include "platform/dialog.h"

enum PlaySeveralIds { IDD_PLAY_SEVERAL = 121, IDC_PS_COUNT = 101, IDC_PS_NEW_DEAL = 102, IDC_PS_HELP = 9 };

// The most deals one run takes.
const int PLAY_SEVERAL_MAX = 999;

// The count typed: 1..PLAY_SEVERAL_MAX, or 0 when the text is no such number.
int parse_play_several_count(const char* text);

class TPlaySeveralDlg : public owl::TDialog {
 public:
  TPlaySeveralDlg(owl::TWindow* parent, int* count, bool* new_deal);
  void SetupWindow() override;
  // Response table: 1 OK (a count outside the range is refused with a
  // message and the dialog stays), 9 help.
  void CmOk() override;

 private:
  int* count_;
  bool* new_deal_;
};

// True on OK with the count and the new-deal flag; both stay for the next use.
bool open_play_several_dialog(owl::TWindow* parent, int* count, bool* new_deal);
