/*
 * Draws one of the two sheets of a match table, handles scrolling and clicks in it, and turns
 * stored results back into deals. FitRows derives a row count and scroll range from the window
 * height, Paint lays out heads, boards and totals from that count, and AreaAt uses the same count
 * to find the board under a click. The mouse handlers then open the names, pair results, board
 * edit or deal. They set up a ShownTable before fetching the table, whose window_board carries the
 * chosen board from one step to the next.
 */
#include "scores/match_view.h"
#include "dialogs/deal_view.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/deal_record.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/match_table.h"
#include "core/score.h"
#include "core/texts.h"
#include "files/deal_reader.h"
#include "files/game_log.h"
#include "platform/dc.h"
#include "platform/frame.h"
#include "scores/edit_match.h"
#include "scores/edit_names.h"
#include "scores/html_export_dialog.h"
#include "scores/pair_results.h"
#include "scores/score_child.h"
#include "scores/score_layout.h"
#include "scores/shown_table.h"
#include "table/draw_calls.h"
#include "winkit/colors.h"
#include "winkit/named_colors.h"
#include "winkit/text_window.h"

namespace {

owl::TColor named(int index) { return owl::TColor(get_named_color(index)); }

// Edges of the nine columns in character units: board number, three columns for the first result,
// the deal's key, three for the second result, the number again. Paint compares against these very
// values, so moving a stop means changing its tests too.
const int STOPS[10] = {0, 5, 17, 24, 35, 47, 59, 66, 77, 82};

int shown_value(const MatchResult& r, bool ew) { return ew ? r.points_ew : r.points_ns; }

}  // namespace

TMatchView::TMatchView(owl::TWindow* parent, bool second) : owl::TWindow(parent), is_second(second) {
  Attr.Style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL;
  // One scroll step is half a text line; AreaAt turns steps back into pixels through YUnit.
  Scroller = new owl::TScroller(this, 0, score_line_unit() / 2, 0, 0);
}

void TMatchView::SetupWindow() {
  owl::TWindow::SetupWindow();
  SetBkgndColor(named(BG_SCORE));
  Scroller->ScrollTo(0, 0);
}

// Shows or hides this sheet. visible must be set before FitRows runs, because FitRows returns
// early on a hidden sheet.
void TMatchView::SetVisible(bool on) {
  bool shown_now = on && !visible;
  if (on != visible) Invalidate(true);
  visible = on;
  // The two sheets lie on each other: only the shown one may cover the window.
  if (IsWindow() && IsWindowVisible() != on) Show(on ? SW_SHOW : SW_HIDE);
  // Sized while hidden: the rows and the scroll range follow now.
  if (shown_now && IsWindow()) FitRows();
}

void TMatchView::HideScrollBar() {
  Scroller->SetRange(0, 0);
  Scroller->ScrollTo(0, 0);
  scroll_shown = false;
}

// Returning true even when hidden keeps the default erase from painting a background.
bool TMatchView::EvEraseBkgnd(owl::TDC& dc) {
  if (visible) dc.FillSolidRect(GetClientRect(), named(BG_SCORE));
  return true;
}

void TMatchView::EvSize(UINT sizeType, const owl::TSize& size) {
  owl::TWindow::EvSize(sizeType, size);
  FitRows();
}

void TMatchView::FitRows() {
  ShownTable shown(is_second);
  MatchTable* t = get_match_table();
  if (!t || !visible) return;
  // Only whole lines count: a height of 410 with a line unit of 16 gives 25 rows.
  rows = GetClientRect().Height() / score_line_unit();
  int range = match_scroll_range(rows, t->board_count);
  if (range > 0) {
    scroll_shown = true;
    Scroller->SetRange(0, range);
    // Goes to the end of the range, so a resize brings the last boards into sight.
    Scroller->ScrollTo(0, range);
  } else {
    HideScrollBar();
  }
  if (GetParent()) GetParent()->Invalidate(true);
}

