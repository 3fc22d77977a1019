/*
 * Shows the remarks of a deal, one text per phase, in a viewer window and lets them be changed in
 * an editor window; both are TRemarkWindow objects with different child controls. The editor works
 * on its own copy of the remark list, loaded by LoadRemarks(). Edits go from the field into that
 * copy when the phase changes or the store button is pressed, and only CmStore() passes the copy
 * on as the deal's remarks and refreshes an open viewer. Two file-level slots hold at most one
 * viewer and one editor, and the opening functions reuse them.
 */
#include "app/remark_window.h"

#include <cstring>

#include "game/deal_run.h"
#include "winkit/text_window.h"
#include "winkit/window_utils.h"
#include "core/game_state.h"
#include "core/help.h"
#include "core/log.h"
#include "core/pools.h"
#include "core/texts.h"
#include "platform/system.h"
#include "scores/score_child.h"
#include "table/control_line.h"
#include "winkit/layout.h"
#include "winkit/text_window.h"
#include "winkit/window_utils.h"

namespace {

// Window and frame belong together: the opening functions set both, and they are reset both at
// once.
struct RemarkSlot {
  TRemarkWindow* window = nullptr;
  owl::TMDIChild* child = nullptr;
};
RemarkSlot viewer, editor;
// The built-in text of a deal without remarks.
const int NO_REMARKS_TEXT = 217;

// A frame closed by the window manager keeps its objects but no longer has a
// native window: the next opening makes new ones.
void forget_if_closed(RemarkSlot& slot) {
  if (slot.child && !slot.child->IsWindow()) slot = RemarkSlot();
}

// Returns an empty string instead of null for a missing entry or text, so callers can test the
// first character directly.
const char* phase_text(int phase, const remark_list* list) {
  const remark_entry* e = find_remark(phase, list);
  return e && e->text ? e->text : "";
}

int frame_x() { return get_system_metrics(SM_CXFRAME); }
int frame_y() { return get_system_metrics(SM_CYFRAME); }

int main_frame_width() {
  owl::TMDIClient* client = find_mdi_client();
  // Without an MDI client a width of 800 is assumed.
  return client ? client->GetWindowRect().Width() : 800;
}

}  // namespace

// Phase 255 asks for a choice: the highest phase that has a text, or 4 if none has. Other values
// are returned unchanged and without a range check.
int choose_remark_phase(int phase, const remark_list* list) {
  if (phase != 255) return phase;
  for (int p = REMARK_PHASES - 1; p >= 0; p--)
    if (phase_text(p, list)[0]) return p;
  return 4;
}

// The edit field needs "\r\n" line ends, so "a\nb" becomes the four characters a, \r, \n, b. Null
// gives an empty text.
std::string remark_to_edit_text(const char* text) {
  std::string out;
  for (const char* p = text ? text : ""; *p; p++) {
    // A newline counts as two, so the limit cannot fall between \r and \n and leave half a line
    // end.
    size_t need = *p == '\n' ? 2 : 1;
    if (out.size() + need > REMARK_TEXT_SIZE - 1) break;
    if (*p == '\n') out += '\r';
    out += *p;
  }
  return out;
}

// Reverses remark_to_edit_text() by removing every \r.
std::string edit_text_to_remark(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '\r') out += c;
  return out;
}

// The editor gets the control line, phase list, edit field and list buffer; the viewer gets only
// view_. Methods shared by both must therefore test IsEditor() or the pointer before using one of
// these.
TRemarkWindow::TRemarkWindow(int phase_, bool is_editor) : owl::TWindow(nullptr), phase(phase_) {
  int w = char_width(), t = char_height(), py = layout_main().pad_y, px = layout_main().pad_x;
  int client_w = (is_editor ? 44 : 40) * w;
  Attr.W = client_w + 2 * frame_x();
  if (is_editor)
    Attr.H = layout_main().button_height + 11 * t + 2 * (frame_y() + t) + 2 * py;
  else
    Attr.H = layout_main().button_height + 11 * t + 2 * (frame_y() + py);
  if (is_editor) {
    control_line_ = new TPCLine(this, 22 - w, 6 * w + 50, 1, 0, true);
    // The list drops down by itself: the field is one line high.
    phase_list_ = new owl::TComboBox(this, IDC_REMARK_PHASE, px, py, 25 * w, t + 10);
    // The field's limit is kept here: the text is cut to it when it is taken.
    edit_ = new owl::TEdit(this, IDC_REMARK_EDIT, "", px, py + 2 * t, 44 * w, 11 * t, 0, true);
    edit_->Attr.Style |= WS_VSCROLL;
    // Memory behind own_list_: owned by this window, freed in the destructor, and so the list must
    // not be used after that.
    buffer_ = (char*)mem_alloc(REMARK_BUFFER_SIZE, "REM");
    control_line_->AddButton(CM_REMARK_STORE, strip_first_ampersand(get_text_by_id(45)), 0, false, 0);
    control_line_->AddButton(CM_REMARK_CLEAR, strip_first_ampersand(get_text_by_id(41)), 0, false, 2);
    control_line_->AddButton(CM_REMARK_HELP, strip_first_ampersand(get_text_by_id(36)), 0, false, 2);
  } else {
    view_ = new TMultiTextWindow(this, TW_PANEL, false, nullptr);
  }
  ResponseTable();
}

