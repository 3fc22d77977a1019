/*
 * Steps backwards and forwards through the rows of the running rubber. Rows are never erased while
 * the dialog works: only row_count moves, so a restore finds the old rows still in place behind
 * it. RubberEdit carries what the table itself does not hold between the steps, and
 * rubber_finish_edit settles the totals and ends the chance to restore. The dialog handlers only
 * call these steps, redraw the score window and refresh the buttons.
 */
#include "scores/edit_rubber.h"

#include <cstring>

#include "core/help.h"
#include "core/score.h"
#include "platform/controls.h"
#include "scores/score_child.h"
#include "winkit/message_box.h"
#include "winkit/text_window.h"
#include "winkit/window_utils.h"

bool rubber_take_back(RubberEdit& e) {
  RubberTable* t = get_rubber_table();
  if (!t || t->row_count <= 0) return false;
  t->rc_number++;
  if (t->finished) {
    e.was_finished = true;
    // Taken before the row goes and the points are worked out again, while total still holds the
    // finished result.
    e.finished_difference = t->total[0] - t->total[1];
    t->finished = 0;
  }
  t->row_count--;
  // row_count is already lowered, so it indexes the row just taken back; a game marked in that row
  // is no longer won.
  const RubberRow& row = t->rows[t->row_count];
  for (int side = 0; side < 2; side++)
    if (row.game_mark[side]) t->game_won[side] = 0;
  update_rubber_points();
  return true;
}

bool rubber_restore(RubberEdit& e) {
  RubberTable* t = get_rubber_table();
  if (!t) return false;
  // A clear is undone first and in one go; only after that do rows taken back singly return.
  if (e.saved_row_count > 0) {
    t->row_count = e.saved_row_count;
    e.saved_row_count = 0;
    update_rubber_points();
    return true;
  }
  if (t->rc_number <= 0 || t->row_count >= RUBBER_ROWS_MAX) return false;
  t->rc_number--;
  // Rows return in reverse order, so the one that finished the rubber is the last to come back,
  // when the count reaches 0.
  if (t->rc_number == 0 && e.was_finished) {
    e.was_finished = false;
    t->finished = 1;
  }
  const RubberRow& row = t->rows[t->row_count];
  t->row_count++;
  for (int side = 0; side < 2; side++)
    if (row.game_mark[side]) t->game_won[side] = 1;
  update_rubber_points();
  return true;
}

bool rubber_clear(RubberEdit& e) {
  RubberTable* t = get_rubber_table();
  if (!t || t->row_count <= 0) return false;
  if (t->finished) {
    e.was_finished = true;
    e.finished_difference = t->total[0] - t->total[1];
  }
  e.saved_row_count = t->row_count;
  t->row_count = 0;
  update_rubber_points();
  return true;
}

void rubber_finish_edit(RubberEdit& e) {
  RubberTable* t = get_rubber_table();
  if (!t) return;
  if (e.was_finished) {
    int ns = 0, ew = 0;
    get_rubber_totals(&ns, &ew);
    // The winner's side loses the difference again: with 300 to 800 it is -500, and an E/W total
    // of 1200 drops to 700.
    if (e.finished_difference <= 0)
      ew += e.finished_difference;
    else
      ns -= e.finished_difference;
    set_rubber_totals(ns, ew);
    e.was_finished = false;
  }
  t->rc_number = 0;
  if (t->row_count == 0) memset(t, 0, sizeof *t);
}

TEditRubber::TEditRubber(owl::TWindow* parent) : owl::TDialog(parent, 45, get_program_module()) {
  // The ids run on from IDC_RUBBER_RESTORE, so the index matches the order that UpdateButtons
  // relies on.
  for (int i = 0; i < 3; i++) buttons[i] = new owl::TButton(this, IDC_RUBBER_RESTORE + i);
  ResponseTable();
}

void TEditRubber::ResponseTable() {
  OnCommand(IDC_RUBBER_TAKE_BACK, [this] {
    if (rubber_take_back(edit)) invalidate_score_window();
    UpdateButtons();
  });
  OnCommand(IDC_RUBBER_RESTORE, [this] {
    if (rubber_restore(edit)) invalidate_score_window();
    UpdateButtons();
  });
  OnCommand(IDC_RUBBER_CLEAR, [this] {
    if (rubber_clear(edit)) invalidate_score_window();
    UpdateButtons();
  });
  OnCommand(IDOK, [this] {
    EndDialog(IDOK);
    rubber_finish_edit(edit);
    invalidate_score_window();
  });
  OnCommand(9, [this] {
    set_help_dialog(this);
    show_help_topic("edit-rubber", "");
  });
}

void TEditRubber::SetupWindow() {
  owl::TDialog::SetupWindow();
  set_dialog_texts(this);
  UpdateButtons();
}

// Restore is offered while rows wait to come back; take back and clear
// while rows are shown and no clear waits.
void TEditRubber::UpdateButtons() {
  RubberTable* t = get_rubber_table();
  bool rows = t && t->row_count > 0;
  bool waiting = edit.saved_row_count > 0 || (t && t->rc_number > 0);
  buttons[0]->EnableWindow(waiting);
  buttons[1]->EnableWindow(rows && edit.saved_row_count == 0);
  buttons[2]->EnableWindow(rows && edit.saved_row_count == 0);
}

void run_edit_rubber(owl::TWindow* parent) {
  TEditRubber dialog(parent);
  dialog.Execute();
}
