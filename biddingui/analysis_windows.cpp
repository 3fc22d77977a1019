/*
 * Runs the analysis of a deal as a chain of timer steps and shows the result in two modeless
 * windows. Start checks the boxes, sets up the replay and calls RunAnalys, which fetches one step,
 * writes it to the status line, hands a graded one to the list and arms the timer; EvTimer calls
 * it again until no delay comes back. The file-level pointers own the windows and are null while
 * none is open. A control window closed by the user is parked in closed_control, because its own
 * handler is still running, and deleted by the next open or close.
 */
#include "biddingui/analysis_windows.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "biddingui/bid_list_box.h"
#include "core/driver_state.h"
#include "core/game_state.h"
#include "core/help.h"
#include "core/log.h"
#include "core/texts.h"
#include "platform/dc.h"
#include "platform/system.h"
#include "table/draw_calls.h"
#include "table/play_window.h"
#include "table/static_text.h"
#include "table/table_window.h"
#include "winkit/fonts.h"
#include "winkit/layout.h"
#include "winkit/message_box.h"
#include "winkit/text_window.h"
#include "winkit/window_utils.h"

using namespace owl;

namespace {

const int WINDOW_KIND_CONTROL = 10, WINDOW_KIND_LIST = 11;
const int TEXT_NOTHING_CHOSEN = 252, TEXT_NO_SEAT = 253;
// Shorter status lines are filled up with blanks to this width.
const int STATUS_WIDTH = 127;
const int LINE_CHARS = 317;  // a longer text line goes on in the next drawn line

TAnalysControl* analysis_control = nullptr;
TAnalysShow* analysis_list = nullptr;
TAnalysControl* closed_control = nullptr;  // deleted at the next open or close

void delete_closed_control() {
  delete closed_control;
  closed_control = nullptr;
}

// The analysis replay runs and the game is still in it.
bool replaying() { return is_replay_active() && is_silent_replay(); }

// The same condition under which place_auxiliary_window moves a window: a human in seat 0 or 2, or
// no human at all.
bool beside_table() { return get_player_type(2) == KIND_HUMAN || get_player_type(0) == KIND_HUMAN || has_no_human_seat(); }

// The colour code of a grade's mark.
char grade_colour(int grade) {
  switch (grade) {
    case 1: return 'g';
    case 3: return 'b';
    case 4: return 'y';
    case 5: return 'r';
    default: return 'n';
  }
}

}  // namespace

// A call matches while the auction is shown and also at the first card of trick 0. A card must lie
// in the shown part of its trick: trick 2 with step 1 covers indexes 8 and 9. A claim has no lower
// bound, so once reached it matches every later position too.
bool analysis_step_matches(const ReplayStep& s, int tr, int st) {
  if (st > 3) st = 3;
  switch (s.kind) {
    case REPLAY_CALL: return tr < 0 || (tr == 0 && st == 0);
    case REPLAY_CARD: return tr >= 0 && tr * 4 <= s.index && s.index <= tr * 4 + st;
    case REPLAY_CLAIM: return tr >= 0 && s.index <= tr * 4 + st;
    default: return false;
  }
}

int analysis_text_lines(const char* text) {
  int lines = 0;
  for (const char* p = text; *p; p++)
    if (*p == '\n') lines++;
  size_t n = strlen(text);
  if (n > 0 && text[n - 1] != '\n') lines++;
  return lines < 1 ? 1 : lines;
}

// --- the list ---------------------------------------------------------------

TAnalysList::TAnalysList(TWindow* parent, int resId) : TListBox(parent, resId) {}

// The item data is a pointer into the Steps array of TAnalysShow, not a copy, so an entry must not
// outlive its slot.
const ReplayStep* TAnalysList::StepAt(int index) const { return reinterpret_cast<const ReplayStep*>(GetItemData(index)); }

// Must use the same line step as ODADrawEntire: with a line height of 15, two lines need 2 * 16 +
// 7 = 39.
void TAnalysList::MeasureItem(TMeasureItem& mi) {
  auto* s = reinterpret_cast<const ReplayStep*>(mi.itemData);
  mi.itemHeight = analysis_text_lines(s ? s->text : "") * (layout_main().line_height + 1) + 7;
}

