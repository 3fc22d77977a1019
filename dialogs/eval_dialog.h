// The evaluation choice: a viewing seat and an evaluated seat on a 4 x 4
// grid, and during the play the kind of evaluation text for the seat to play.
#pragma once
#include <cstdint>
#include "platform/dialog.h"

enum : int {
  IDD_EVAL = 29, IDD_EVAL_PLAY = 30, IDC_EVAL_GRID = 201, IDC_BEST_KNOWLEDGE = 251,
  IDC_KIND_MEANING = 255, IDC_KIND_BLIND = 256, IDC_KIND_OPEN = 257, IDC_KIND_SEAT = 258
};

// The kind buttons a seat may use: 255 never for the declaring side; in a
// tournament never 257, and none for a remote seat. Shared with the card list.
void apply_eval_kind_rule(owl::TWindow* dialog, int seat);
// 0, or 1..3 by the checked kind button (a later one wins).
int checked_eval_kind(const owl::TWindow* dialog);

class TEvalDlg : public owl::TDialog {
 public:
  TEvalDlg(owl::TWindow* parent, int* row, int* column, uint8_t same_seat, uint8_t* best, int seat_to_play,
           int* kind, const int* barred_rows, const int* barred_columns);
  ~TEvalDlg() override;
  void SetupWindow() override;

  // Response table: IDOK CmOk, 251 CmBestKnowledge, IDHELP help.
  void CmOk() override;
  void CmBestKnowledge();

 private:
  void ResponseTable();
  int* row_;
  int* column_;
  uint8_t same_seat_;
  uint8_t* best_;
  int seat_to_play_;
  int* kind_;
  const int* barred_rows_;
  const int* barred_columns_;
};

bool open_eval_dialog(owl::TWindow* parent, int* row, int* column, uint8_t same_seat, uint8_t* best,
                      int seat_to_play, int* kind, const int* barred_rows, const int* barred_columns);
