/*
 * Edits one board of the live match table in a dialog: deleting the board or a result, changing
 * scores, swapping, and showing a deal. A change reaches the live table at once, then Changed
 * enables undo and invalidates the score window. Undo does not reverse single steps; it puts back
 * a full copy with its own texts and pair lists. A result is present when its number is above 0.
 * window_board counts from 1, with 0 for no selection, while edit_board counts from 0.
 */
#include "scores/edit_match.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/help.h"
#include "core/match_table.h"
#include "core/score.h"
#include "core/texts.h"
#include "platform/controls.h"
#include "scores/match_view.h"
#include "scores/number_dialog.h"
#include "scores/score_child.h"
#include "winkit/message_box.h"
#include "winkit/text_window.h"
#include "winkit/window_utils.h"

namespace {

// Every text field of a match table, pair results aside.
template <class F>
void for_each_text(MatchTable& t, F fn) {
  // fn gets each pointer by reference and may replace it. A text field left out here would stay
  // shared between the live table and the snapshot.
  for (MatchBoard& b : t.boards) {
    fn(b.key);
    fn(b.deal_text);
    for (MatchResult& r : b.result) {
      fn(r.contract);
      fn(r.deal_log);
    }
  }
  for (Participant& p : t.participants) {
    fn(p.name1);
    fn(p.name2);
  }
  fn(t.pi_text);
  fn(t.po_text);
  for (auto& side : t.names)
    for (const char*& name : side) fn(name);
  fn(t.deal_source);
  for (const char*& path : t.log_files) fn(path);
}

}  // namespace

MatchSnapshot::MatchSnapshot() {
  const MatchTable* live = get_match_table();
  if (!live) return;
  // This plain copy still shares texts and pair nodes with the live table; the steps below replace
  // them with ones the snapshot owns.
  copy.reset(new MatchTable(*live));
  for_each_text(*copy, [this](const char*& text) { text = Keep(text); });
  for (MatchBoard& b : copy->boards) {
    PairResult** link = &b.pairs;
    for (const PairResult* p = b.pairs; p; p = p->next) {
      // The links hold addresses of these elements, so pairs must be a container that does not
      // move its elements as it grows.
      pairs.push_back(*p);
      PairResult& own = pairs.back();
      for (const char*& name : own.names) name = Keep(name);
      own.contract = Keep(own.contract);
      own.next = nullptr;
      *link = &own;
      link = &own.next;
    }
    *link = nullptr;
  }
}

MatchSnapshot::~MatchSnapshot() = default;

const char* MatchSnapshot::Keep(const char* text) {
  if (!text) return nullptr;
  // The returned pointer must outlive later additions, so texts must not move its strings either:
  // a short string may keep its characters inside the object.
  texts.emplace_back(text);
  return texts.back().c_str();
}

void MatchSnapshot::RestoreInto() const {
  MatchTable* live = get_match_table();
  if (!copy || !live) return;
  *live = *copy;
  // The texts are stored anew because the snapshot's strings go away with it while the live table
  // stays. The snapshot itself is not altered, so it can be restored again.
  for_each_text(*live, [](const char*& text) { text = store_score_text(text); });
  for (MatchBoard& b : live->boards) {
    PairResult** link = &b.pairs;
    for (const PairResult* p = b.pairs; p; p = p->next) {
      auto* node = static_cast<PairResult*>(alloc_score_text(sizeof(PairResult)));
      // If no memory is left the list ends early, but the null written after the loop still closes
      // it.
      if (!node) break;
      *node = *p;
      for (const char*& name : node->names) name = store_score_text(name);
      node->contract = store_score_text(node->contract);
      node->next = nullptr;
      *link = node;
      link = &node->next;
    }
    *link = nullptr;
  }
}

void match_delete_board(int board, bool has_result1, bool has_result2) {
  MatchTable* t = get_match_table();
  if (!t || board < 0 || board >= t->board_count || board >= MATCH_BOARDS) return;
  MatchBoard& b = t->boards[board];
  if (has_result2) {
    renumber_results_after_delete(b.result[1].number);
    // Match points compare the two results, so both sides lose theirs when one result goes.
    b.result[0].points_ns = b.result[1].points_ns = 0;
    b.result[1].number = 0;
  }
  // The number is read only now, so it includes any change made by the renumbering above.
  if (has_result1) renumber_results_after_delete(b.result[0].number);
  int count = std::min(t->board_count, MATCH_BOARDS);
  // With five boards and index 1 deleted, boards 2 to 4 move to 1 to 3, slot 4 is zeroed and the
  // count becomes 4.
  for (int i = board; i + 1 < count; i++) t->boards[i] = t->boards[i + 1];
  memset(&t->boards[count - 1], 0, sizeof(MatchBoard));
  t->board_count = count - 1;
  t->window_board = 0;
  t->participant_count = 0;
}

void match_delete_result(int board, int result) {
  MatchTable* t = get_match_table();
  if (!t || board < 0 || board >= t->board_count || board >= MATCH_BOARDS || result < 0 || result > 1) return;
  MatchBoard& b = t->boards[board];
  renumber_results_after_delete(b.result[result].number);
  b.result[0].points_ns = b.result[1].points_ns = 0;
  b.result[result].number = 0;
  if (result == 0) b.result[0].contract = nullptr;
  t->participant_count = 0;
}

