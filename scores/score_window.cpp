/*
 * Hosts a rubber view and a match view in the same area above a control line, and shows the one
 * that fits the scoring kind of the window's table. Configure makes that choice and is run again
 * on set-up, painting, activation and plain resizing, so a changed kind is picked up without a
 * special call. Buttons and letter keys arrive as commands, which the response table passes to the
 * Cm methods. Code that reads table data first selects the right table with a ShownTable scope.
 * The open_windows array lets a command in one window refresh both.
 */
#include "scores/score_window.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/game_state.h"
#include "core/help.h"
#include "core/match_table.h"
#include "core/score.h"
#include "core/texts.h"
#include "platform/application.h"
#include "platform/dc.h"
#include "platform/system.h"
#include "scores/edit_rubber.h"
#include "scores/match_view.h"
#include "scores/rubber_view.h"
#include "scores/save_score.h"
#include "scores/score_child.h"
#include "scores/shown_table.h"
#include "table/control_line.h"
#include "winkit/colors.h"
#include "winkit/layout.h"
#include "winkit/message_box.h"
#include "winkit/named_colors.h"
#include "winkit/text_window.h"

// The fallbacks 8 and 16 stand in while no font measure is known; a unit of 0 would put every
// position computed from it at 0.
int score_char_unit() { return char_width() > 0 ? char_width() : 8; }
int score_line_unit() { return layout_main().line_height > 0 ? layout_main().line_height : 16; }

namespace {

// Indexed by the second flag. The pointers do not own the windows; constructor and destructor keep
// them current.
TScoreWindow* open_windows[2] = {nullptr, nullptr};  // main, second

const char* swap_caption() { return get_sides_swapped() ? "C <-> O" : "O <-> C"; }
const char* side_caption() { return get_text_by_id(get_score_for_ew() ? 50 : 49); }

}  // namespace

TScoreWindow::TScoreWindow(owl::TWindow* parent, bool second) : owl::TWindow(parent), is_second(second) {
  const int cu = score_char_unit(), lu = score_line_unit();
  Attr.W = 82 * cu + get_system_metrics(SM_CXHSCROLL);
  // Setting the lowest bit makes the height odd: 24 lines of 16 give 384, stored as 385.
  Attr.H = (24 * lu) | 1;
  control_line = new TPCLine(this, 23 - cu, layout_main().button_width - 2, 0, 0, true);
  match_view = new TMatchView(this, second);
  rubber_view = new TRubberView(this, second);
  ResponseTable();
  open_windows[second] = this;
}

TScoreWindow::~TScoreWindow() {
  // A newer window may already have taken the slot, and its entry must survive the end of the
  // older one.
  if (open_windows[is_second] == this) open_windows[is_second] = nullptr;
}

TScoreWindow* score_window(bool second) { return open_windows[second]; }

void TScoreWindow::ResponseTable() {
  OnCommand(CM_SCORE_MINIMISE, [this] {
    if (GetParent()) GetParent()->Show(SW_SHOWMINIMIZED);
  });
  OnCommand(CM_SCORE_SIDE, [this] { CmToggleSide(); });
  OnCommand(CM_SCORE_EDIT, [this] { CmEdit(); });
  OnCommand(CM_SCORE_CLEAR, [this] { CmClear(); });
  OnCommand(CM_SCORE_SAVE, [this] { CmSave(); });
  OnCommand(CM_SCORE_SWAP_ROOMS, [this] { CmSwapRooms(); });
  OnCommand(CM_SCORE_CLOSE, [this] { CmClose(); });
  OnCommand(CM_SCORE_HELP, [this] { CmHelp(); });
}

void TScoreWindow::SetupWindow() {
  owl::TWindow::SetupWindow();
  SetBkgndColor(owl::TColor(get_named_color(BG_SCORE)));
  SetFocus();
  // Forced, so that the buttons are built whatever built_kind holds; by now the native window
  // exists and Configure can create them at once.
  Configure(true);
  PlaceChildren();
}

void TScoreWindow::InvalidateViews() {
  rubber_view->Invalidate(true);
  match_view->Invalidate(true);
}

// Both views get the same rectangle, which works because Configure and Paint show at most one of
// them. The height stays at least 1 when the window is lower than its control line.
void TScoreWindow::PlaceChildren() {
  owl::TRect r = GetClientRect();
  int line_h = layout_main().control_line_height > 0 ? layout_main().control_line_height : 2 * score_line_unit();
  control_line->MoveWindow(0, r.Height() - line_h, r.Width(), line_h, true);
  int h = r.Height() - line_h;
  if (h < 1) h = 1;
  rubber_view->MoveWindow(0, 0, r.Width(), h, true);
  match_view->MoveWindow(0, 0, r.Width(), h, true);
}

