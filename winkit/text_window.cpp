/*
 * Shows formatted text in scrollable windows, prints it, and keeps the pointers to the open
 * record, Monitor and card evaluation windows. SetText takes the text, counts its height in tenths
 * of a line for the scroll range and makes the choice buttons; PaintText then draws it line by
 * line for the screen or the printer. create_text_window either returns a bare child window or
 * wraps it in a frame that owns it. Windows are entered in the registry from outside the class,
 * and the destructor takes them out again. The help dialog and the parent window are shared state
 * that must be set before create_text_window is called.
 */
#include "winkit/text_window.h"
#include <algorithm>
#include <cstring>
#include "core/log.h"
#include "core/pools.h"
#include "core/texts.h"
#include "platform/dc.h"
#include "platform/system.h"
#include "winkit/colors.h"
#include "winkit/fonts.h"
#include "winkit/formatted_text.h"
#include "winkit/layout.h"
#include "winkit/printing.h"
#include "winkit/window_utils.h"

namespace {
// The card evaluation windows open at once, the record window and the Monitor
// log window.
const int CARD_EVAL_WINDOWS = 32;
TMultiTextWindow* card_eval_windows[CARD_EVAL_WINDOWS] = {};
TMultiTextWindow* record_window = nullptr;
TMultiTextWindow* monitor_window = nullptr;
}  // namespace
// Read by the next create_text_window call for TW_HELP, which then makes a TW_HELP_DIALOG.
// Creating a framed window sets it back to null, so it has to be set again for each such help
// window.
static owl::TWindow* help_dialog = nullptr;
static owl::TWindow* text_window_parent = nullptr;
// The text's left margin, and the room right of a help window's widest line.
static const int TEXT_LEFT = 5, HELP_RIGHT_ROOM = 40;

int get_text_line_height() { return screen_class() + char_height() + 1; }
void set_help_dialog(owl::TWindow* dialog) { help_dialog = dialog; }
void set_text_window_parent(owl::TWindow* window) { text_window_parent = window; }

// Starts with one line (10) and adds 10 for each newline. A "\v" with two digits replaces the 10
// of its line by that number: "a", newline, "\v05b" gives 10 + 10 + (5 - 10) = 15. When the two
// characters are no number, sscanf leaves n at 63. The result must agree with the line advance in
// PaintText, or the scroll range will not fit the text.
int TMultiTextWindow::TextUnits(const char* text) {
  if (!text) return 10;
  int units = 10;
  for (const char* p = text; *p; p++) {
    if (*p == '\n') units += 10;
    if (p[0] == '\\' && p[1] == 'v' && p[2] && p[3]) {
      char d[3] = {p[2], p[3], 0};
      int n = 63;
      sscanf(d, "%d", &n);
      units += n - 10;
    }
  }
  return units;
}

// The context menu: the print entry.
static const context_menu_item PRINT_MENU[1] = {{CM_MENU_NOTHING, 199, -1}};

// Two lines of room are added, then the height is held between 4 and 24 lines: a null text gives
// 10 + 20 = 30 and so 40, a text with 30 newlines gives 330 and so 240.
static int units_from_text(const char* text) {
  int u = TMultiTextWindow::TextUnits(text) + 20;
  return u < 40 ? 40 : u > 240 ? 240 : u;
}

// The widest line of a text as a text window draws it, in pixels.
static int widest_line(const char* text) {
  if (!text || !*text) return 0;
  // Nothing drawn here is shown: the one-pixel bitmap merely gives the renderer a device context,
  // and the widths are read back after each line.
  owl::TBitmap bitmap(1, 1);
  owl::TMemoryDC dc(bitmap);
  select_text_font(dc, 0, 255);
  set_formatted_text_state(0, 0, 0, nullptr);
  int widest = 0, pos = 0, factor;
  for (;;) {
    int n = draw_formatted_text(dc, TEXT_LEFT, 0, text + pos, true, &factor);
    // Read before the end test, so that the last line, for which n may be 0, still counts.
    widest = std::max(widest, get_formatted_line_right());
    if (n <= 0) return widest;
    pos += n;
  }
}