void TMatchView::Paint(owl::TDC& dc, bool erase, owl::TRect& rect) {
  owl::TWindow::Paint(dc, erase, rect);
  if (!visible) return;
  ShownTable shown(is_second);
  MatchTable* t = get_match_table();
  if (!t) return;
  const int cu = score_char_unit(), lu = score_line_unit();
  const int N = std::min(t->board_count, MATCH_BOARDS);
  const bool names = has_match_player_names();
  const MatchRows g = compute_match_rows(rows, N, names);
  const int T = g.top, B = g.bottom, F = g.frame;
  const bool ew = get_score_for_ew();
  const bool mp = get_scoring_kind() == SCORING_MP;
  const bool ranks = !is_net_client_session();
  const int selected = t->window_board;

  owl::TPen black(owl::TColor(0, 0, 0));
  dc.SelectObject(black);
  dc.SetBkMode(owl::TRANSPARENT);
  owl::TBrush brush_a(named(BG_MATCH_A)), brush_b(named(BG_MATCH_B)), brush_c(named(BG_MATCH_C));
  for (int c = 0; c < 9; c++) {
    int x0 = STOPS[c], x1 = STOPS[c + 1];
    // The names band is one rectangle across a result's three columns, 5 to 35 or 47 to 77.
    if (names && (x0 == 5 || x0 == 47)) {
      dc.SelectObject(brush_c);
      dc.Rectangle(x0 * cu, (T - 3) * lu + lu / 2, (x0 == 5 ? 35 : 77) * cu, (T - 1) * lu + lu / 2 + 4);
    }
    const owl::TBrush& column = (x0 == 0 || x0 == 35 || x0 == 77) ? brush_b : brush_a;
    dc.SelectObject(column);
    dc.Rectangle(x0 * cu, (T - 1) * lu + lu / 2 + 4, x1 * cu, (T + 1) * lu + 4);
    dc.Rectangle(x0 * cu, (T + 1) * lu + 4, x1 * cu, (B - 1) * lu - lu / 2 + 4);
    // The totals row merges the same three columns: the cell starting at 5 or 47 stretches to 35
    // or 77, so the second and third columns draw none of their own.
    if (x0 == 17 || x0 == 24 || x0 == 59 || x0 == 66) continue;
    int right = x1 == 17 ? 35 : x1 == 59 ? 77 : x1;
    dc.SelectObject(x0 == 5 || x0 == 47 ? brush_c : column);
    dc.Rectangle(x0 * cu, (B - 1) * lu - lu / 2 + 4, right * cu, (F - 1) * lu + 4);
  }
  dc.SetTextColor(owl::TColor(0, 0, 0));
  auto centred = [&](const char* text, int c, int y, int colour) {
    draw_formatted_line(dc, 0, text, 0, colour, STOPS[c] * cu, STOPS[c + 1] * cu, y);
  };

  if (names) {
    // Each result has two lines, North with South, then East with West. Seats without a name are
    // skipped, and the two blanks appear only between two names.
    for (int side = 1; side <= 2; side++) {
      for (int line = 0; line < 2; line++) {
        int first = line == 0 ? NORTH : EAST, second = line == 0 ? SOUTH : WEST;
        std::string text;
        for (int seat : {first, second}) {
          const char* name = t->names[side - 1][seat];
          if (!name || !*name) continue;
          char part[120];
          snprintf(part, sizeof part, "%s%c: %s", text.empty() ? "" : "  ", lang_seat_letter(seat), name);
          text += part;
        }
        int left = side == 1 ? 5 : 47, right = side == 1 ? 35 : 77;
        draw_formatted_line(dc, 0, text.c_str(), 0, 0, left * cu, right * cu, (T - 2 + line) * lu - 6);
      }
    }
  }

  const char* side_name = get_side_name(ew ? 1 : 0);
  char head[96];
  char value_head[64];
  if (mp)
    snprintf(value_head, sizeof value_head, "MP = %s", get_fixed_text(16));
  else
    snprintf(value_head, sizeof value_head, "IMP");
  const int hy = T * lu + 1;
  for (int half = 0; half < 2; half++) {
    // The halves lie four columns apart: c is 0 or 4, so contract, score and value go to columns 1
    // to 3 or 5 to 7.
    int c = half * 4;
    snprintf(head, sizeof head, "%s %d", get_fixed_text(8), half + 1);
    centred(head, c + 1, hy, 0);
    snprintf(head, sizeof head, "%s %d", side_name, half + 1);
    centred(head, c + 2, hy, 0);
    centred(value_head, c + 3, hy, 0);
  }
  centred(get_fixed_text(0), 4, hy, 0);

  int count[2] = {0, 0};
  long sum[2] = {0, 0}, comp[2] = {0, 0};
  const bool load1 = get_score_load_mode() == 1;
  for (int i = 0; i < N; i++) {
    const MatchBoard& b = t->boards[i];
    const int k = i + 1;
    const int y = (T + 2 + i) * lu - lu / 2 + 1;
    dc.SetTextColor(owl::TColor(0, 0, 0));
    centred(b.key ? b.key : "", 4, y, 0);
    // Without a first contract the row shows just its key, without a board number, and adds
    // nothing to the totals.
    if (!b.result[0].contract || !*b.result[0].contract) continue;
    for (int r = 0; r < 2; r++) {
      const MatchResult& res = b.result[r];
      // In load mode 1 the first result stays hidden until the second has a number too; the board
      // number is drawn all the same.
      bool shown_result = r == 0 ? res.number > 0 && (!load1 || b.result[1].number > 0) : res.number > 0;
      if (shown_result) {
        // The result whose number equals the table's counter turns blue, unless its board is
        // selected; then the board number is blue instead.
        bool latest = k != selected && res.number == t->result_counter;
        int colour = latest ? 3 : 0;
        dc.SetTextColor(latest ? named(BLUE) : owl::TColor(0, 0, 0));
        int c = r * 4;
        // Only compared results enter the totals, so comp is above 0 whenever count is, and
        // mp_percent below gets no zero there.
        if (res.compared > 0) {
          std::string value;
          if (mp) {
            value = mp_value_text(shown_value(res, ew), res.compared, ew ? res.rank_ew : res.rank_ns, ranks);
          } else if (b.result[0].points_ns == 0 && b.result[1].points_ns == 0) {
            // With no points on either result the board shows a dash, but it is still counted.
            value = "-";
          } else {
            char text[16];
            snprintf(text, sizeof text, "%2d", shown_value(res, ew));
            value = text;
          }
          centred(value.c_str(), c + 3, y, colour);
          count[r]++;
          sum[r] += shown_value(res, ew);
          if (mp) comp[r] += res.compared;
        }
        centred(contract_result_text(res.contract), c + 1, y, colour);
        // Scores are kept from the North-South side: 420 reads -420 in the East-West view.
        centred(match_score_text(ew ? -res.score : res.score).c_str(), c + 2, y, colour);
      }
      if (r == 0) {
        char number[8];
        snprintf(number, sizeof number, "%02d", k);
        bool sel = k == selected;
        dc.SetTextColor(sel ? named(BLUE) : owl::TColor(0, 0, 0));
        centred(number, 0, y, sel ? 3 : 0);
        centred(number, 8, y, sel ? 3 : 0);
      }
    }
  }

  dc.SetTextColor(owl::TColor(0, 0, 0));
  const int ty = (B - 1) * lu + 1;
  char text[200];
  if (mp)
    snprintf(text, sizeof text, "%d     -     %d", count[0], count[1]);
  else
    snprintf(text, sizeof text, "%2d", count[0]);
  centred(text, 4, ty, 0);
  for (int r = 0; r < 2; r++) {
    char label[120];
    snprintf(label, sizeof label, "%s %s %s %d :", get_fixed_text(14), get_fixed_text(118), side_name, r + 1);
    if (!mp) {
      draw_formatted_line(dc, 2, label, 0, 0, 0, (r == 0 ? 22 : 64) * cu, ty);
      snprintf(text, sizeof text, "%2ld", sum[r]);
      centred(text, r * 4 + 3, ty, 0);
    } else if (count[r] > 0) {
      // The percentage comes from the summed points and comparisons, not from an average over
      // boards. n is the length written so far, where the rank is appended.
      int n = snprintf(text, sizeof text, "%s %2d%c", label, mp_percent((int)sum[r], (int)comp[r]), '%');
      if (ranks) {
        int participants = 0;
        int rank = get_match_rank(r + 1, &participants);
        snprintf(text + n, sizeof text - n, " = %d. (%d)", rank, participants);
      }
      draw_formatted_line(dc, 2, text, 0, 0, 0, (r == 0 ? 34 : 76) * cu, ty);
    }
  }
  // Drawn last, so it covers whatever reached the two lines below the table.
  owl::TPen band_pen(named(BG_SCORE));
  owl::TBrush band_brush(named(BG_SCORE));
  dc.SelectObject(band_pen);
  dc.SelectObject(band_brush);
  dc.Rectangle(0, B * lu + 4, GetClientRect().Width(), B * lu + 2 * lu + 4);
  // The pens and brushes are locals, so they must be deselected before they are destroyed on
  // return.
  dc.RestoreObjects();
}

