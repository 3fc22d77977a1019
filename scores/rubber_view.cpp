/*
 * Draws a rubber as a score sheet, anew at each paint, from the table that get_rubber_table
 * supplies. Paint first fixes the row counts and the layout, then draws the frames, and then the
 * entries over them, because the filled frames would cover text drawn earlier. Horizontal
 * positions are multiples of score_char_unit and vertical ones of score_line_unit. SetVisible
 * decides which of the two sheets lying on each other is shown, and a hidden one paints nothing.
 */
#include "scores/rubber_view.h"

#include <algorithm>
#include <cstdio>

#include "core/letters.h"
#include "core/score.h"
#include "core/texts.h"
#include "platform/dc.h"
#include "scores/score_layout.h"
#include "scores/shown_table.h"
#include "table/draw_calls.h"
#include "winkit/colors.h"
#include "winkit/named_colors.h"

namespace {

owl::TColor named(int index) { return owl::TColor(get_named_color(index)); }

}  // namespace

TRubberView::TRubberView(owl::TWindow* parent, bool second) : owl::TWindow(parent), is_second(second) {
  Attr.Style = WS_CHILD | WS_VISIBLE | WS_BORDER;
}

void TRubberView::SetupWindow() {
  owl::TWindow::SetupWindow();
  SetBkgndColor(named(BG_SCORE));
}

// The comparison has to come before the assignment, or a change would not be noticed. The flag is
// also kept when there is no native window yet.
void TRubberView::SetVisible(bool on) {
  if (on != visible) Invalidate(true);
  visible = on;
  // The two sheets lie on each other: only the shown one may cover the window.
  if (IsWindow() && IsWindowVisible() != on) Show(on ? SW_SHOW : SW_HIDE);
}

// The whole view is drawn at every paint, so the background is filled here.
bool TRubberView::EvEraseBkgnd(owl::TDC& dc) {
  dc.FillSolidRect(GetClientRect(), named(BG_SCORE));
  // True tells the caller that the background is done.
  return true;
}

// Mirrors the two sides around the columns: on the left the text ends at 28 units and the points
// start at 32, on the right the points start at 40 and the text at 48. A null text is drawn as
// empty, and the colour is black again on return.
void TRubberView::DrawEntry(owl::TDC& dc, const char* text, int y, bool left, bool fresh, int points) {
  const int cu = score_char_unit();
  if (fresh) dc.SetTextColor(named(BLUE));
  if (left)
    draw_formatted_line(dc, 2, text ? text : "", 0, fresh ? 3 : 0, 0, 28 * cu, y);
  else
    draw_formatted_line(dc, 1, text ? text : "", 0, fresh ? 3 : 0, 48 * cu, 82 * cu, y);
  // Set again so that the points are blue whatever colour the text drawing left behind.
  if (fresh) dc.SetTextColor(named(BLUE));
  char number[16];
  snprintf(number, sizeof number, "%4d", points);
  dc.TextOut((left ? 32 : 40) * cu, y, number);
  dc.SetTextColor(owl::TColor(0, 0, 0));
}