// Attr must be complete before the window is created. The order matters: the character size is
// corrected first, because LineHeight, the button size and the width are computed from it. A kind
// outside 0 to 7 takes the colour and width of kind 0.
TMultiTextWindow::TMultiTextWindow(owl::TWindow* parent, int kind, bool print_button, const char* text)
    : owl::TWindow(parent, nullptr), Kind(kind) {
  Title[0] = 0;
  static const int BG[8] = {BG_HELP, BG_HELP, BG_RECORD, BG_RECORD, BG_REMARK, BG_REMARK, BG_MONITOR, BG_HELP};
  SetBkgndColor(owl::TColor(get_named_color(BG[kind >= 0 && kind <= 7 ? kind : 0])));
  // These two corrections write to the shared screen layout, so they hold for later users of it
  // too, not just for this window.
  if (char_height() < 8) edit_screen_layout().char_height = 13;
  if (char_width() < 6) edit_screen_layout().char_width = 9;
  LineHeight = get_text_line_height();
  PrintButtonWidth = 10 * char_width();
  PrintButtonHeight = char_height() + screen_class() + 3;
  Attr.Style = kind == TW_PANEL ? (WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL)
                                : (Attr.Style | WS_VSCROLL | WS_HSCROLL);
  // The text is copied, so the caller may free its own. No window exists yet, so "\q" escapes make
  // no buttons in this call.
  SetText(text, false);
  static const int WIDTH[8] = {57, 57, 31, 60, 35, 35, 57, 57};
  int units = kind == TW_RECORD ? 140 : kind == TW_CARD_EVAL ? 160 : kind == TW_MONITOR ? 120
                                                                    : units_from_text(text);
  Attr.W = WIDTH[kind >= 0 && kind <= 7 ? kind : 0] * char_width();
  if (kind == TW_HELP || kind == TW_HELP_DIALOG) {
    // Help lines are not wrapped: the window widens to its widest line (with
    // room for the scroll bar and the frame), within the screen.
    int need = widest_line(text) + HELP_RIGHT_ROOM, most = screen_width() * 9 / 10;
    // With a screen 1000 wide, most is 900: from a width of 513, a need of 700 gives 700 and a
    // need of 1200 gives 900.
    if (need > Attr.W) Attr.W = most > Attr.W && need > most ? most : need;
  }
  // units are tenths of a line: 140 units at a line height of 16 give 224 pixels.
  Attr.H = units * LineHeight / 10;
  // Made at 0, 0; EvSize moves it to the top right corner once the size is known.
  if (print_button) {
    PrintButton = new owl::TButton(this, CM_TEXT_PRINT, strip_first_ampersand(get_text_by_id(199)), 0, 0,
                                   PrintButtonWidth, PrintButtonHeight);
  }
  init_context_menu(&ContextMenu, PRINT_MENU, 1);
  ResponseTable();
}

void TMultiTextWindow::ResponseTable() {
  for (int i = 0; i < 6; i++) {
    int n = i + 1;
    OnCommand(CM_CHOICE_FIRST + i, [n] { log_message(LOG_DEBUG, "- mtext button %02d\n", n); });
  }
  // The remaining choice ids get an empty handler, so that every button SetText can make has its
  // command registered.
  for (int i = 6; i < MAX_CHOICE_BUTTONS; i++) OnCommand(CM_CHOICE_FIRST + i, [] {});
  OnCommand(CM_TEXT_PRINT, [this] { CmPrint(); });
}

TMultiTextWindow::~TMultiTextWindow() {
  // Out of the registry first: the log line below may reach the Monitor.
  if (Kind == TW_RECORD && record_window == this) record_window = nullptr;
  if (Kind == TW_MONITOR && monitor_window == this) monitor_window = nullptr;
  for (auto& w : card_eval_windows)
    if (w == this) w = nullptr;
  log_message(LOG_DEBUG, "- dtor MultiTextWindow, this %p, which %d\n", (void*)this, Kind);
  if (OwnsText) mem_free(Text);
  for (int i = 0; i < ChoiceButtonCount; i++) delete ChoiceButtons[i];
  delete PrintButton;
  free_context_menu(&ContextMenu);
}

