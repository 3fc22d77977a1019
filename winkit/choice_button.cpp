/*
 * Turns the text of a choice button into label, colour style and width, and draws such a button
 * itself. parse_choice_button fills the spec; the constructor takes a label and style and asks for
 * owner drawing, so the look comes from ODADrawEntire.
 */
#include "winkit/choice_button.h"
#include <cstring>
#include "platform/dc.h"
#include "winkit/colors.h"
#include "winkit/fonts.h"

void parse_choice_button(const char* text, choice_button_spec* out) {
  out->colour_style = 0;
  int i = 1;  // behind the q
  while (text[i] && text[i] != '\n' && text[i] != '{') {
    // ":co" gives style 2 and ":cf" style 1; other options are skipped as a colon and one
    // character. The tests of the following characters keep i from running past the end of the
    // text.
    if (text[i] == ':' && text[i + 1] == 'c' && text[i + 2]) {
      if (text[i + 2] == 'o') out->colour_style = 2;
      if (text[i + 2] == 'f') out->colour_style = 1;
      i += 3;
    } else if (text[i] == ':' && text[i + 1]) {
      i += 2;
    } else if (text[i] == ':') {
      i += 1;
    } else {
      i++;
    }
  }
  int n = 0;
  if (text[i] == '{') {
    for (i++; text[i] && text[i] != '\n' && text[i] != '}'; i++)
      if (n < (int)sizeof out->label - 1) out->label[n++] = text[i];
  }
  out->label[n] = 0;
  if (n == 0) strcpy(out->label, "Button???");
  // Long labels get less than one unit per character: length 30 becomes 30 - 20 / 4 = 25, then 25
  // - 10 / 4 = 23. Short ones get at least 7.
  int w = (int)strlen(out->label);
  if (w < 7) w = 7;
  if (w >= 11) w -= (w - 10) / 4;
  if (w >= 16) w -= (w - 15) / 4;
  out->width_chars = w;
}

TChoiceButton::TChoiceButton(owl::TWindow* parent, int id, const char* label, int colour_style,
                             int x, int y, int w, int h)
    : owl::TButton(parent, id, label, x, y, w, h), ColourStyle(colour_style), Label(label) {
  Attr.Style |= WS_CHILD | WS_VISIBLE | owl::BS_OWNERDRAW;
}

void TChoiceButton::ODADrawEntire(owl::TDrawItem& di) {
  owl::TDC& dc = *di.dc;
  const owl::TRect r = di.rcItem;
  static const int COLOURS[3] = {BLUE, HELP_RED, HELP_GREEN};
  owl::TColor c(get_named_color(COLOURS[ColourStyle < 0 || ColourStyle > 2 ? 0 : ColourStyle]));
  {
    owl::TPen pen(c, 3, ColourStyle == 0 ? owl::PS_NULL : owl::PS_SOLID);
    owl::TBrush face(owl::TColor(240, 240, 240));
    dc.SelectObject(pen);
    dc.SelectObject(face);
    dc.Rectangle(r);
    dc.RestoreObjects();
  }
  dc.SelectObject(*get_text_font(0));
  dc.SetTextColor(c);
  dc.SetBkMode(owl::TRANSPARENT);
  owl::TSize s = dc.GetTextExtent(Label.c_str());
  int x = (r.Width() - s.cx) / 2;
  // A label too wide to centre, or a button with under 4 pixels of spare height, starts at 2.
  if (x < 2 || r.Height() - s.cy < 4) x = 2;
  dc.TextOut(r.left + x, r.top + (r.Height() - s.cy) / 2, Label.c_str());
  dc.RestoreFont();
  // Each colour continues from the point where the previous line ended, so the order of these
  // calls matters.
  if (ColourStyle == 0) {  // raised frame
    owl::TPen light(owl::TColor(227, 227, 227)), shadow(owl::TColor(160, 160, 160)),
        white(owl::TColor::White), dark(owl::TColor(105, 105, 105));
    int l = r.left, t = r.top, rr = r.right, b = r.bottom;
    dc.SelectObject(light);
    dc.MoveTo(l + 1, b - 1); dc.LineTo(l + 1, t + 1); dc.LineTo(rr - 2, t + 1);
    dc.SelectObject(shadow);
    dc.LineTo(rr - 2, b - 2); dc.LineTo(l + 1, b - 2);
    dc.SelectObject(white);
    dc.MoveTo(l, b); dc.LineTo(l, t); dc.LineTo(rr - 1, t);
    dc.SelectObject(dark);
    dc.LineTo(rr - 1, b - 1); dc.LineTo(l, b - 1);
    dc.RestoreObjects();
  }
}
