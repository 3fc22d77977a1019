// The table's bidding grid: heading, call cells with alert marks, the stop
// sign after a jump bid, the question mark of a human's next call, scrolling
// by whole rows, and the explanation of a call on a right click.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "core/auction.h"
#include "core/deal_record.h"
#include "core/game_state.h"
#include "core/letters.h"
#include "core/log.h"
#include "core/play_delay.h"
#include "core/preferences.h"
#include "core/texts.h"
#include "core/types.h"
#include "core/window_hooks.h"
#include "table/draw_calls.h"
#include "table/table_window.h"
#include "winkit/colors.h"
#include "winkit/fonts.h"
#include "winkit/layout.h"

namespace {

const char* const PRESET_CONTRACT = " Vorgegebener Kontrakt ";
const int MINI_BRIDGE = 2;
// Null until set_table_call_help is called; a right click then shows the plain message box
// instead.
TableCallHelp call_help = nullptr;

owl::TColor named(int index) { return owl::TColor(get_named_color(index)); }

}  // namespace

void set_table_call_help(TableCallHelp help) { call_help = help; }

// Finds the column of the dealer's first call. With West at the left, dealer 3 gives (3 + 1) % 4 =
// 0 and dealer 0 gives column 1. The West choice wins when both are set, and without either the
// dealer has the leftmost column.
int bid_column_offset(int dealer, bool start_west, bool start_south) {
  if (!valid_seat(dealer)) dealer = 0;
  if (start_west) return (dealer + 1) % 4;
  if (start_south) return (dealer + 2) % 4;
  return 0;
}

// Counts the rows pushed out at the top so that the last call stays visible: last 17 with offset 1
// lies in row 4, and with 4 visible rows 4 - 4 + 1 = 1 row is scrolled away. No calls means no
// scrolling.
int bid_rows_scrolled(int last, int offset, int visible_rows) {
  if (last < 0) return 0;
  return std::max(0, (last + offset) / 4 - visible_rows + 1);
}

// True for a call that starts a new row below the visible ones, the moment at which the scroll
// count grows. With offset 1 and 4 rows, call 15 is at place 16 and gives true; call 16 in the
// same row gives false.
bool bid_opens_hidden_row(int i, int offset, int visible_rows) {
  return i >= 0 && (offset + i) % 4 == 0 && offset + i >= 4 * visible_rows;
}

// Leaves an empty row between the calls and the box if there is room: last 6 with offset 1 is in
// row 1, so the box goes to row 3 of 5, but to row 2 of 3. The result is held at visible_rows,
// just under the grid, for a long auction.
int bid_finished_box_row(int last, int offset, int visible_rows) {
  int r = (offset + std::max(last, 0)) / 4;
  int row = r + 2 < visible_rows ? r + 2 : r + 1;
  return std::min(row, visible_rows);
}

namespace {

struct grid {
  int dealer, offset, last, scrolled, colW;
};

// Worked out afresh at each use, from the viewed deal or else the running game, so a new call or a
// changed preference needs no update here. last is -1 before the first call.
grid grid_of(const TTable& t) {
  grid g;
  g.dealer = t.view ? t.view->dealer : get_dealer();
  if (!valid_seat(g.dealer)) g.dealer = 0;
  g.offset = bid_column_offset(g.dealer, is_pref_flag(0, PF_BIDDING_START_WEST),
                               is_pref_flag(0, PF_BIDDING_START_SOUTH));
  g.last = t.view ? t.view->call_count - 1 : get_last_call_index();
  g.scrolled = bid_rows_scrolled(g.last, g.offset, t.visible_rows);
  g.colW = t.column_x[1] - t.column_x[0];
  return g;
}

int call_count_of(const TTable& t) { return t.view ? t.view->call_count : get_last_call_index() + 1; }
int call_of(const TTable& t, int i) { return t.view ? t.view->calls[i] : get_call(i); }

}  // namespace

