/*
 * Draws bid records as lines of an owner-drawn, sorted list box. Each item's data is a pointer to
 * a record, which the measuring, comparing and drawing callbacks cast back and read. Measuring and
 * drawing must agree: bid_line_height reserves the rows that ODADrawEntire fills, using the
 * columns from bid_line_stops and the indents from bid_line_start. Horizontal distances are
 * multiples of the character width, so a changed column affects both the top row and the
 * description lines.
 */
#include "biddingui/bid_list_box.h"

#include <cstdio>
#include <cstring>

#include "bidding/bid_information.h"
#include "biddingui/aux_list_dialog.h"
#include "core/fileutil.h"
#include "core/letters.h"
#include "table/draw_calls.h"
#include "winkit/fonts.h"
#include "winkit/layout.h"

using namespace owl;

namespace {

}  // namespace

// The stops accumulate, so widening one column shifts those after it. With u = 8 and no seat they
// are 40, 72, 112, 184 and 240; a seat moves them right by 2u, here 16.
bid_line_columns bid_line_stops(bool with_seat, int u) {
  bid_line_columns c;
  c.c1 = with_seat ? 7 * u : 5 * u;
  c.c2 = c.c1 + 4 * u;
  c.c3 = c.c2 + 5 * u;
  c.c4 = c.c3 + 9 * u;
  c.c5 = c.c4 + 7 * u;
  return c;
}

// The wider the text, the further left it starts, as it has to end by c5: up to 9 letters get the
// 7u from c4, up to 22 the 16u from c3, and above 29 the 27u from two units before c1.
int bid_line_start(const bid_line_columns& c, int w, int u) {
  if (w <= 9) return c.c4;
  if (w <= 17) return c.c3 + 4 * u;
  if (w <= 22) return c.c3;
  if (w <= 25) return c.c2 + 2 * u;
  if (w <= 27) return c.c2;
  if (w <= 29) return c.c1;
  return c.c1 - 2 * u;
}

void format_forcing_mark(const bid_info_entry& r, char* out, int size, bool* widened) {
  char f = get_language() == LANG_DANISH ? 'k' : 'f';
  *widened = false;
  // The limit's level is its code divided by 16. With bits 4 and 2 both set, limit 52 (level 3)
  // gives the game abbreviation, while 66 (level 4) is named itself. Naming it takes more room,
  // which widened reports to the caller.
  int bits = r.forcing;
  if (!(bits & 7))
    snprintf(out, size, "  ");
  else if ((bits & 4) && (bits & 2) && (r.limit >> 4) < 4)
    snprintf(out, size, "%s ", get_game_forcing_abbrev());
  else if (bits & 4) {
    snprintf(out, size, "%c:%s ", f, get_call_text(r.limit, 'h'));
    *widened = true;
  } else if (bits & 2)
    snprintf(out, size, "%s ", get_game_forcing_abbrev());
  else
    snprintf(out, size, "%c ", f);
}

int bid_line_height(const bid_info_entry& r, int h) {
  // The last used line decides the height, so an empty line before it keeps its row. With h = 16
  // the heights are 25 for the top row alone, 42 with a convention or first line, 60 with the
  // second and 78 with the third.
  int height = h + 9;
  if (r.lines[0][0] || r.convention[0]) height = 2 * h + 10;
  for (int i = 1; i < BID_INFO_LINES; i++)
    if (r.lines[i][0]) height = (i + 2) * h + 10 + 2 * i;
  return height;
}

// The sort style makes the list box place a new line through CompareItem, by position.
TBidList::TBidList(TWindow* parent, int resId) : TListBox(parent, resId) { Attr.Style |= LBS_SORT; }

int TBidList::AddRecord(const bid_info_entry* record) { return AddItem(reinterpret_cast<LPARAM>(record)); }

const bid_info_entry* TBidList::Record(int index) const {
  // An index of -1, as for no selection, also ends here with null.
  if (index < 0 || index >= GetCount()) return nullptr;
  return reinterpret_cast<const bid_info_entry*>(GetItemData(index));
}

void TBidList::MeasureItem(TMeasureItem& mi) {
  auto* r = reinterpret_cast<const bid_info_entry*>(mi.itemData);
  mi.itemHeight = r ? bid_line_height(*r, char_height()) : char_height() + 9;
}

int TBidList::CompareItem(TCompareItem& ci) {
  auto* a = reinterpret_cast<const bid_info_entry*>(ci.itemData1);
  auto* b = reinterpret_cast<const bid_info_entry*>(ci.itemData2);
  return a->position < b->position ? -1 : 1;
}