// By kind, then by position; equal keys never compare equal.
int TAnalysList::CompareItem(TCompareItem& ci) {
  auto* a = reinterpret_cast<const ReplayStep*>(ci.itemData1);
  auto* b = reinterpret_cast<const ReplayStep*>(ci.itemData2);
  if ((unsigned)a->kind != (unsigned)b->kind) return (unsigned)a->kind < (unsigned)b->kind ? -1 : 1;
  return a->index < b->index ? -1 : 1;
}

void TAnalysList::ODADrawEntire(TDrawItem& di) {
  auto* s = reinterpret_cast<const ReplayStep*>(di.itemData);
  TDC& dc = *di.dc;
  const TRect& box = di.rcItem;
  auto* show = dynamic_cast<TAnalysShow*>(GetParent());
  bool marked = s && show && show->Marks(*s);
  TColor back = marked ? TColor(224, 224, 240) : TColor(220, 220, 220);
  dc.FillRect(TRect(box.left, box.top + 1, box.right, box.bottom - 1), TBrush(back));
  TPen black(TColor(0, 0, 0));
  dc.SelectObject(black);
  dc.MoveTo(box.left, box.bottom - 1);
  dc.LineTo(box.right, box.bottom - 1);
  dc.RestorePen();
  // An entry without a step still gets its background and separator line.
  if (!s) return;
  select_text_font(dc, 0, -1);
  char head[64];
  format_replay_step(head, sizeof head, s, false);
  int step = layout_main().line_height + 1;
  int x = box.left + 5, y = box.top + 4;
  // The colour code before the sign takes the grade's letter, so grade 5 is drawn with r, and the
  // code after it goes back to n for the comment.
  char mark[16];
  snprintf(mark, sizeof mark, " \\c%c\x95\\cn ", grade_colour(s->grade));
  int after = draw_formatted_line(dc, 1, (std::string(head) + mark).c_str(), 0, 0, x, box.right, y);
  // The comment: its first line beside the step, the rest below, indented.
  int indent = 6 * char_width();
  const char* p = s->text;
  for (int line = 0; *p; line++) {
    const char* end = strchr(p, '\n');
    size_t n = end ? (size_t)(end - p) : strlen(p);
    // An overlong line is cut here and p moves on only by the cut, so the next pass draws the
    // rest: 400 characters become 317 and 83.
    if (n > LINE_CHARS) n = LINE_CHARS;
    std::string piece(p, n);
    int left = line == 0 ? after : x + indent;
    draw_formatted_line(dc, 1, piece.c_str(), 0, 0, left, box.right, y + line * step);
    p += n;
    if (*p == '\n') p++;
  }
}

void TAnalysList::ODAFocus(TDrawItem& di) {
  draw_focus_frame(*di.dc, di.rcItem);
}

// --- the list window ----------------------------------------------------------

TAnalysShow::TAnalysShow(TWindow* parent)
    : TAuxListDlg(parent, ANALYSIS_LIST_TEMPLATE, IDC_ANALYSIS_HELP, "analys-show", WINDOW_KIND_LIST) {
  // The base class measures its layout from the list in SetupWindow, so the list must be
  // registered before the window is created.
  List = new TAnalysList(this, IDC_ANALYSIS_LIST);
  SetListWindow(List);
}

void TAnalysShow::SetupWindow() { TAuxListDlg::SetupWindow(); }

// Runs when the user closes the list; with the pointer null, the next graded step opens a new
// window.
void TAnalysShow::Forget() {
  if (analysis_list == this) analysis_list = nullptr;
}

// The entries point into Steps, so they must go before Count returns to 0 and the slots are filled
// again.
void TAnalysShow::Clear() {
  List->ClearList();
  Count = 0;
}

bool TAnalysShow::AddStep(const ReplayStep& step) {
  if (Count >= ANALYSIS_MAX_STEPS) return false;
  // The copy must be in its slot before AddItem, since sorting and measuring read the step through
  // the pointer.
  Steps[Count] = step;
  // Turns the marks off until UpdateList reads the table's position again.
  PositionKnown = false;
  int i = List->AddItem(reinterpret_cast<LPARAM>(&Steps[Count]));
  // Selecting the new entry scrolls it into view; the next line takes the selection away again.
  List->SetSelIndex(i);
  List->SetSelIndex(-1);
  Count++;
  return true;
}

bool TAnalysShow::Marks(const ReplayStep& step) const {
  return PositionKnown && analysis_step_matches(step, ShownTrick, ShownStep);
}

