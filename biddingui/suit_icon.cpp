/*
 * Paints a button as a suit symbol on a raised grey face. Both the full draw and the selection
 * draw call the base class first and then paint the same picture over its result.
 */
#include "biddingui/suit_icon.h"

#include "platform/dc.h"
#include "winkit/fonts.h"

using namespace owl;

TSuitIcon::TSuitIcon(TWindow* parent, int id, int suit) : TButton(parent, id), Suit(suit) {
  Attr.Style |= BS_OWNERDRAW;
}

// The same picture for every state: the button never looks pressed.
void TSuitIcon::DrawIcon(TDC& dc, const TRect& r) {
  dc.SelectObject(TBrush(TColor(192, 192, 192)));
  dc.SelectObject(TPen(TColor(128, 128, 128)));
  dc.Rectangle(r);
  // White lines over the left and top of the grey border give the raised look; they must follow
  // Rectangle, which would cover them.
  dc.SelectObject(TPen(TColor(255, 255, 255)));
  dc.MoveTo(r.left, r.bottom);
  dc.LineTo(r.left, r.top);
  dc.LineTo(r.right, r.top);
  dc.SetBkMode(TRANSPARENT);
  select_text_font(dc, 2, 0);
  draw_suit_symbol(dc, Suit, (r.right - r.left) / 2 - 6, r.bottom / 2 - 7, 2, 0, false, 0, false);
  select_text_font(dc, 0, 2);
}

void TSuitIcon::ODADrawEntire(TDrawItem& di) {
  TButton::ODADrawEntire(di);
  DrawIcon(*di.dc, di.rcItem);
}

void TSuitIcon::ODASelect(TDrawItem& di) {
  TButton::ODASelect(di);
  DrawIcon(*di.dc, di.rcItem);
}