void delete_text_window(TMultiTextWindow* w) {
  // Deleting w as well would free it twice.
  if (w && w->Frame) delete w->Frame;  // the frame deletes its client
  else delete w;
}

void TMultiTextWindow::SetupWindow() {
  owl::TWindow::SetupWindow();
  // The vertical unit is one text line, so YPos counts lines. The range starts at 0 and is set by
  // EvSize and SetText.
  if (!Scroller) Scroller = new owl::TScroller(this, 0, LineHeight, 0, 0);
}

void TMultiTextWindow::Destroy(int retVal) {
  // The position has to be read before the base class destroys the window. The slots 1 and 2 match
  // those that create_text_window restores from.
  if (Frame && Frame->IsWindow() && (Kind == TW_HELP || Kind == TW_HELP_DIALOG))
    save_window_pos(Frame, Kind == TW_HELP ? 1 : 2);
  owl::TWindow::Destroy(retVal);
}

// With keep, the caller's block is used in place: it must stay valid as long as the window uses
// it, and be writable, since the loop below turns carriage returns into blanks. Otherwise the
// window makes and owns a copy. The buttons of the old text are destroyed first, so that indexes
// and command ids start at 0 again.
void TMultiTextWindow::SetText(const char* text, bool keep) {
  log_message(LOG_DEBUG, "--> mtext SetText (bc %d)\n", 0);
  // The old text goes after the new one is taken: it may be the same block.
  char* old_text = OwnsText ? Text : nullptr;
  Text = nullptr;
  OwnsText = false;
  for (int i = 0; i < ChoiceButtonCount; i++) {
    ChoiceButtons[i]->Destroy();
    delete ChoiceButtons[i];
    ChoiceButtons[i] = nullptr;
  }
  ChoiceButtonCount = 0;
  if (text) {
    if (keep) {
      Text = const_cast<char*>(text);
    } else {
      size_t n = strlen(text);
      Text = (char*)mem_alloc(n + 1, "MT");
      memcpy(Text, text, n + 1);
      OwnsText = true;
    }
  }
  if (old_text && old_text == Text)
    OwnsText = true;  // its own block kept: still the window's
  else
    mem_free(old_text);
  if (Text) {
    for (char* p = Text; *p; p++) {
      if (*p == '\r' && p[1]) *p = ' ';
      if (*p == '\\' && p[1] == 'q') {
        if (IsWindow() && ChoiceButtonCount < MAX_CHOICE_BUTTONS) AddChoiceButton(p + 1);
        // Steps over the "q", which belongs to the escape just handled.
        p++;
      }
    }
  }
  if (Scroller) {
    int visible = GetClientRect().Height() * 10 / LineHeight;
    int units = TextUnits(Text);
    // Rounded to whole lines: a client height of 160 at line height 16 shows 100 units, so a text
    // of 137 units gets the range (37 + 5) / 10 = 4.
    if (units > visible) Scroller->SetRange(0, (units - visible + 5) / 10);
    Scroller->ScrollTo(0, 0);
  }
  if (IsWindow()) Invalidate(true);
  log_message(LOG_DEBUG, "<-- mtext SetText\n");
}

// Does not check for room: the caller must see that fewer than MAX_CHOICE_BUTTONS exist, as
// SetText does. The staggered position is provisional until PlaceButton moves the button.
void TMultiTextWindow::AddChoiceButton(const char* text) {
  choice_button_spec button;
  parse_choice_button(text, &button);
  int n = ChoiceButtonCount;
  auto* b = new TChoiceButton(this, CM_CHOICE_FIRST + n, button.label, button.colour_style, 10 * n, 10 * n,
                              button.width_chars * char_width(), char_height() + screen_class() + 5);
  b->Create();
  ChoiceButtons[ChoiceButtonCount++] = b;
}

// Answers the button's width, or 40 when the index has no button. The y is a text coordinate:
// scrolled down 3 lines of 16, a y of 100 becomes 52.
int TMultiTextWindow::PlaceButton(int index, int x, int y) {
  if (index < 0 || index >= ChoiceButtonCount) return 40;
  TChoiceButton* b = ChoiceButtons[index];
  // The text is drawn scrolled; the buttons stand in the client area.
  if (Scroller) y -= (int)(Scroller->YPos * Scroller->YUnit);
  b->SetWindowPos(x, y, 0, 0, owl::SWP_NOSIZE | owl::SWP_NOZORDER | owl::SWP_NOACTIVATE);
  return b->GetClientRect().Width();
}