void TAnalysShow::UpdateList() {
  TTable* table = get_main_table();
  ShownTrick = table ? table->review_trick : -1;
  ShownStep = table ? table->review_step : 0;
  if (ShownStep > 3) ShownStep = 3;
  PositionKnown = true;
  log_message(LOG_DEBUG, "- AnalysShow::UpdateList, tr:%d st:%d\n", ShownTrick, ShownStep);
  // Only the first match in order of arrival is scrolled to, while Marks colours every match.
  // Selecting four further down brings the following entries into view as well: entry 10 of 12
  // gives 14, which is cut to 11.
  for (int i = 0; i < Count; i++) {
    if (!analysis_step_matches(Steps[i], ShownTrick, ShownStep)) continue;
    // The entry in the list's order, then four further down (or the last).
    for (int k = 0; k < List->GetCount(); k++)
      if (List->StepAt(k) == &Steps[i]) {
        int target = k + 4 < List->GetCount() ? k + 4 : List->GetCount() - 1;
        List->SetSelIndex(target);
        break;
      }
    break;
  }
  List->Invalidate();
}

// --- the control window ---------------------------------------------------------

TAnalysControl::TAnalysControl(TWindow* parent) : TDialog(parent, ANALYSIS_CONTROL_TEMPLATE, get_language_module()) {
  // The order matters: SetupWindow reaches calls and cards as boxes 0 and 1, and a seat as 2 + s.
  const int ids[6] = {IDC_ANALYSIS_CALLS, IDC_ANALYSIS_CARDS, IDC_ANALYSIS_SEAT, IDC_ANALYSIS_SEAT + 1,
                      IDC_ANALYSIS_SEAT + 2, IDC_ANALYSIS_SEAT + 3};
  for (int i = 0; i < 6; i++) Boxes[i] = new TCheckBox(this, ids[i]);
  Status = new TMStatic(this, IDC_ANALYSIS_STATUS, 0);
  StartButton = new TButton(this, IDC_ANALYSIS_START);
  StopButton = new TButton(this, IDC_ANALYSIS_STOP);
  ResponseTable();
}

void TAnalysControl::ResponseTable() {
  OnCommand(IDC_ANALYSIS_START, [this] { CmAnalysStart(); });
  OnCommand(IDC_ANALYSIS_STOP, [this] { CmAnalysStop(); });
  OnCommand(IDOK, [this] {
    log_message(LOG_DEBUG, "- TAC::CmOk\n");
    Leave();
  });
  OnCommand(IDC_ANALYSIS_HELP, [this] {
    set_help_dialog(this);
    show_help_topic("analys-ctl", "");
  });
}