// Turns a call index into its cell and returns false, leaving r alone, for a call scrolled out at
// the top. A mode other than 0 means the cell one row lower, where the stop sign goes, and that
// must lie within the visible rows. With offset 1 and one row scrolled, call 6 is at place 7 and
// lands in row 0, column 3.
bool TTable::CallCellRect(int i, int mode, owl::TRect& r) const {
  grid g = grid_of(*this);
  int c = g.offset + i;
  if (c < 4 * g.scrolled) return false;
  int row = (c - 4 * g.scrolled) / 4 + (mode ? 1 : 0);
  if (mode && row >= visible_rows) return false;
  int k = c % 4;
  int top = first_row_top + row * row_height;
  r = owl::TRect(column_x[k], top, column_x[k] + g.colW - ScreenClass(), top + row_height);
  return true;
}

void TTable::DrawBidHeading(owl::TDC& dc) {
  if (!view && get_game_mode() == MINI_BRIDGE) return;
  grid g = grid_of(*this);
  int sc = ScreenClass();
  select_text_font(dc, 3, KIND_UNKNOWN);
  dc.SetBkColor(named(BG_TABLE_BID));
  dc.SetBkMode(owl::TRANSPARENT);
  // At offset 0 the leftmost column is the dealer's own, whether no fixed start is chosen or the
  // dealer happens to sit there. The seats must agree with bid_column_offset, or the calls would
  // stand under the wrong letters.
  int first = g.offset == 0 ? g.dealer : is_pref_flag(0, PF_BIDDING_START_WEST) ? WEST : SOUTH;
  owl::TBrush fill(named(BG_TABLE_BID));
  owl::TPen black(owl::TColor::Black);
  for (int k = 0; k < 4; k++) {
    int seat = (first + k) % 4;
    int l = column_x[k], r = column_x[k] + g.colW - sc;
    dc.SelectObject(black);
    dc.SelectObject(fill);
    dc.RoundRect(l, heading_top, r, heading_top + row_height, 6, 6);
    char text[3] = {lang_seat_letter(seat), ' ', 0};
    int tw = dc.GetTextExtent(text, 1).cx;
    dc.TextOut(l + (r - l) / 2 - tw / 2, heading_top + 2, text);
    dc.SelectObject(owl::TBrush::Null());
    dc.RoundRect(l, heading_top, r, heading_top + row_height, 6, 6);
  }
  owl::TPen line(named(BG_TABLE_BID));
  dc.SelectObject(line);
  dc.MoveTo(column_x[0] + 1, heading_line_y);
  dc.LineTo(column_x[3] + g.colW - 1 - sc, heading_line_y);
  dc.RestorePen();
  dc.RestoreBrush();
  select_text_font(dc, 0, KIND_UNKNOWN);
}

void TTable::DrawBidCell(owl::TDC& dc, int i, int mode, bool empty) {
  grid g = grid_of(*this);
  int sc = ScreenClass();
  bool mini = !view && get_game_mode() == MINI_BRIDGE;
  select_text_font(dc, 0, KIND_UNKNOWN);
  owl::TRect r;
  // Mini bridge has no columns: the first four entries stand at the table's edge before their
  // seats, counted from the dealer. Later ones stand at the declarer's place, shifted by a row so
  // that they don't cover the first.
  if (mini) {
    const play_layout& L = view ? layout_view() : layout_main();
    int W = Attr.W, H = Attr.H, gx = L.green_x, gy = L.green_y;
    int seat = i < 4 ? (g.dealer + i) % 4 : get_declarer();
    int x, y;
    switch (seat) {
      case NORTH: x = W / 2 - 4 * char_width(); y = gy + 2 + (i >= 4 ? row_height : 0); break;
      case SOUTH: x = W / 2 - 4 * char_width(); y = H - 2 - gy - row_height - (i >= 4 ? row_height : 0); break;
      case EAST: x = W - 5 - gx - g.colW; y = H / 2 - row_height + (i >= 4 ? row_height : 0); break;
      default: x = gx + 2; y = H / 2 - row_height + (i >= 4 ? row_height : 0); break;
    }
    r = owl::TRect(x, y, x + g.colW + 3 - sc, y + row_height);
  } else if (!CallCellRect(i, mode, r)) {
    return;
  }
  char mark = mode == 0 && !empty && !mini ? AlertMark(i) : ' ';
  // Mode 1 is the stop sign, mode 2 paints over it in the table's colour, and mode 0 is a normal
  // call cell.
  int fill = mode == 1 ? VULN_RED : mode == 2 ? BG_TABLE : BG_TABLE_BID;
  owl::TBrush brush(named(fill));
  dc.SelectObject(owl::TPen(named(fill)));
  dc.SelectObject(brush);
  dc.RoundRect(r.left, r.top, r.right, r.bottom, 6, 6);
  dc.SetBkColor(named(fill));
  dc.SetBkMode(owl::TRANSPARENT);
  int colW = g.colW, acw = char_width();
  int indent = 1;
  // The indent grows with the room in the cell: at a character width of 8, a column of 70 exceeds
  // 48 and 64 but not 80, giving 5 + 4 = 9.
  if (colW > 6 * acw) indent = acw / 2 + 1;
  if (colW > 8 * acw) indent += acw / 2;
  if (colW > 10 * acw) indent += acw / 2;
  if (mode == 1) {
    dc.SetTextColor(owl::TColor::White);
    dc.TextOut(r.left + 2 * sc + indent, r.top + 1, "stop");
    dc.SetTextColor(owl::TColor::Black);
  } else if (mode == 0) {
    int call = empty ? 255 : call_of(*this, i);
    int y = r.top + (nt_tall_screen() ? 3 : 2);
    draw_bid(dc, call, r.left + sc + indent, y, 0, 0, mark);
  }
  // Removing the stop sign needs its frame in the table's colour too, or a black outline would
  // remain.
  if (mode == 2) {
    dc.SelectObject(owl::TPen(named(BG_TABLE)));
  } else {
    dc.SelectObject(owl::TPen(owl::TColor::Black));
  }
  dc.SelectObject(owl::TBrush::Null());
  dc.RoundRect(r.left, r.top, r.right, r.bottom, 6, 6);
  dc.RestorePen();
  dc.RestoreBrush();
}

