/*
 * Fills one list box either with the pairs' results on a board or, when the board is null, with
 * the ranking of all pairs from the match table. The rows are built elsewhere and only added here.
 */
#include "scores/pair_results.h"

#include <string>

#include "core/match_table.h"
#include "core/texts.h"
#include "platform/controls.h"
#include "scores/score_layout.h"
#include "winkit/message_box.h"
#include "winkit/window_utils.h"

TPairResults::TPairResults(owl::TWindow* parent, MatchBoard* shown)
    : owl::TDialog(parent, 82, get_program_module()), board(shown) {
  list = new owl::TListBox(this, 111);
}

// Resets the match table's window_board when the dialog goes, if a table exists.
TPairResults::~TPairResults() {
  if (MatchTable* t = get_match_table()) t->window_board = 0;
}

void TPairResults::SetupWindow() {
  owl::TDialog::SetupWindow();
  set_dialog_texts(this);
  std::string caption = GetCaption().substr(0, 384) + " : ";
  caption += board ? (board->key ? board->key : "") : get_fixed_text(45);
  SetCaption(caption.c_str());
  list->SetTabStops({200, 275, 300});
  std::vector<std::string> rows;
  if (board) {
    rows = board_pair_rows(*board);
  } else {
    // The ranking replaces one heading and blanks two others.
    SetDlgItemText(113, get_fixed_text(47));
    SetDlgItemText(115, " ");
    SetDlgItemText(117, " ");
    if (const MatchTable* t = get_match_table()) rows = ranking_rows(*t);
  }
  for (const std::string& row : rows) list->AddString(row.c_str());
}

void run_pair_results(owl::TWindow* parent, MatchBoard* board) {
  TPairResults dialog(parent, board);
  dialog.Execute();
}