// Tells what lies under a point: 0 nothing, 1 the names, 2 an area of no single board, 3 and up a
// board. It sets up no ShownTable, so the caller must have done so, and on a board it also changes
// window_board.
int TMatchView::AreaAt(const owl::TPoint& p) {
  MatchTable* t = get_match_table();
  if (!t || !visible || t->board_count <= 0) return 0;
  // The point is relative to the window, so the scrolled distance is added: 3 steps of 8 pixels
  // move y by 24.
  int y = p.y + (int)(Scroller->YPos * Scroller->YUnit);
  int board = -1;
  int code = match_hit_area(p.x, y, rows, std::min(t->board_count, MATCH_BOARDS), has_match_player_names(),
                            score_char_unit(), score_line_unit(), &board);
  if (code >= 3) t->window_board = board + 1;
  return code;
}

void TMatchView::EvLButtonUp(UINT keys, const owl::TPoint& p) {
  ShownTable shown(is_second);
  owl::TWindow::EvLButtonUp(keys, p);
  int h = AreaAt(p);
  bool mp = get_scoring_kind() == SCORING_MP;
  if (h == 2) {
    if (mp) run_pair_results(this, nullptr);
  } else if (h == 1) {
    run_edit_names(this);
    Invalidate(true);
  } else if (h >= 3) {
    MatchTable* t = get_match_table();
    // window_board counts from 1, and AreaAt has just set it because h is at least 3.
    MatchBoard* b = &t->boards[t->window_board - 1];
    Invalidate(true);
    if (mp && b->pairs)
      run_pair_results(this, b);
    else if (h != 4)
      show_board_deal(b, h == 5 ? 2 : 1);
    // The table is fetched afresh, so no pointer from before the dialogs is used; 0 ends the
    // selection.
    if (get_match_table()) get_match_table()->window_board = 0;
  }
}