void TMultiTextWindow::EvSize(UINT sizeType, const owl::TSize& size) {
  if (sizeType == 0 && Scroller) {
    // The same rounding as in SetText, but a text shorter than the window is held at 0.
    int range = (TextUnits(Text) + 5 - size.cy * 10 / LineHeight) / 10;
    Scroller->SetRange(0, range < 0 ? 0 : range);
  }
  if (PrintButton)
    PrintButton->SetWindowPos(size.cx - PrintButtonWidth, 0, PrintButtonWidth, PrintButtonHeight,
                              owl::SWP_NOZORDER | owl::SWP_NOACTIVATE);
}

void TMultiTextWindow::EvKeyDown(UINT key, UINT, UINT) {
  if (!Scroller) return;
  switch (key) {
    case VK_UP: Scroller->Scroll(true, owl::SB_LINEUP, 0); break;
    case VK_DOWN: Scroller->Scroll(true, owl::SB_LINEDOWN, 0); break;
    case VK_PRIOR: Scroller->Scroll(true, owl::SB_PAGEUP, 0); break;
    case VK_NEXT: Scroller->Scroll(true, owl::SB_PAGEDOWN, 0); break;
    case VK_HOME: Scroller->Scroll(true, owl::SB_TOP, 0); break;
    case VK_END: Scroller->Scroll(true, owl::SB_BOTTOM, 0); break;
    default: break;
  }
}

void TMultiTextWindow::EvRButtonUp(UINT, const owl::TPoint& p) {
  // The single entry of PRINT_MENU carries this id, so getting it back means printing.
  if (track_context_menu(&ContextMenu, this, p.x, p.y) == CM_MENU_NOTHING) CmPrint();
}

void TMultiTextWindow::CmPrint() {
  owl::TPrintDialogData printer;
  if (!choose_printer(this, &printer)) return;
  begin_wait_cursor();
  owl::TPrintDC* dc = create_printer_dc(printer);
  owl::TSize page = get_printer_page_size(*dc);
  start_print_document(*dc);
  set_print_mapping(*dc, page.cx, page.cy);
  // Set after the mapping, since it is in logical units: the text moves 20 right and 30 down.
  dc->SetWindowOrg(-20, -30);
  PaintText(*dc, dc, page);
  end_print_document(*dc);
  delete dc;
  end_wait_cursor();
}

void TMultiTextWindow::Paint(owl::TDC& dc, bool, owl::TRect&) {
  if (Text) PaintText(dc, nullptr, owl::TSize());
}

void TMultiTextWindow::PaintText(owl::TDC& dc, owl::TPrintDC* printer, const owl::TSize& page) {
  const bool printing = printer != nullptr;
  int f = printing ? 21 : 0;
  select_text_font(dc, f, 255);
  select_text_color(dc, 0, 255);
  dc.SetBkMode(owl::TRANSPARENT);
  int m = 1;
  if (printing) {
    set_formatted_text_state(21, 21, 0, nullptr);
    int factor;
    draw_formatted_text(dc, 20, 2, Title, true, &factor);
    m = 2;
  } else {
    set_formatted_text_state(0, 0, 0, this);
    if (Kind == TW_PANEL) {
      int u = TextUnits(Text), v = GetClientRect().Height() * 10 / LineHeight;
      // Sets the empty lines above a panel's text: none when it nearly fills the height, more the
      // shorter it is. With v = 200, u = 180 gives 0, u = 90 gives 3 and u = 60 gives 4.
      m = u >= v - 30 ? 0 : v < 180 ? 1 : u <= 80 ? 4 : u <= 100 ? 3 : u <= 120 ? 2 : 1;
    }
  }
  int y = m * LineHeight, pos = 0;
  for (;;) {
    // The page check comes before a line, so that a full last page is not
    // followed by an empty one.
    if (printer && Text[pos]) {
      int before = y;
      print_page_break(*printer, &y, page);
      // A smaller y shows that a new page was begun; the text then goes on one line below its top.
      if (y < before) y = LineHeight;
    }
    int factor;
    int n = draw_formatted_text(dc, TEXT_LEFT, y, Text + pos, Kind != TW_MONITOR, &factor);
    if (n <= 0) break;
    // factor is the drawn line's height in tenths: 15 at line height 16 advances 24.
    y += factor * LineHeight / 10;
    pos += n;
  }
}