void TTable::DrawBids(owl::TDC& dc) {
  int n = call_count_of(*this);
  int d = view ? view->declarer : get_declarer();
  int shown = n;
  // While a finished deal is reviewed, just the calls up to the review step are drawn; the step
  // may exceed the number of calls, hence the minimum.
  if (review_step >= 0 && TableState() == 8) shown = std::min(review_step, n);
  log_message(LOG_DEBUG, "- DrawBids: max_bn %d\n", shown);
  DrawBidHeading(dc);
  // A declarer without calls to show means that the contract was given and not bid; 255 stands for
  // no declarer.
  if (d != 255 && shown <= 0) {
    select_text_font(dc, 0, KIND_UNKNOWN);
    int colW = column_x[1] - column_x[0];
    int tw = dc.GetTextExtent(PRESET_CONTRACT).cx;
    int x = std::max(0, column_x[0] + (4 * colW - tw) / 2);
    dc.SetBkMode(owl::TRANSPARENT);
    dc.TextOut(x, heading_top + 2 * char_height(), PRESET_CONTRACT);
    return;
  }
  for (int i = 0; i < shown; i++) DrawBidCell(dc, i, 0, false);
  // The empty cell follows the last call and appears while a player other than the computer is to
  // bid.
  if (!view && get_gstat() == 3 && get_game_mode() != MINI_BRIDGE) {
    int next = get_bidder();
    if (valid_seat(next) && get_player_type(next) != KIND_COMPUTER && !is_bidding_complete())
      DrawBidCell(dc, shown, 0, true);
  }
}