TRemarkWindow::~TRemarkWindow() {
  log_message(LOG_DEBUG, "- dtor RemarkWindow, this %p RemarkWindow %p\n", (void*)this, (void*)viewer.window);
  if (buffer_) mem_free(buffer_);
  // Clearing the slot keeps the opening functions from using a destroyed window; a window that is
  // not in a slot changes nothing.
  if (viewer.window == this) viewer = RemarkSlot();
  if (editor.window == this) editor = RemarkSlot();
}

void TRemarkWindow::ResponseTable() {
  OnCommand(CM_REMARK_STORE, [this] { CmStore(); });
  OnCommand(CM_REMARK_CLEAR, [this] { CmClear(); });
  OnCommand(CM_REMARK_HELP, [this] { CmHelp(); });
  OnNotify(IDC_REMARK_PHASE, CBN_SELCHANGE, [this] { PhaseChanged(); });
}

void TRemarkWindow::SetupWindow() {
  owl::TWindow::SetupWindow();
  if (IsEditor())
    LoadRemarks();
  else
    ShowPhaseText();
  if (control_line_) control_line_->CreateButtons();
}

// Rebuilds the editor's own list from the deal's remarks, which discards edits not yet stored. A
// phase of 255 becomes the lowest phase with a text, or 4 if there is none, whereas
// choose_remark_phase() looks from the highest down. A phase already chosen is kept on a reload.
void TRemarkWindow::LoadRemarks() {
  memset(buffer_, 0, REMARK_BUFFER_SIZE);
  own_list_ = init_remark_list(buffer_, REMARK_BUFFER_SIZE);
  phase_list_->ClearList();
  for (int p = 0; p < REMARK_PHASES; p++) {
    // Names are added for phases without a text too, so that a remark can be written for them.
    phase_list_->AddString(get_remark_phase_name(p));
    const char* text = phase_text(p, nullptr);
    if (!text[0]) continue;
    add_remark_text(own_list_, p, text, false);
    if (phase == 255) phase = p;
  }
  if (phase == 255) phase = 4;
  phase_list_->SetSelIndex(phase);
  ShowPhaseText();
}

// The editor reads from its own list and the viewer from the deal's remarks, so the viewer does
// not show edits before they are stored.
void TRemarkWindow::ShowPhaseText() {
  if (IsEditor()) {
    edit_->SetText(remark_to_edit_text(phase_text(phase, own_list_)).c_str());
    return;
  }
  const char* text = phase_text(phase, nullptr);
  // For phase 4 the remark gets a heading line in these two states.
  if (text[0] && phase == 4 && (get_work_showplay_block() || different_dealfile_bids())) {
    std::string shown = std::string("\\cb") + get_text_by_id(292) + "\\cn\n" + text;
    view_->SetText(shown.c_str(), false);
  } else if (!text[0]) {
    // Asked for on a deal without remarks: say so rather than show an empty box.
    view_->SetText(get_fixed_text(NO_REMARKS_TEXT), false);
  } else {
    view_->SetText(text, true);
  }
}

// Moves the field's text into the own list under for_phase. The \r characters are removed before
// the length is cut, so they do not count towards REMARK_EDIT_LIMIT. False means that the list did
// not take the text.
bool TRemarkWindow::KeepEditedText(int for_phase) {
  std::string text = edit_text_to_remark(edit_->GetText());
  if (text.size() > (size_t)REMARK_EDIT_LIMIT) text.resize(REMARK_EDIT_LIMIT);
  if (add_remark_text(own_list_, for_phase, text.c_str(), false)) return true;
  log_message(LOG_SYSERR, "- remark of phase %d not kept: the list is full\n", for_phase);
  return false;
}

// Stores the whole own list, with the changes made to other phases, not just the phase on show. If
// the current text cannot be kept, nothing is stored. An open viewer is switched to the edited
// phase.
void TRemarkWindow::CmStore() {
  if (!KeepEditedText(phase)) return;
  store_work_remark_list(own_list_);
  if (viewer.window) open_view_remark(false, phase);
}

// Empties the field only; the lists change when the text is next kept or stored.
void TRemarkWindow::CmClear() { edit_->SetText(""); }

void TRemarkWindow::CmHelp() { show_help_topic("remark-e", nullptr); }

// Keeps the field's text under the old phase before phase is changed; in the other order it would
// be filed under the new one. The phase is found from the entry's name, of which at most 63
// characters are used, and an unknown name or the current phase changes nothing.
void TRemarkWindow::PhaseChanged() {
  int index = phase_list_->GetSelIndex();
  if (index < 0) return;
  int chosen = parse_remark_phase_name(phase_list_->GetString(index).substr(0, 63).c_str());
  if (chosen == phase || chosen < 0 || chosen >= REMARK_PHASES) return;
  // The edited text stays where it is when the list cannot take it.
  if (!KeepEditedText(phase)) {
    // Puts the selection back, so that the list and the text in the field still agree.
    phase_list_->SetSelIndex(phase);
    return;
  }
  phase = chosen;
  ShowPhaseText();
}