void TRubberView::Paint(owl::TDC& dc, bool erase, owl::TRect& rect) {
  owl::TWindow::Paint(dc, erase, rect);
  if (!visible) return;
  // Made before the table is fetched and kept until the paint ends.
  ShownTable shown(is_second);
  const RubberTable* t = get_rubber_table();
  if (!t || t->row_count <= 0) return;
  const int cu = score_char_unit(), lu = score_line_unit();
  int n = std::min(t->row_count, RUBBER_ROWS_MAX);
  const RubberRow& last = t->rows[n - 1];
  int above_ns = last.above_count[0], above_ew = last.above_count[1];
  // Counts of the row before the last one; entries from these indexes on are fresh. With 2 entries
  // above the line before and 4 now, entries 2 and 3 are blue. With a single row the counts stay 0
  // and all its entries are fresh.
  int old_above[2] = {0, 0}, old_below[2] = {0, 0};
  if (n >= 2) {
    const RubberRow& prev = t->rows[n - 2];
    for (int s = 0; s < 2; s++) {
      old_above[s] = prev.above_count[s];
      old_below[s] = prev.below_count[s];
    }
  }
  int games = t->game_won[0] + t->game_won[1];
  int ns_lines[3], ew_lines[3], m[3];
  int below = count_rubber_sheet_lines(ns_lines, ew_lines, m);
  RubberLayout L = compute_rubber_layout(std::max(above_ns, above_ew), below, games, m, t->finished);
  const int H = L.header, line = L.line;
  dc.SetBkMode(owl::TRANSPARENT);

  draw_formatted_line(dc, 0, get_side_name(0), 0, 0, 30 * cu, 38 * cu, (H - 1) * lu + lu / 4);
  draw_formatted_line(dc, 0, get_side_name(1), 0, 0, 38 * cu, 46 * cu, (H - 1) * lu + lu / 4);

  owl::TPen black(owl::TColor(0, 0, 0));
  owl::TBrush table_brush(named(BG_TABLE));
  dc.SelectObject(black);
  dc.SelectObject(table_brush);
  // Made odd, so 38 units of 8 pixels give 305. The right box starts one pixel earlier, where the
  // left one has its last column, so both share one dividing line.
  const int mid = (38 * cu) | 1;
  auto boxes = [&](int top, int bottom) {
    dc.Rectangle(30 * cu, top, mid, bottom);
    dc.Rectangle(mid - 1, top, 46 * cu, bottom);
  };
  boxes(H * lu + lu / 2, line * lu + lu / 2);

  for (int i = 0; i < L.above; i++) {
    int y = (line - 1 - i) * lu;
    if (i < above_ns && i < RUBBER_ABOVE_MAX)
      DrawEntry(dc, t->above[0][i].text, y, true, i >= old_above[0], t->above[0][i].points);
    if (i < above_ew && i < RUBBER_ABOVE_MAX)
      DrawEntry(dc, t->above[1][i].text, y, false, i >= old_above[1], t->above[1][i].points);
  }

  int last_end = line;
  for (int g = 0; g < 3; g++) {
    if (g == 2 && m[2] <= 0) break;
    dc.SelectObject(black);
    dc.SelectObject(table_brush);
    // Each further game moves up half a row, which closes the gaps between the frames.
    boxes(L.start[g] * lu - (g * lu) / 2 + 2, L.end[g] * lu - (g * lu) / 2);
    last_end = L.end[g];
    if (g == 0) {
      owl::TPen thick(owl::TColor(0, 0, 0), 2);
      dc.SelectObject(thick);
      dc.MoveTo((30 * cu) | 1, line * lu + 2);
      dc.LineTo(46 * cu - 1, line * lu + 2);
      // Takes the thick pen out of the DC before it is destroyed at the end of the block.
      dc.SelectObject(black);
    }
  }

  for (int g = 0; g < 3 && m[g] > 0; g++) {
    for (int side = 0; side < 2; side++) {
      int f = t->game_start[side][g];
      // A game that is over ends where the next one starts; the running one ends at the last row's
      // count. The test g < 2 keeps the index g + 1 within the three games.
      int e = g < games && g < 2 ? t->game_start[side][g + 1] : last.below_count[side];
      e = std::min(e, RUBBER_BELOW_MAX);
      // A collapsed game takes one line per side with the sum of its points, never in blue, and
      // none if the sum is 0.
      if (t->game_collapsed[g]) {
        int sum = 0;
        for (int i = f; i < e; i++) sum += t->below[side][i].points;
        if (f < e && sum > 0) {
          char text[128];
          const char* which = g == 0 ? get_fixed_text(48) : g == 1 ? get_fixed_text(49) : "?";
          format_text_with_name(text, 58, which, sizeof text);
          DrawEntry(dc, text, (L.start[g] + 1) * lu - ((g + 1) * lu) / 2, side == 0, false, sum);
        }
      } else {
        // The first entry lies half a row less 2 pixels below its frame's top: with 16 pixels a
        // row, start 12 and g 1, the frame begins at 186 and the text at 192.
        for (int i = f; i < e; i++)
          DrawEntry(dc, t->below[side][i].text, (L.start[g] + i - f + 1) * lu - ((g + 1) * lu) / 2, side == 0,
                    i >= old_below[side], t->below[side][i].points);
      }
    }
  }

  int P = last_end + 1;
  // Up to row 17 the totals stand half a row lower: with 16 pixels a row, P 17 gives 256 and P 18
  // gives 264.
  int yt = P * lu - (3 * lu) / 2 + (P <= 17 ? lu / 2 : 0);
  char text[160];
  dc.SetTextColor(owl::TColor(0, 0, 0));
  dc.TextOut(23 * cu, yt, get_fixed_text_label(50));
  snprintf(text, sizeof text, "%6d", t->total[0]);
  dc.TextOut(31 * cu, yt, text);
  snprintf(text, sizeof text, "%6d", t->total[1]);
  dc.TextOut(39 * cu, yt, text);
  if (t->finished) dc.SetTextColor(named(BLUE));
  int earlier_ns = 0, earlier_ew = 0;
  get_rubber_totals(&earlier_ns, &earlier_ew);
  snprintf(text, sizeof text, "%s   %6d   %6d", get_fixed_text_label(51), earlier_ns, earlier_ew);
  dc.TextOut(54 * cu, yt, text);
  if (t->finished) dc.TextOut(3 * cu, (H - 1) * lu + lu / 4, get_fixed_text(38));
  dc.SetTextColor(owl::TColor(0, 0, 0));
  // Must run before the local pen and brush are destroyed, as the DC still has them selected.
  dc.RestoreObjects();
}