// Shows call i as it is made, with the pauses around a stop sign, and then the empty cell for the
// next bidder. A negative i draws the heading alone before that, so -1 puts the empty cell at
// place 0.
void TTable::DrawNewBid(int i) {
  bool mini = !view && get_game_mode() == MINI_BRIDGE;
  int last = call_count_of(*this) - 1;
  // The sign belongs to the newest call of a running auction, and a play delay of 0 turns it off
  // together with its pauses.
  bool stop = !view && is_pref_flag(0, PF_SHOW_STOP) && i == last && i >= 0 && get_gstat() == 3 &&
              !is_net_session() && !mini && is_jump_bid(i) && get_play_delay(nullptr) != 0;
  if (!IsWindow()) return;
  // Each step through its own context, shown before the pause after it: the
  // context draws into the back buffer that a repaint also takes, and drawing
  // left in a context open across that repaint never reaches the screen.
  auto show = [this](int cell, int mode, bool heading) {
    {
      owl::TWindowDC dc(*this);
      select_program_palette(dc);
      if (heading) DrawBidHeading(dc);
      if (cell >= 0) DrawBidCell(dc, cell, mode, false);
      restore_default_palette(dc);
    }
    UpdateWindow();
  };
  bool drawn = i >= 0;
  if (!drawn) {
    show(-1, 0, true);
  } else if (!mini && bid_opens_hidden_row(i, grid_of(*this).offset, visible_rows)) {
    // The rows already on screen move up when a hidden row opens, so drawing one cell is not
    // enough. The stop sign is left out on this path.
    Invalidate(true);
  } else {
    if (stop) {
      // The sign stands 700 ms before the call itself appears, then at least another 700 ms below
      // it. The heading goes with whichever step comes first for call 0.
      show(i, 1, i == 0);
      table_sleep(700);
    }
    show(i, 0, i == 0 && !stop);
    if (stop) {
      table_sleep(700);
      if (get_play_delay(nullptr) > 0) table_sleep(1000);
      // Mode 2 takes the sign away again in the row below the call.
      show(i, 2, false);
    }
  }
  if (view || mini || get_gstat() != 3 || is_bidding_complete()) return;
  // The core shows a call before it moves the bidder on.
  int next = drawn ? next_seat(get_bidder()) : get_bidder();
  if (!valid_seat(next) || get_player_type(next) == KIND_COMPUTER) return;
  // The wait comes before the context is opened, so that no context stays open across it.
  table_sleep((int)play_delay_wait_ms(5));
  owl::TWindowDC dc(*this);
  DrawBidCell(dc, i + 1, 0, true);
}

// Goes through DrawNewBid and not DrawBidCell, so the rest of that method, such as the cell of the
// next bidder, takes part in the redraw.
void TTable::RedrawCallIfMarked(int i) {
  if (is_call_alerted(i) || is_call_alert_bit3(i)) DrawNewBid(i);
}

void TTable::RedrawCallIfNotAlerted(int i) {
  if (!is_call_alerted(i)) DrawNewBid(i);
}

// Gives '~' for an alerted call, '.' for one that has an explanation but no alert, and a space for
// neither. For a viewed deal the lowest bit of the stored alerts decides alone.
char TTable::AlertMark(int i) const {
  if (view) return (view->alerts[i] & 1) ? '~' : ' ';
  int caller = get_call_seat(i);
  // A review shows the marks whatever the preferences say. Otherwise, without the self-alert
  // preference, just calls whose maker has a computer partner are marked; the seat is checked
  // first because partner_of needs a real one.
  bool show = review_active ||
              (is_pref_flag(0, PF_SHOW_ALERT) &&
               (is_pref_flag(0, PF_SHOW_SELF_ALERT) ||
                (valid_seat(caller) && get_player_type(partner_of(caller)) == KIND_COMPUTER)));
  if (!show) return ' ';
  const CallEntryInfo* e = get_call_entry(i);
  return is_call_alerted(i) ? '~' : (e && e->text_at) ? '.' : ' ';
}

// Tests the call's own cell, so a call scrolled out of the grid can't be hit.
bool TTable::HitCallCell(int i, const owl::TPoint& p) const {
  owl::TRect r;
  return CallCellRect(i, 0, r) && r.Contains(p);
}

void TTable::EvRButtonUp(UINT, const owl::TPoint& p) {
  if (get_game_mode() == MINI_BRIDGE) return;
  int state = get_gstat();
  if (state != 3 && state != 5) return;
  for (int i = get_last_call_index(); i >= 0; i--) {
    if (!HitCallCell(i, p)) continue;
    const CallEntryInfo* e = get_call_entry(i);
    // Without a stored explanation or a help function, the message box names the call and its
    // bidder.
    if (e && e->text_at && call_help) {
      call_help(get_call_seat(i), get_call(i), i);
    } else if (window_hooks.ask_message_box) {
      char text[200];
      const char* format = get_text_by_id(90);
      // The language's text serves as the format, so it must take exactly two strings, the call
      // first and the seat name second.
      snprintf(text, sizeof text, format && *format ? format : "%s (%s)", get_call_text(get_call(i), 'p'),
               get_seat_name(get_call_seat(i)));
      window_hooks.ask_message_box(0, BOX_OK, 90, text);
    }
    return;
  }
}
