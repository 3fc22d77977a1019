/*
 * Draws one line of formatted text in a child window, placed either by given coordinates or by the
 * template's control whose place it takes in SetupWindow. A new text is stored and the window
 * invalidated; Paint cuts the text to the longest line allowed, selects the font and draws at the
 * height TextTop finds.
 */
#include "table/static_text.h"
#include "platform/dc.h"
#include "table/draw_calls.h"
#include "table/template_item.h"
#include "winkit/fonts.h"
#include "winkit/layout.h"

TMStatic::TMStatic(owl::TWindow* parent, int resId, int textKind)
    : owl::TWindow(parent), TextKind(textKind), FromTemplate(true) {
  Attr.Id = resId;
  Attr.Style = WS_CHILD | WS_VISIBLE;
}

TMStatic::TMStatic(owl::TWindow* parent, int id, const char* text, int x, int y, int w, int h, int textKind)
    : owl::TWindow(parent, text), TextKind(textKind), Text(text ? text : ""), FromTemplate(false) {
  Attr.Id = id;
  Attr.Style = WS_CHILD | WS_VISIBLE;
  Attr.X = x;
  Attr.Y = y;
  Attr.W = w;
  Attr.H = h;
}

void TMStatic::SetupWindow() {
  if (FromTemplate) take_template_item_place(this, &Text);
  if (GetParent()) SetBkgndColor(GetParent()->GetBkgndColor());
  owl::TWindow::SetupWindow();
}

void TMStatic::SetText(const char* text) {
  Text = text ? text : "";
  if (IsWindow()) Invalidate(true);
}

// With a character height of 16, an item 22 high gives a shift of 1; negative shifts become 0.
int TMStatic::TextTop(int top, int bottom) {
  int e = (bottom - top - char_height()) / 2 - 2;
  return top + (e < 0 ? 0 : e > 4 ? 4 : e);
}

void TMStatic::Paint(owl::TDC& dc, bool, owl::TRect&) {
  std::string text = Text.substr(0, FORMATTED_LINE_MAX);
  if (TextKind != KIND_UNKNOWN) select_text_font(dc, TextKind, KIND_UNKNOWN);
  dc.SetBkMode(owl::TRANSPARENT);
  dc.SetTextColor(owl::TColor::Black);
  owl::TRect r = GetClientRect();
  draw_formatted_line(dc, 1, text.c_str(), TextKind, 0, r.left, r.right, TextTop(r.top, r.bottom));
}