void TMatchView::EvRButtonUp(UINT, const owl::TPoint& p) {
  ShownTable shown(is_second);
  int h = AreaAt(p);
  if (h == 1) {
    run_edit_names(this);
    Invalidate(true);
  } else if (h == 3 || h == 5) {
    // A result: its menu offers the board's edit and the result's HTML page.
    MatchTable* t = get_match_table();
    MatchBoard* b = &t->boards[t->window_board - 1];
    int result = h == 5 ? 2 : 1;
    full_deal deal;
    // Loaded before the menu opens, because the HTML entry is greyed when there is no stored
    // result.
    bool stored = load_board_deal(b, result, &deal);
    owl::TMenu menu;
    menu.AppendMenu(owl::MF_STRING, CM_BOARD_EDIT, strip_ampersands(get_text_by_id(40)));
    menu.AppendMenu(stored ? owl::MF_STRING : owl::MF_STRING | owl::MF_GRAYED, CM_BOARD_HTML,
                    (std::string(strip_ampersands(get_text_by_id(200))) + "...").c_str());
    int command = menu.TrackPopup(*this, p.x, p.y);
    Invalidate(true);
    // This path leaves window_board set, since run_edit_match is handed only the window and no
    // board.
    if (command == CM_BOARD_EDIT) {
      run_edit_match(this);
      return;
    }
    t->window_board = 0;
    if (command == CM_BOARD_HTML && stored) open_html_export_dialog(this, &deal);
  } else if (h >= 2) {
    Invalidate(true);
    run_edit_match(this);
  }
}