TEditMatch::TEditMatch(owl::TWindow* parent, int board)
    : owl::TDialog(parent, 46, get_program_module()), edit_board(board) {
  for (int id = IDC_MATCH_DELETE_BOARD; id <= IDC_MATCH_DEAL_2; id++) new owl::TButton(this, id);
  ReadBoard();
  ResponseTable();
}

void TEditMatch::ReadBoard() {
  MatchTable* t = get_match_table();
  bool valid = t && edit_board >= 0 && edit_board < t->board_count;
  has_result1 = valid && t->boards[edit_board].result[0].number > 0;
  has_result2 = valid && t->boards[edit_board].result[1].number > 0;
}

void TEditMatch::Enable(int id, bool on) {
  if (auto* b = dynamic_cast<owl::TButton*>(ChildWithId(id))) b->EnableWindow(on);
}

void TEditMatch::SetupWindow() {
  owl::TDialog::SetupWindow();
  set_dialog_texts(this);
  MatchTable* t = get_match_table();
  char formatted[160];
  MsgArg board(t ? t->window_board : 0);
  format_checked(formatted, sizeof formatted, get_text_by_id(11), &board, 1);
  SetCaption(formatted);
  Enable(IDC_MATCH_UNDO, false);
  Enable(IDC_MATCH_DELETE_1, has_result1);
  Enable(IDC_MATCH_SCORE_1, has_result1);
  for (int id : {IDC_MATCH_DELETE_2, IDC_MATCH_SCORE_2, IDC_MATCH_SWAP_SIDES, IDC_MATCH_SWAP_ROOMS})
    Enable(id, has_result2);
}

// After a change: undo is offered; a deleted board or result leaves only undo.
void TEditMatch::Changed(bool structure) {
  Enable(IDC_MATCH_UNDO, true);
  if (structure) {
    // After a board is deleted, edit_board refers to the board that moved into its slot, so
    // further edits through these buttons are blocked.
    for (int id = IDC_MATCH_DELETE_BOARD; id <= IDC_MATCH_SWAP_ROOMS; id++)
      if (id != IDC_MATCH_UNDO) Enable(id, false);
    if (MatchTable* t = get_match_table()) t->participant_count = 0;
  }
  invalidate_score_window();
}

void TEditMatch::ChangeScore(int result) {
  MatchTable* t = get_match_table();
  if (!t || edit_board < 0 || edit_board >= t->board_count) return;
  MatchBoard& b = t->boards[edit_board];
  int value = b.result[result].score;
  // When the prompt returns false nothing is changed and undo is not offered.
  if (!ask_number(&value)) return;
  b.result[result].score = (int16_t)value;
  // Points need both results; a changed first result without a second has nothing to be compared
  // with.
  if (result == 1 || has_result2) calc_result_match_points(&b);
  Changed(false);
}

void TEditMatch::ResponseTable() {
  OnCommand(IDC_MATCH_UNDO, [this] {
    table_copy.RestoreInto();
    ReadBoard();
    Enable(IDC_MATCH_UNDO, false);
    if (MatchTable* t = get_match_table()) t->participant_count = 0;
    invalidate_score_window();
  });
  OnCommand(IDC_MATCH_DELETE_BOARD, [this] {
    match_delete_board(edit_board, has_result1, has_result2);
    Changed(true);
  });
  OnCommand(IDC_MATCH_DELETE_1, [this] {
    match_delete_result(edit_board, 0);
    Changed(true);
  });
  OnCommand(IDC_MATCH_DELETE_2, [this] {
    match_delete_result(edit_board, 1);
    Changed(true);
  });
  OnCommand(IDC_MATCH_SCORE_1, [this] { ChangeScore(0); });
  OnCommand(IDC_MATCH_SCORE_2, [this] { ChangeScore(1); });
  OnCommand(IDC_MATCH_SWAP_SIDES, [this] {
    swap_match_sides();
    Changed(false);
  });
  OnCommand(IDC_MATCH_SWAP_ROOMS, [this] {
    swap_second_third_results(false);
    Changed(false);
  });
  // r is captured by value because the loop is over before a button is pressed. The dialog closes
  // only if the deal could be shown, and it ends with IDCANCEL without clearing window_board,
  // unlike OK.
  for (int r = 1; r <= 2; r++)
    OnCommand(IDC_MATCH_DEAL_1 + r - 1, [this, r] {
      MatchTable* t = get_match_table();
      if (t && edit_board >= 0 && edit_board < t->board_count && show_board_deal(&t->boards[edit_board], r))
        EndDialog(IDCANCEL);
    });
  OnCommand(IDOK, [this] {
    EndDialog(IDOK);
    if (MatchTable* t = get_match_table()) t->window_board = 0;
  });
  OnCommand(9, [this] {
    set_help_dialog(this);
    show_help_topic("edit-match", "");
  });
}

void run_edit_match(owl::TWindow* parent) {
  MatchTable* t = get_match_table();
  // Without a selected board there is nothing to edit.
  if (!t || t->window_board <= 0 || t->window_board > t->board_count) return;
  TEditMatch dialog(parent, t->window_board - 1);
  dialog.Execute();
}
