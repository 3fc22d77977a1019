// The status boxes' base: window at the layout place of its kind, rounded
// background, the three text anchors, the context menu and the mouse.
#include "table/status_box.h"
#include <cstdio>
#include <cstring>
#include <string>
#include "core/letters.h"
#include "core/texts.h"
#include "table/draw_calls.h"
#include "table/play_window.h"
#include "winkit/colors.h"
#include "winkit/command_ids.h"
#include "winkit/layout.h"

namespace {

const context_menu_item DEAL_MENU[] = {{1227, 37, -1}, {1211, 184, 0}, {1211, 186, 2}};
const context_menu_item DEALER_MENU[] = {{1407, 212, -1}};
const context_menu_item CONTRACT_MENU[] = {{1219, 14, -1}, {1220, 100, -1}, {1221, 101, -1}};
const context_menu_item RESULT_MENU[] = {{1511, 507, -1}, {1513, 203, -1}};
// Indexed by the box kind, so the order must follow BoxKind. The counts are written by hand and
// must match the arrays above, since init_context_menu gets just a pointer and a count.
const struct {
  const context_menu_item* items;
  int count;
} MENUS[4] = {{DEAL_MENU, 3}, {DEALER_MENU, 1}, {CONTRACT_MENU, 3}, {RESULT_MENU, 2}};

}  // namespace

// A missing text leaves the colon alone.
void box_label(char* out, size_t size, int fixed_text) {
  const char* t = get_fixed_text(fixed_text);
  snprintf(out, size, "%s%s", t ? t : "", get_language() == LANG_FRENCH ? " :" : ":");
}

void deal_box_line1(char* out, size_t size, const char* label, const char* number) {
  std::string l = label;
  // "Partie:" with "12" becomes "Parti.:12", but with "7" it stays "Partie:7"; "Spiel:" has its
  // colon at the sixth place and is kept whole.
  if (l.size() >= 6 && l[5] != ':' && strlen(number) >= 2) l = l.substr(0, 5) + ".:";
  snprintf(out, size, "%s%s", l.c_str(), number);
}

void result_tricks_text(char* out, size_t size, bool team, int ns, int ew, int declaring,
                        int defending) {
  // The team form gives the tricks by side, the other form by role: 10 and 3 give " 10 :  3".
  if (team)
    snprintf(out, size, "%c%c : %d  %c%c : %d", lang_seat_letter(0), lang_seat_letter(2), ns,
             lang_seat_letter(1), lang_seat_letter(3), ew);
  else
    snprintf(out, size, " %2d : %2d", declaring, defending);
}

TBox::TBox(TPlayWindow* parent, int box_kind, full_deal* view_deal)
    : owl::TWindow(parent), view(view_deal), kind(box_kind) {
  Attr.Style = WS_CHILD | WS_VISIBLE;
  owl::TRect r;
  // Reads kind, and view through Layout(), so both must be set in the initialiser list before this
  // call.
  GetLayoutRect(r);
  Attr.X = r.left;
  Attr.Y = r.top;
  Attr.W = r.Width();
  Attr.H = r.Height();
  const play_layout& L = Layout();
  int g = L.pad_y, h = char_height();
  // The lines lie one character height plus half the padding apart: pad_y 4 and height 16 put them
  // at 2, 20 and 38.
  anchor[0] = owl::TPoint(L.pad_x, g / 2);
  anchor[1] = owl::TPoint(L.pad_x, g + h);
  anchor[2] = owl::TPoint(L.pad_x, 3 * g / 2 + 2 * h);
  if (kind >= 0 && kind < 4) init_context_menu(&context_menu, MENUS[kind].items, MENUS[kind].count);
  ResponseTable();
}

TBox::~TBox() { free_context_menu(&context_menu); }

void TBox::ResponseTable() {}

const play_layout& TBox::Layout() const { return view ? layout_view() : layout_main(); }
int TBox::CharWidth() const { return char_width(); }

void TBox::GetLayoutRect(owl::TRect& r) const {
  // A kind outside the four has no place in the layout and gets an empty rectangle.
  if (kind < 0 || kind > 3) {
    r = owl::TRect();
    return;
  }
  const frame_rect& f = Layout().corner_box_rect[kind];
  r = owl::TRect(f.left, f.top, f.right, f.bottom);
}

bool TBox::EvEraseBkgnd(owl::TDC& dc) {
  owl::TRect r = GetClientRect();
  owl::TBrush brush(get_named_color(BG_BOX));
  dc.SelectObject(owl::TBrush::Null());
  // The whole rectangle first takes the play window's colour, so that the corners outside the
  // rounding blend with the window behind; the box colour then fills the rounded part.
  fill_rect_named_color(dc, r, BG_PLAYW);
  dc.SelectObject(owl::TPen(get_named_color(BG_BOX)));
  dc.SelectObject(brush);
  dc.RoundRect(r.left, r.top, r.right, r.bottom, 6, 6);
  dc.RestorePen();
  dc.RestoreBrush();
  return true;
}

void TBox::Paint(owl::TDC& dc, bool, owl::TRect&) {
  dc.SetBkMode(owl::TRANSPARENT);
  DrawBox(dc);
}

void TBox::EvLButtonUp(UINT, const owl::TPoint& p) {
  // click_edge is 0 until something sets it, which keeps the click without effect. The command is
  // posted, so it runs after this handler has returned.
  if (kind == BOX_CONTRACT && click_edge > 0 && p.x >= click_edge && GetParent())
    GetParent()->PostMessage(WM_COMMAND, CM_RECORD_WINDOW, 0);
}

void TBox::EvRButtonUp(UINT, const owl::TPoint& p) { track_context_menu(&context_menu, this, p.x, p.y); }