bool TScoreWindow::Configure(bool force) {
  ShownTable shown(is_second);
  int kind = get_scoring_kind();
  // Buttons are rebuilt on a change of kind alone. A change within a kind, such as a third result
  // appearing in an IMP match, needs a call with force.
  bool rebuild = force || kind != built_kind;
  if (kind == SCORING_IMP || kind == SCORING_MP) {
    if (rebuild) {
      control_line->ClearButtons();
      control_line->AddButton(CM_SCORE_SIDE, side_caption(), 0, false, 0);
      control_line->AddButton(CM_SCORE_EDIT, get_text_by_id(40), 0, false, 2);
      // The second window gets no save or swap button; CmSave and CmSwapRooms also return at once
      // there.
      if (!is_second) {
        if (kind == SCORING_IMP && last_board_has_third_result()) {
          control_line->AddButton(CM_SCORE_SAVE, get_text_by_id(43), 0, false, 2);
          control_line->AddButton(CM_SCORE_SWAP_ROOMS, swap_caption(), 0, false, 2);
        } else if (kind == SCORING_IMP) {
          control_line->AddButton(CM_SCORE_SAVE, get_text_by_id(44), 6, false, 2);
        } else {
          control_line->AddButton(CM_SCORE_SAVE, get_text_by_id(43), 0, false, 2);
        }
      }
      control_line->AddButton(CM_SCORE_CLOSE, get_text_by_id(47), 0, false, 3);
      control_line->AddButton(CM_SCORE_HELP, get_text_by_id(36), 0, false, 0);
      if (IsWindow()) control_line->CreateButtons();
      built_kind = kind;
    }
    if (!is_match_table_empty()) {
      rubber_view->SetVisible(false);
      match_view->SetVisible(true);
      return false;
    }
  } else {
    if (rebuild) {
      control_line->ClearButtons();
      control_line->AddButton(CM_SCORE_MINIMISE, get_text_by_id(48), 0, false, 0);
      if (!is_second) {
        control_line->AddButton(CM_SCORE_EDIT, get_text_by_id(39), 0, false, 0);
        control_line->AddButton(CM_SCORE_CLEAR, get_text_by_id(41), 0, false, 0);
        control_line->AddButton(CM_SCORE_SAVE, get_text_by_id(43), 0, false, 0);
      }
      control_line->AddButton(CM_SCORE_CLOSE, get_text_by_id(47), 0, false, 3);
      control_line->AddButton(CM_SCORE_HELP, get_text_by_id(36), 0, false, 0);
      if (IsWindow()) control_line->CreateButtons();
      built_kind = 0;
    }
    if (!is_rubber_table_empty()) {
      match_view->HideScrollBar();
      rubber_view->SetVisible(true);
      match_view->SetVisible(false);
      return false;
    }
  }
  // Reached with an empty table of either sort: the answer true tells Paint to hide both views and
  // draw its own text.
  match_view->HideScrollBar();
  return true;
}

void TScoreWindow::Paint(owl::TDC& dc, bool erase, owl::TRect& rect) {
  owl::TWindow::Paint(dc, erase, rect);
  dc.SetBkMode(owl::TRANSPARENT);
  if (!Configure(false)) return;
  rubber_view->SetVisible(false);
  match_view->SetVisible(false);
  // Must come after Configure, whose own ShownTable selects the main table again when it ends. For
  // the same reason these scopes must not be nested.
  ShownTable shown(is_second);
  const int cu = score_char_unit(), lu = score_line_unit();
  dc.SetTextColor(owl::TColor(0, 0, 0));
  if (get_scoring_kind() != SCORING_RUBBER) {
    dc.TextOut(5 * cu, 18 * lu, get_fixed_text(55));
    return;
  }
  int ns = 0, ew = 0;
  get_rubber_totals(&ns, &ew);
  // A rubber sheet without entries can still have totals, which are then shown in place of the
  // sheet.
  if (ns > 0 || ew > 0) {
    dc.TextOut(5 * cu, 18 * lu, get_fixed_text(54));
    char line[128];
    snprintf(line, sizeof line, "%s   %5d   %5d", get_fixed_text(51), ns, ew);
    dc.TextOut(25 * cu, 18 * lu, line);
  }
}

void TScoreWindow::EvSize(UINT sizeType, const owl::TSize& size) {
  owl::TWindow::EvSize(sizeType, size);
  PlaceChildren();
  // Size type 0 is SIZE_RESTORED, so minimising and maximising place the children but do not
  // choose the view again.
  if (sizeType == 0) Configure(false);
}