void TBidList::ODADrawEntire(TDrawItem& di) {
  auto* rec = reinterpret_cast<const bid_info_entry*>(di.itemData);
  TDC& dc = *di.dc;
  const TRect& box = di.rcItem;
  int x0 = box.left, y0 = box.top, u = char_width(), h = char_height();
  dc.FillRect(TRect(box.left, box.top + 1, box.right, box.bottom - 1), TBrush(TColor(255, 255, 255)));
  TPen black(TColor(0, 0, 0));
  dc.SelectObject(black);
  dc.MoveTo(box.left, box.bottom - 2);
  dc.LineTo(box.right, box.bottom - 2);
  // A candidate bid with strain 4 gets a second rule below it, closing its level's group: 20 is
  // level 1, strain 4. Lines with a seat do not get it.
  if (rec && rec->seat == NONE && (rec->call & 15) == 4 && (rec->call >> 4) >= 1) {
    dc.MoveTo(box.left, box.bottom - 1);
    dc.LineTo(box.right, box.bottom - 1);
  }
  dc.RestorePen();
  if (!rec || rec->call == NONE) return;
  select_text_font(dc, 0, -1);
  bool with_seat = rec->seat != NONE;
  int call_x = x0 + 3;
  if (with_seat) {
    char seat[8];
    snprintf(seat, sizeof seat, "%c: ", lang_seat_letter(rec->seat));
    draw_formatted_line(dc, 1, seat, 0, 0, x0 + 2, x0 + 3 * u, y0 + 5);
    call_x = x0 + 5 * u / 2;
  }
  draw_bid(dc, rec->call, call_x, y0 + 5, 0, 0, 'L');
  bid_line_columns c = bid_line_stops(with_seat, u);
  char mark[48];
  // Without a meaning the rest of the row stays empty; just a candidate gets the question mark.
  if (!has_bid_info_meaning(rec)) {
    if (!with_seat) draw_formatted_line(dc, 1, " ? ", 0, 0, x0 + c.c1, x0 + c.c2, y0 + 4);
    return;
  }
  const char* kind = rec->artificial ? (get_language() == LANG_POLISH ? "s " : "a ")
                                     : has_call_help(rec) ? "\xA7 " : "   ";
  bool widened = false;
  char forcing[40];
  format_forcing_mark(*rec, forcing, sizeof forcing, &widened);
  snprintf(mark, sizeof mark, "%s%s", kind, forcing);
  bid_line_columns w = c;
  // A named limit gets 2u more for the mark, while the later columns move by u, so the trump
  // column pays for the other u.
  if (widened) {
    w.c2 += 2 * u;
    w.c3 += u;
    w.c4 += u;
    w.c5 += u;
  }
  draw_formatted_line(dc, 1, mark, 0, 0, x0 + c.c1, x0 + w.c2, y0 + 4);
  char trump[32];
  if (rec->strain <= 3) {
    int language = get_language();
    char letter = language == LANG_FRENCH || language == LANG_ITALIAN || language == LANG_POLISH ? 'A' : 'T';
    snprintf(trump, sizeof trump, "%c:\\s%.1s ", letter, get_strain_text(rec->strain));
  } else {
    snprintf(trump, sizeof trump, "      ");
    // Without a trump text the shift is taken back. With u = 8 and no seat, c3 goes from 112 to
    // 120 and returns to 112, while c2 stays at 88.
    if (widened) {
      w.c3 -= u;
      w.c4 -= u;
      w.c5 -= u;
    }
  }
  draw_formatted_line(dc, 1, trump, 0, 0, x0 + w.c2, x0 + w.c3, y0 + 4);
  draw_formatted_line(dc, 1, rec->points, 0, 0, x0 + w.c3, x0 + w.c4, y0 + 4);
  draw_formatted_line(dc, 1, rec->shape, 0, 0, x0 + w.c4, x0 + w.c5, y0 + 4);
  if (rec->convention[0]) draw_formatted_line(dc, 1, rec->convention, 0, 0, call_x, x0 + c.c5, y0 + 6 + h);
  // The convention shares its row with the first description line, which must start after it: 10
  // letters at u = 8 keep it from starting before 96.
  int bound = rec->convention[0] ? (estimate_text_width(rec->convention) + 2) * u : 2 * u;
  for (int i = 0; i < BID_INFO_LINES; i++) {
    const char* line = rec->lines[i];
    if (!line[0]) continue;
    int start = bid_line_start(c, estimate_text_width(line), u);
    if (i == 0 && start < bound) start = bound;
    draw_formatted_line(dc, 1, line, 0, 0, x0 + start, x0 + c.c5, y0 + 6 + h + i * (h + 2));
  }
}

void draw_focus_frame(TDC& dc, const TRect& r) {
  TPen frame(TColor(64, 64, 32));
  dc.SelectObject(frame);
  // The empty brush leaves the line's content visible inside the frame.
  TBrush none = TBrush::Null();
  dc.SelectObject(none);
  dc.Rectangle(r);
  dc.RestoreBrush();
  dc.RestorePen();
}

void TBidList::ODAFocus(TDrawItem& di) {
  draw_focus_frame(*di.dc, di.rcItem);
}