// Draws at once instead of waiting for a paint message. The background is filled before the origin
// is shifted, while r is still in client coordinates.
void TMultiTextWindow::PaintNow() {
  if (!IsWindow()) return;
  owl::TClientDC dc(*this);
  owl::TRect r = GetClientRect();
  if (!r.IsEmpty()) {  // filled, outlined with the current pen
    owl::TBrush fill(owl::TColor(get_named_color(BG_REMARK)));
    dc.SelectObject(fill);
    dc.Rectangle(r);
    // The brush is destroyed at the end of this block, so the device context must let go of it
    // first.
    dc.RestoreBrush();
  }
  if (Scroller) {
    int dy = (int)(Scroller->YPos * Scroller->YUnit);
    dc.SetWindowOrg(0, dy);
    r.Offset(0, dy);
  }
  Paint(dc, true, r);
}

// The child kinds return early, without a frame and with help_dialog left as it is. For the others
// the title is copied before the frame is made from it, cut to 79 characters, and the frame is
// placed near the main window's top right corner, at least 4 pixels from the screen's left and
// top.
TMultiTextWindow* create_text_window(int kind, bool print_button, const char* title, const char* text) {
  if (kind == TW_HELP && help_dialog) kind = TW_HELP_DIALOG;
  auto* w = new TMultiTextWindow(nullptr, kind, print_button, text);
  snprintf(w->Title, sizeof w->Title, "%s", title ? title : "");
  if (kind == TW_RECORD || kind == TW_DEAL_TEXT || kind == TW_CARD_EVAL) {
    w->Attr.Style = WS_CHILD | WS_VISIBLE;
    return w;
  }
  help_dialog = nullptr;
  auto* frame = new owl::TFrameWindow(text_window_parent, w->Title, w, true);
  frame->Attr.Style |= WS_VISIBLE;
  int x = main_frame_rect().right - 2 - w->Attr.W, y = main_frame_rect().top + 12;
  frame->Attr.X = x < 4 ? 4 : x;
  frame->Attr.Y = y < 4 ? 4 : y;
  frame->Attr.W = w->Attr.W;
  frame->Attr.H = w->Attr.H;
  if (text_window_parent) frame->SetIconId(kind == TW_MONITOR ? 8 : 7);
  w->Frame = frame;
  frame->Create();
  // After Create, because the position is read from and applied to the existing window.
  if (kind == TW_HELP || kind == TW_HELP_DIALOG) restore_window_pos(frame, kind == TW_HELP ? 1 : 2);
  return w;
}

TMultiTextWindow* get_record_window() { return record_window; }
void set_record_window(TMultiTextWindow* w) { record_window = w; }
TMultiTextWindow* get_monitor_window() { return monitor_window; }
void set_monitor_window(TMultiTextWindow* w) { monitor_window = w; }

bool card_eval_window_slot_free() {
  for (TMultiTextWindow* w : card_eval_windows)
    if (!w) return true;
  return false;
}

// Takes the first empty slot. The slot is emptied again by the window's destructor.
TMultiTextWindow* create_card_eval_window() {
  for (auto& w : card_eval_windows)
    if (!w) return w = create_text_window(TW_CARD_EVAL, false, nullptr, nullptr);
  return nullptr;
}

int count_card_eval_windows() {
  int n = 0;
  for (TMultiTextWindow* w : card_eval_windows) n += w != nullptr;
  return n;
}

void close_all_text_windows() {
  for (auto& w : card_eval_windows) {
    if (!w) continue;
    TMultiTextWindow* t = w;
    t->Destroy(0);
    // w refers to the slot itself. If Destroy has already deleted the window, its destructor has
    // emptied the slot and the comparison fails, which prevents a second delete.
    if (w == t) delete t;
    w = nullptr;
  }
}
