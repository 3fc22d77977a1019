/*
 * Draws and sorts the candidate calls of the simulation list. Each item's data is a pointer to a
 * sim_candidate, not a copy, so the entries must outlive the lines, and a repaint is enough to
 * show new results.
 */
#include "biddingui/simul_list_box.h"

#include "biddingui/bid_list_box.h"
#include "biddingui/simul_candidates.h"
#include "table/draw_calls.h"
#include "winkit/fonts.h"
#include "winkit/layout.h"

using namespace owl;

namespace {
const int PASS = 7;
}  // namespace

// LBS_SORT makes the list box ask CompareItem for the place of each new line.
TSimulList::TSimulList(TWindow* parent, int resId) : TListBox(parent, resId) { Attr.Style |= LBS_SORT; }

int TSimulList::AddCandidate(const sim_candidate* entry) { return AddItem(reinterpret_cast<LPARAM>(entry)); }

void TSimulList::MeasureItem(TMeasureItem& mi) { mi.itemHeight = char_height() + 9; }

// Pass first, then by call code: Double, Redouble, the contract calls upwards.
int TSimulList::CompareItem(TCompareItem& ci) {
  auto* a = reinterpret_cast<const sim_candidate*>(ci.itemData1);
  auto* b = reinterpret_cast<const sim_candidate*>(ci.itemData2);
  // Pass has code 7 and would otherwise sort behind Double and Redouble. Equal calls get no 0
  // here; add_sim_candidate keeps them out of the list.
  if (a->call == PASS) return -1;
  if (b->call == PASS) return 1;
  return a->call < b->call ? -1 : 1;
}

void TSimulList::ODADrawEntire(TDrawItem& di) {
  auto* e = reinterpret_cast<const sim_candidate*>(di.itemData);
  TDC& dc = *di.dc;
  const TRect& box = di.rcItem;
  int x0 = box.left, y0 = box.top, u = char_width();
  dc.FillRect(TRect(box.left, box.top + 1, box.right, box.bottom - 1), TBrush(TColor(255, 255, 255)));
  TPen black(TColor(0, 0, 0));
  dc.SelectObject(black);
  dc.MoveTo(box.left, box.bottom - 2);
  dc.LineTo(box.right, box.bottom - 2);
  dc.RestorePen();
  if (!e || e->call == 255) return;
  select_text_font(dc, 0, -1);
  draw_bid(dc, e->call, x0 + 3, y0 + 5, 0, 0, 'L');
  // Before a run the line shows only the call.
  if (!e->has_result) return;
  char deals[40], imps[40];
  format_sim_result(e->result, deals, sizeof deals, imps, sizeof imps);
  // Columns scale with the character width, using fewer units for wide fonts: a width of 8 puts
  // the middle at 19 * 8 = 152, a width of 10 at 17 * 10 = 170.
  int middle = x0 + (u < 10 ? 19 : 17) * u;
  draw_formatted_line(dc, 1, deals, 0, 0, x0 + 5 * u, middle, y0 + 4);
  draw_formatted_line(dc, 1, imps, 0, 0, middle, x0 + (u < 10 ? 32 : 28) * u, y0 + 4);
}

void TSimulList::ODAFocus(TDrawItem& di) {
  draw_focus_frame(*di.dc, di.rcItem);
}