// Fills a deal record from result 1 or 2 of a board; false when that result has no contract. The
// deal text, the deal log and the log file are read into the same record in this order, so a later
// source can replace what an earlier one gave. Contract, score and title are set last.
bool load_board_deal(MatchBoard* board, int result, full_deal* out) {
  if (!board || result < 1 || result > 2) return false;
  const MatchResult& r = board->result[result - 1];
  if (!r.contract || !*r.contract) return false;
  full_deal& deal = *out;
  init_full_deal(&deal);
  if (board->deal_text) parse_deal_line(board->deal_text, &deal);
  if (r.deal_log) parse_deal_text(r.deal_log, &deal);
  MatchTable* t = get_match_table();
  // log_file counts from 1: 1 means log_files[0], and 0 means there is no file to read.
  if (r.log_file > 0 && r.log_file <= MATCH_LOG_FILES && t && t->log_files[r.log_file - 1]) {
    const char* path = t->log_files[r.log_file - 1];
    char buffer[PATH_MAX_LEN];
    if (is_current_game_log(path)) reopen_game_log(buffer, false, false);
    // The reader gets a pointer, so it is given a copy and the board keeps its own line number.
    int line = r.log_line;
    read_deal_at_line(path, &line, &deal);
  }
  char title[64];
  const char* key = board->key ? board->key : "";
  // The suffix takes four characters, so a key of 27 just fills the title's 31; a longer key goes
  // without it and is cut.
  if (strlen(key) <= 27)
    snprintf(title, sizeof title, "%s (%d)", key, result);
  else
    snprintf(title, sizeof title, "%s", key);
  int n[5];
  if (parse_contract_result(n, r.contract)) {
    deal.contract_given = 1;
    // Packs two values into one number: n[2] = 4 and n[1] = 1 give 65.
    deal.contract = n[2] * 16 + n[1];
    deal.double_state = n[3];
    deal.declarer = n[0];
    deal.result_given = 1;
    deal.tricks = n[4];
    deal.score_given = 1;
    // An odd declarer flips the sign, so 100 is stored as -100. 255 is odd as well and is
    // therefore ruled out before the parity test.
    deal.score = n[0] != 255 && (n[0] & 1) ? -r.score : r.score;
  }
  // The record keeps the title's first 31 characters.
  snprintf(deal.title, sizeof deal.title, "%.31s", title);
  return true;
}

// Opens a window on a stored result; when load_board_deal finds none, it returns false and opens
// nothing.
bool show_board_deal(MatchBoard* board, int result) {
  full_deal deal;
  if (!load_board_deal(board, result, &deal)) return false;
  const MatchResult& r = board->result[result - 1];
  const char* title = deal.title;
  // A short auction is shown as text; a longer one opens in a deal view of its own.
  if (deal.call_count >= 5) {
    open_deal_view(&deal, false, false, 0);
    return true;
  }
  char line[512];
  format_deal_line(line, &deal);
  std::string text = std::string(title) + "\n\n" + line + "\n\n" + contract_result_text(r.contract) + "\n";
  char score[32];
  // The plus sign is printed too, so 420 appears as +420 beside the name of side 0.
  snprintf(score, sizeof score, "%+d", r.score);
  text += std::string(get_side_name(0)) + " " + score + "\n";
  create_text_window(1, false, title, text.c_str());
  return true;
}

