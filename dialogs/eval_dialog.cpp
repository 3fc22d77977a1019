/*
 * Lets the user pick one cell of a 4 x 4 grid and, when the seat to play is below 4, a kind of
 * evaluation. That seat number also selects the template, so the kind buttons are touched only
 * when it is in range. SetupWindow disables the cells that may not be chosen, and CmOk writes the
 * result through the caller's pointers, with 255 in row and column when no cell is checked.
 */
#include "dialogs/eval_dialog.h"

#include "core/auction.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "winkit/dialog_items.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

using namespace owl;

namespace {
// Rows lie 100 ids apart, so row 2, column 3 is 201 + 200 + 3 = 404. The gap after 204 leaves room
// for the other controls at 251 to 258.
int grid_id(int row, int column) { return IDC_EVAL_GRID + 100 * row + column; }
}

void apply_eval_kind_rule(TWindow* dialog, int seat) {
  if (seat > 3) return;
  // The lowest bit of a seat is its side: seats 0 and 2 belong to side 0, seats 1 and 3 to side 1.
  if (get_declarer_side() == (seat & 1)) enable_item(dialog, IDC_KIND_MEANING, false);
  if (get_game_mode() == 1) {
    enable_item(dialog, IDC_KIND_OPEN, false);
    if (get_player_type(seat) == KIND_EXTERN) {
      enable_item(dialog, IDC_KIND_MEANING, false);
      enable_item(dialog, IDC_KIND_BLIND, false);
    }
  }
}

int checked_eval_kind(const TWindow* dialog) {
  int kind = 0;
  for (int k = 0; k < 3; k++)
    if (is_checked(dialog, IDC_KIND_MEANING + k)) kind = k + 1;
  return kind;
}

TEvalDlg::TEvalDlg(TWindow* parent, int* row, int* column, uint8_t same_seat, uint8_t* best, int seat_to_play,
                   int* kind, const int* barred_rows, const int* barred_columns)
    : TDialog(parent, seat_to_play < 4 ? IDD_EVAL_PLAY : IDD_EVAL, get_language_module()),
      row_(row), column_(column), same_seat_(same_seat), best_(best), seat_to_play_(seat_to_play),
      kind_(kind), barred_rows_(barred_rows), barred_columns_(barred_columns) {
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++) wrap_radio_buttons(this, {grid_id(r, c)});
  wrap_push_buttons(this, {IDC_BEST_KNOWLEDGE});
  if (seat_to_play_ < 4) wrap_radio_buttons(this, {IDC_KIND_MEANING, IDC_KIND_BLIND, IDC_KIND_OPEN});
  ResponseTable();
}

TEvalDlg::~TEvalDlg() = default;

void TEvalDlg::ResponseTable() {
  OnCommand(IDC_BEST_KNOWLEDGE, [this] { CmBestKnowledge(); });
  OnCommand(IDHELP, [this] { show_dialog_help(this, seat_to_play_ < 4 ? "eval-select-play" : "eval-select"); });
}

void TEvalDlg::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  if (!same_seat_) {
    // Without same_seat the two seats must differ, so the diagonal is disabled.
    for (int s = 0; s < 4; s++) enable_item(this, grid_id(s, s), false);
    show_item(this, IDC_BEST_KNOWLEDGE, false);
  }
  for (int i = 0; i < 4; i++) {
    // A missing array is read as 255, which the range tests below skip like any other entry
    // outside 0..3.
    int r = barred_rows_ ? barred_rows_[i] : 255, c = barred_columns_ ? barred_columns_[i] : 255;
    for (int k = 0; k < 4; k++) {
      if (r >= 0 && r < 4) enable_item(this, grid_id(r, k), false);
      if (c >= 0 && c < 4) enable_item(this, grid_id(k, c), false);
    }
  }
  if (seat_to_play_ < 4) {
    SetDlgItemText(IDC_KIND_SEAT, get_seat_name(seat_to_play_));
    apply_eval_kind_rule(this, seat_to_play_);
  }
}

void TEvalDlg::CmOk() {
  int row = 255, column = 255;
  // The break leaves only the inner loop; the test of row ends the outer one, so the first checked
  // cell counts.
  for (int r = 0; r < 4 && row == 255; r++)
    for (int c = 0; c < 4; c++)
      if (is_checked(this, grid_id(r, c))) {
        row = r;
        column = c;
        break;
      }
  int kind = seat_to_play_ < 4 ? checked_eval_kind(this) : 0;
  // The buttons are read before this call because it closes the dialog.
  TDialog::CmOk();
  *row_ = row;
  *column_ = column;
  *kind_ = kind;
}

// Ends the dialog through CmOk, so a checked cell and kind are still returned. A plain OK leaves
// *best_ as the caller set it.
void TEvalDlg::CmBestKnowledge() {
  *best_ = 1;
  CmOk();
}

bool open_eval_dialog(TWindow* parent, int* row, int* column, uint8_t same_seat, uint8_t* best,
                      int seat_to_play, int* kind, const int* barred_rows, const int* barred_columns) {
  TEvalDlg dlg(parent, row, column, same_seat, best, seat_to_play, kind, barred_rows, barred_columns);
  return dlg.Execute() == IDOK;
}