void TRemarkWindow::EvSize(UINT sizeType, const owl::TSize& size) {
  owl::TWindow::EvSize(sizeType, size);
  // Stays 0 in the viewer, which has no control line and gives that height to the text.
  int line = 0;
  if (control_line_) {
    line = place_control_line(control_line_, size.cx, size.cy);
  }
  int px = layout_main().pad_x, py = layout_main().pad_y, t = char_height();
  if (edit_)
    edit_->SetWindowPos(px, py + 2 * t, size.cx - 2 - px, size.cy - line - 2 * py - 2 * t, owl::SWP_NOZORDER | owl::SWP_NOACTIVATE);
  if (view_) view_->SetWindowPos(px, py, size.cx - 2 - px, size.cy - line - 2 * py, owl::SWP_NOZORDER | owl::SWP_NOACTIVATE);
}

void TRemarkWindow::Paint(owl::TDC& dc, bool erase, owl::TRect& rect) {
  owl::TWindow::Paint(dc, erase, rect);
  if (control_line_) paint_control_band(dc, Attr.W, Attr.H, layout_main().control_line_height);
}

// force opens the viewer even for a phase without a text; otherwise a new one is made only if
// there is something to show. A viewer that exists is always given the new phase and caption, but
// it is restored on screen only if forced or if the phase has a text.
void open_view_remark(bool force, int phase) {
  if (is_closed_room_instance()) return;
  phase = choose_remark_phase(phase, nullptr);
  bool has = phase_text(phase, nullptr)[0] != 0;
  log_message(LOG_DEBUG, "- open_view_remark u%d %s h%d\n", force ? 1 : 0, get_remark_phase_name(phase), has ? 1 : 0);
  forget_if_closed(viewer);
  if (!viewer.window) {
    if (!force && !has) return;
    owl::TMDIClient* client = find_mdi_client();
    if (!client) return;
    viewer.window = new TRemarkWindow(phase, false);
    viewer.child = new owl::TMDIChild(*client, strip_first_ampersand(get_text_by_id(6)), viewer.window, true);
    viewer.child->Attr.Style &= ~WS_MAXIMIZEBOX;
    viewer.child->Attr.X = std::max(0, main_frame_width() - viewer.window->Attr.W - 6 * frame_x());
    viewer.child->Attr.Y = 3 * char_height();
    viewer.child->SetIconFile("LIB/ICON-2.png");
    viewer.child->Create();
  }
  if (viewer.child) {
    std::string caption = std::string(get_fixed_text(25)) + " - " + get_remark_phase_name(phase);
    viewer.child->SetCaption(caption.c_str());
    // Must be set before ShowPhaseText(), which reads the phase from the window.
    viewer.window->phase = phase;
    viewer.window->ShowPhaseText();
    if (force || has) viewer.child->Show(SW_RESTORE);
  }
}

// With open true the editor is created or brought to the front. With open false no window is made,
// and an existing editor reloads the deal's remarks.
void open_edit_remark(bool open) {
  if (is_closed_room_instance()) return;
  forget_if_closed(editor);
  if (editor.window) {
    if (open) {
      editor.window->ShowPhaseText();
      editor.child->Show(SW_RESTORE);
      editor.child->SetFocus();
    } else {
      editor.window->LoadRemarks();
    }
    return;
  }
  if (!open) return;
  owl::TMDIClient* client = find_mdi_client();
  if (!client) return;
  // 255 leaves the choice of the phase to LoadRemarks().
  editor.window = new TRemarkWindow(255, true);
  editor.child = new owl::TMDIChild(*client, strip_first_ampersand(get_text_by_id(5)), editor.window, true);
  editor.child->Attr.Style &= ~WS_MAXIMIZEBOX;
  // Set 20 character widths further left than the viewer, so that the two frames do not start at
  // the same place.
  editor.child->Attr.X =
      std::max(0, main_frame_width() - editor.window->Attr.W - 6 * frame_x() - 20 * char_width());
  editor.child->Attr.Y = 2 * char_height();
  editor.child->SetIconFile("LIB/ICON-2.png");
  editor.child->Create();
}

void minimize_remark_viewer() {
  if (viewer.child) viewer.child->Show(SW_MINIMIZE);
}

TRemarkWindow* get_remark_viewer() { return viewer.window; }
TRemarkWindow* get_remark_editor() { return editor.window; }

// At phase 0 the viewer is minimized first; the call after it restores the viewer if that phase
// has a text. The other way round, such a remark would be hidden at once.
void show_phase_remark(int phase) {
  if (phase == 0) minimize_remark_viewer();
  open_view_remark(false, phase);
}
void reload_remark_editor() { open_edit_remark(false); }
