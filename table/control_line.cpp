// The control line's place at the bottom of the play window. The buttons
// and their commands come with the game's controls.
#include "table/control_line.h"
#include "table/colors.h"
#include "table/draw_calls.h"
#include "table/layout.h"

TPCLine::TPCLine(owl::TWindow* parent, int spacing, int width, int x, int y)
    : owl::TWindow(parent), spacing_(spacing), width_(width) {
  Attr.Style = WS_CHILD | WS_VISIBLE;
  Attr.X = x;
  Attr.Y = y;
  MoveToBottom();
}

void TPCLine::MoveToBottom() {
  const play_layout& L = layout_main;
  MoveWindow(0, L.client_rect.bottom - L.control_line_height, L.client_rect.right,
             L.control_line_height, false);
}

bool TPCLine::EvEraseBkgnd(owl::TDC& dc) {
  fill_rect_named_color(dc, GetClientRect(), BG_CONTROL);
  return true;
}

void TPCLine::Paint(owl::TDC&, bool, owl::TRect&) {}
void TPCLine::MakeControlLine(bool) { Invalidate(true); }
void TPCLine::PressSelectedButton() {}
void TPCLine::SelectNextButton() {}
void TPCLine::SelectPrevButton() {}
bool TPCLine::PressByMnemonic(int) { return false; }