void TScoreWindow::EvActivate(UINT active) {
  owl::TWindow::EvActivate(active);
  Configure(false);
}

void TScoreWindow::EvKeyDown(UINT key, UINT repeat, UINT flags) {
  // A letter selects the first button whose caption has it after an ampersand, in either case: C
  // finds "&Close". A letter without a button is dropped here and does not reach the base class.
  if (key < 128 && isalpha((int)key)) {
    for (int i = 0; i <= control_line->LastSlot; i++) {
      const char* amp = strchr(control_line->Slots[i].caption.c_str(), '&');
      if (amp && amp[1] && toupper((unsigned char)amp[1]) == toupper((int)key)) {
        control_line->Selected = i;
        // Posted rather than called, so the command starts after this key message has been dealt
        // with.
        PostMessage(WM_COMMAND, control_line->Slots[i].command, 0);
        return;
      }
    }
    return;
  }
  switch (key) {
    case VK_TAB:
      // shift_down is kept by EvKeyDown and EvKeyUp, so it knows only the key messages that this
      // window received.
      if (shift_down) control_line->SelectPrevButton();
      else control_line->SelectNextButton();
      break;
    case VK_LEFT: control_line->SelectPrevButton(); break;
    case VK_RIGHT: control_line->SelectNextButton(); break;
    case VK_RETURN: control_line->PressSelectedButton(true); break;
    case VK_ESCAPE: CmClose(); break;
    case VK_SHIFT: shift_down = true; break;
    case VK_CONTROL: ctrl_down = true; break;
    default: owl::TWindow::EvKeyDown(key, repeat, flags);
  }
}

void TScoreWindow::EvKeyUp(UINT key, UINT, UINT) {
  if (key == VK_CONTROL) ctrl_down = false;
  if (key == VK_SHIFT) shift_down = false;
  // Ends the press that EvKeyDown began with true for the same key.
  if (key == VK_RETURN) control_line->PressSelectedButton(false);
}

void TScoreWindow::CmToggleSide() {
  {
    // The inner block ends the selection before the redraws below; each window in the loop then
    // selects its own table, from which its caption is read.
    ShownTable shown(is_second);
    toggle_score_for_ew();
  }
  invalidate_score_window();
  for (TScoreWindow* w : open_windows) {
    if (!w) continue;
    ShownTable shown(w->is_second);
    w->control_line->SetButtonText(CM_SCORE_SIDE, side_caption());
    w->Invalidate(true);
    w->match_view->Invalidate(true);
  }
}

void TScoreWindow::CmEdit() {
  ShownTable shown(is_second);
  if (get_scoring_kind() == SCORING_RUBBER) {
    // Only rubber tables are edited in a dialog; for a match the command opens a help topic.
    if (!is_rubber_table_empty()) run_edit_rubber(GetParent() ? GetParent() : this);
  } else {
    show_help_topic("how-edit-match", "");
  }
}

void TScoreWindow::CmClear() {
  if (is_second) return;
  if (show_message_box(this, 2, MB_YESNO, 89) != IDYES) return;
  clear_score_tables();
  invalidate_score_window();
}

void TScoreWindow::CmSave() {
  if (is_second) return;
  // The kind decides which emptiness test applies, and an empty table is not offered for saving.
  bool empty = get_scoring_kind() == SCORING_RUBBER ? is_rubber_table_empty() : is_match_table_empty();
  if (empty) return;
  owl::TApplication* app = owl::TApplication::Current();
  run_save_scoretab(app && app->GetMainWindow() ? app->GetMainWindow() : this);
}

void TScoreWindow::CmSwapRooms() {
  if (is_second) return;
  swap_second_third_results(true);
  // Read after the swap, because swap_caption follows the new state.
  control_line->SetButtonText(CM_SCORE_SWAP_ROOMS, swap_caption());
  invalidate_score_window();
}

void TScoreWindow::CmClose() {
  if (GetParent()) GetParent()->CloseWindow(0);
}

void TScoreWindow::CmHelp() {
  ShownTable shown(is_second);
  const char* topic = "score-rubber";
  int kind = get_scoring_kind();
  if (kind == SCORING_MP) {
    topic = "score-match-p";
  } else if (kind == SCORING_IMP) {
    int comparison = get_comparison();
    // The topic depends on the comparison: 0 gives "score-match-tc", 1 with a third result on the
    // last board gives "score-match-t3", and the rest give "score-match-t".
    topic = comparison == 0 ? "score-match-tc" : "score-match-t";
    if (comparison == 1 && last_board_has_third_result()) topic = "score-match-t3";
  }
  set_help_dialog(nullptr);
  show_help_topic(topic, "");
}
