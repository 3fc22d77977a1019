// The multiple-play dialog: how many deals the computer plays by itself, new
// deals or the boards of the current match table.
#pragma once
#include <cstdint>
#include "platform/dialog.h"

enum : int { IDD_MULTIPLAY = 64, IDC_MULTI_COUNT = 112, IDC_MULTI_NEW = 120, IDC_MULTI_MATCH = 121 };

class TMultiPlayDlg : public owl::TDialog {
 public:
  TMultiPlayDlg(owl::TWindow* parent, int* count, uint8_t* match_boards);
  ~TMultiPlayDlg() override;
  void SetupWindow() override;

  // Response table: IDOK CmOk, IDHELP help "multiplay".
  void CmOk() override;

 private:
  void ResponseTable();
  int* count_;
  uint8_t* match_boards_;
};

bool open_multiplay_dialog(owl::TWindow* parent, int* count, uint8_t* match_boards);