void TAnalysControl::SetupWindow() {
  TDialog::SetupWindow();
  set_dialog_texts(this);
  if (beside_table()) {
    TRect r = GetWindowRect();
    int h = r.bottom - r.top;
    int caption = measure_desktop().cy_caption;
    int y = layout_main().window_rect.top + layout_main().table_rect.bottom - h - 1 + 2 * caption;
    SetWindowPos(layout_main().client_frame_x, y < 5 ? 5 : y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  Boxes[0]->Check();
  Boxes[1]->Check();
  for (int s = 0; s < 4; s++)
    if (get_player_type(s) == KIND_HUMAN) Boxes[2 + s]->Check();
  SetButtons(true);
  // Comes last so that a stored position wins over the one computed above.
  restore_window_pos(this, WINDOW_KIND_CONTROL);
}

void TAnalysControl::Destroy(int retVal) {
  // The timer and the position need a live window, and Destroy may also be called when it is
  // already gone.
  if (IsWindow()) {
    KillTimer(ANALYSIS_TIMER);
    save_window_pos(this, WINDOW_KIND_CONTROL);
  }
  TDialog::Destroy(retVal);
}

bool TAnalysControl::Checked(int id) const {
  for (TCheckBox* b : Boxes)
    if (b->GetId() == id) return b->GetCheck() == BF_CHECKED;
  return false;
}

const char* TAnalysControl::StatusText() const { return Status->GetText().c_str(); }

void TAnalysControl::CmAnalysStart() {
  log_message(LOG_DEBUG, "- CmAnalysStart\n");
  bool calls = Checked(IDC_ANALYSIS_CALLS), cards = Checked(IDC_ANALYSIS_CARDS);
  // Both refusals return before the buttons change, so Start stays enabled and the user can
  // correct the boxes.
  if (!calls && !cards) {
    Status->SetText(get_text_by_id(TEXT_NOTHING_CHOSEN));
    return;
  }
  bool seats[4];
  bool any = false;
  // The inner assignment fills seats while |= collects whether one is set; it does not
  // short-circuit, so all four are filled.
  for (int s = 0; s < 4; s++) any |= seats[s] = Checked(IDC_ANALYSIS_SEAT + s);
  if (!any) {
    Status->SetText(get_text_by_id(TEXT_NO_SEAT));
    return;
  }
  SetButtons(false);
  start_replay_steps(calls, cards, seats);
  if (analysis_list) analysis_list->Clear();
  RunAnalys(false);
}

void TAnalysControl::SetButtons(bool idle) {
  StartButton->EnableWindow(idle);
  StopButton->EnableWindow(!idle);
}

void TAnalysControl::RunAnalys(bool stop) {
  ReplayStep step;
  int delay = next_replay_step(stop, &step);
  log_message(LOG_DEBUG, "- RunAnalys need_timer:%d\n", delay);
  char line[REPLAY_TEXT_SIZE + 160];
  format_replay_step(line, sizeof line, &step, true);
  log_message(LOG_DEBUG, "- RunAnalys prot:%s\n", line);
  char padded[sizeof line];
  snprintf(padded, sizeof padded, "%-*s", STATUS_WIDTH, line);
  Status->SetText(padded);
  // Steps with grade 0 show in the status line only. The list window is created at the first
  // graded step, and if that fails the replay goes on without it.
  if (step.grade != 0) {
    if (!analysis_list) {
      analysis_list = new TAnalysShow(GetParent());
      if (!analysis_list->Create()) {
        delete analysis_list;
        analysis_list = nullptr;
      }
    }
    if (analysis_list) analysis_list->AddStep(step);
  }
  if (delay > 0) {
    SetTimer(ANALYSIS_TIMER, (UINT)delay);
    return;
  }
  // A caller that passes stop sets the buttons itself or destroys the window.
  if (!stop) SetButtons(true);
  if (analysis_list) analysis_list->UpdateList();
}

void TAnalysControl::EvTimer(UINT id) {
  if (id != ANALYSIS_TIMER) return;
  // Windows timers repeat, so this one is ended first; RunAnalys arms it again if another step is
  // due. The replay may have ended in the meantime, hence the test.
  KillTimer(ANALYSIS_TIMER);
  if (is_silent_replay()) RunAnalys(false);
}

void TAnalysControl::CmAnalysStop() {
  log_message(LOG_DEBUG, "- TAC::CmAnalysStop\n");
  // The timer goes first so that no further step fires after the replay has been ended.
  KillTimer(ANALYSIS_TIMER);
  if (replaying()) RunAnalys(true);
  SetButtons(true);
}

void TAnalysControl::EvClose() {
  log_message(LOG_DEBUG, "- TAC::EvClose\n");
  Leave();
}

// OK or the window's close: a running replay ends first (the rest at once).
void TAnalysControl::Leave() {
  KillTimer(ANALYSIS_TIMER);
  if (replaying()) RunAnalys(true);
  if (analysis_control == this) analysis_control = nullptr;
  // If this window is already the parked one, deleting it here would destroy the object whose
  // method is running.
  if (closed_control != this) delete_closed_control();
  closed_control = this;
  Destroy(0);
}

void open_analysis_control(TWindow* parent) {
  // Callers must not be inside a handler of the closed window, as it is deleted here.
  delete_closed_control();
  if (analysis_control) return;
  analysis_control = new TAnalysControl(parent);
  if (!analysis_control->Create()) {
    delete analysis_control;
    analysis_control = nullptr;
  }
}

void close_analysis_windows() {
  delete_closed_control();
  TAuxListDlg::DeleteClosed();
  if (analysis_control) {
    TAnalysControl* w = analysis_control;
    analysis_control = nullptr;
    // A running replay ends first, so that the deal is whole again (not when
    // the game has left the replay already, as a new deal does).
    if (replaying()) w->RunAnalys(true);
    w->Destroy(0);
    delete w;
  }
  // The list goes after the control, because ending the replay above may still add to it or even
  // create it.
  if (analysis_list) {
    TAnalysShow* w = analysis_list;
    analysis_list = nullptr;
    w->Destroy(0);
    delete w;
  }
}

void update_analysis_list() {
  if (analysis_list) analysis_list->UpdateList();
}

TAnalysControl* get_analysis_control() { return analysis_control; }
TAnalysShow* get_analysis_list() { return analysis_list; }
