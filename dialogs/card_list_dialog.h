// The kind of evaluation text for the seat to play.
#pragma once
#include "platform/dialog.h"

enum : int { IDD_CARD_LIST = 31 };

class TCardListDlg : public owl::TDialog {
 public:
  TCardListDlg(owl::TWindow* parent, int seat, int* kind);
  ~TCardListDlg() override;
  void SetupWindow() override;

  // Response table: IDOK CmOk, IDHELP help "card-list-select".
  void CmOk() override;

 private:
  void ResponseTable();
  int seat_;
  int* kind_;
};

bool open_card_list_dialog(owl::TWindow* parent, int seat, int* kind);
