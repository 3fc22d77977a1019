// The green table: layout, background, trick cards, turn mark and mouse.
// The bidding grid is in table_bids.cpp, the result box in table_result.cpp.
#include "table/table_window.h"
#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include "core/game_state.h"
#include "core/log.h"
#include "core/texts.h"
#include "core/types.h"
#include "platform/controls.h"
#include "table/draw_calls.h"
#include "table/hand_window.h"
#include "table/play_window.h"
#include "winkit/card_size.h"
#include "winkit/cards.h"
#include "winkit/colors.h"
#include "winkit/fonts.h"
#include "winkit/layout.h"

namespace {

// Arrow polygons of the turn mark by table position, 14 x 14.
const owl::TPoint TURN_ARROWS[4][9] = {
    {{5, 13}, {5, 6}, {0, 6}, {6, 0}, {7, 0}, {13, 6}, {8, 6}, {8, 13}, {5, 13}},
    {{0, 5}, {7, 5}, {7, 0}, {13, 6}, {13, 7}, {7, 13}, {7, 8}, {0, 8}, {0, 5}},
    {{5, 0}, {8, 0}, {8, 7}, {13, 7}, {7, 13}, {6, 13}, {0, 7}, {5, 7}, {5, 0}},
    {{13, 5}, {6, 5}, {6, 0}, {0, 6}, {0, 7}, {6, 13}, {6, 8}, {13, 8}, {13, 5}}};

void real_sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
TableSleep sleeper = real_sleep;

}  // namespace

// Null puts the real sleep back, so sleeper always holds a callable function and table_sleep need
// not test it.
void set_table_sleep(TableSleep sleep) { sleeper = sleep ? sleep : real_sleep; }
void table_sleep(int ms) {
  // Zero and negative pauses never reach the sleeper, so a replacement that counts pauses sees
  // only real ones.
  if (ms > 0) sleeper(ms);
}

// A null view_deal makes the main table, with the main layout and a result button; a deal makes a
// view table, whose result_button stays null, so code that uses the button must test it.
TTable::TTable(TPlayWindow* parent, full_deal* view_deal)
    : owl::TWindow(parent), play_window(parent), view(view_deal) {
  const play_layout& L = view ? layout_view() : layout_main();
  const frame_rect& t = L.table_rect;
  Attr.Style = WS_CHILD | WS_VISIBLE;
  Attr.X = t.left;
  Attr.Y = t.top;
  Attr.W = t.right - t.left;
  Attr.H = t.bottom - t.top;
  if (!view) {
    const char* caption = get_text_by_id(56);
    if (!caption) caption = "";
    // At least eight characters wide, so a short or missing caption still gives a usable button.
    int w = std::max<int>((int)strlen(caption), 8) * char_width();
    int h = L.button_height;
    result_button = new owl::TButton(this, IDC_RESULT_BUTTON, caption, Attr.W / 2 - w / 2,
                                     Attr.H - 1 - h, w, h);
    result_button->Attr.Style &= ~WS_VISIBLE;
  }
  // Must follow the Attr assignments above, because the layout is worked out from Attr.W and
  // Attr.H.
  ComputeLayout();
  ResponseTable();
}

// The result button waits hidden for a result of a match (the layer shows a
// created control whatever its style says).
void TTable::SetupWindow() {
  owl::TWindow::SetupWindow();
  if (result_button && !board_entry) result_button->Show(SW_HIDE);
}

TTable::~TTable() = default;  // the result button is a child and goes with the window

void TTable::ResponseTable() {
  OnCommand(IDC_RESULT_BUTTON, [this] { CmResultButton(); });
}

// A view is laid out one screen class smaller than the main table, but not below class 0.
int TTable::ScreenClass() const { return view ? std::max(screen_class() - 1, 0) : screen_class(); }
// A view ignores the running game and always reports state 8, so Paint shows its result box and
// trick cards whatever the game is doing.
int TTable::TableState() const { return view ? 8 : get_gstat(); }

void TTable::ComputeLayout() {
  const play_layout& L = view ? layout_view() : layout_main();
  const card_size& c = view ? view_card_size() : main_card_size();
  int W = Attr.W, H = Attr.H, sc = ScreenClass();
  int cw = c.card_max_width, ch = c.card_max_height, gx = L.green_x, gy = L.green_y;
  // Cells are sized for the largest card; dx and dy centre the actual card in its cell.
  int dx = (cw - c.card_width) / 2, dy = (ch - c.card_height) / 2;
  // Positions run clockwise from the top: 0 top, 1 right, 2 bottom, 3 left. They are places on the
  // table, not seats; SeatPosition turns a seat into one of them.
  trick_place[0] = owl::TPoint(cw + 2 * gx + dx, gy + dy);
  trick_place[1] = owl::TPoint(W - cw - gx + dx, ch / 2 + gy + dy);
  trick_place[2] = owl::TPoint(cw + 2 * gx + dx, H - ch - gy + dy);
  trick_place[3] = owl::TPoint(gx + dx, ch / 2 + gy + dy);
  row_height = char_height() + (nt_tall_screen() ? 7 : 5) + height_step();
  heading_top = sc + 15;
  heading_line_y = 2 * sc + 16 + row_height;
  first_row_top = 3 * sc + 18 + row_height;
  // Whole rows that fit above a 10 pixel bottom margin: with H 300, first_row_top 50 and
  // row_height 20 it is 240 / 20 = 12. The result is never below 4, even if four rows do not fit,
  // and the inner max prevents a division by zero.
  visible_rows = std::max((H - 10 - first_row_top) / std::max(row_height, 1), 4);
  // Four equal columns between the side gaps: with W 428 and gx 0 each is 100 wide, and they start
  // at 15, 115, 215 and 315.
  int colW = (W - 2 * gx - 28) / 4;
  for (int k = 0; k < 4; k++) column_x[k] = gx + 15 + k * colW;
}

bool TTable::EvEraseBkgnd(owl::TDC& dc) {
  const card_size& c = view ? view_card_size() : main_card_size();
  owl::TRect r = GetClientRect();
  owl::TPen pen(get_named_color(SELINE_COLOR));
  owl::TBrush brush(get_named_color(BG_TABLE));
  dc.SelectObject(pen);
  dc.SelectObject(brush);
  int e = c.card_max_height / 6;
  dc.RoundRect(r.left, r.top, r.right, r.bottom, e, e);
  dc.RestorePen();
  dc.RestoreBrush();
  return true;
}

// Chooses the content by state: 3 shows the calls, 5 the calls with the result box over them, 8
// the result box, with the calls beneath it only in a review that stands before its first trick.
// From state 6 on the trick cards come last, so they lie on top of the box.
void TTable::Paint(owl::TDC& dc, bool, owl::TRect&) {
  select_text_font(dc, 0, KIND_UNKNOWN);
  if (turn_seat != 255) DrawTurnMark(dc, turn_seat, false);
  int state = TableState();
  select_program_palette(dc);
  dc.SetBkColor(owl::TColor::White);
  if (state == 3) {
    DrawBids(dc);
  } else if (state == 5) {
    DrawBids(dc);
    DrawResultBox(dc);
  } else if (state == 8) {
    if (review_active && review_trick < 0) DrawBids(dc);
    DrawResultBox(dc);
  }
  restore_default_palette(dc);
  if (state >= 6)
    for (int s = 0; s < 4; s++) DrawTrickCard(dc, s);
}

// The keys of a clicked table are the play window's.
void TTable::EvKeyDown(UINT key, UINT repeat, UINT flags) {
  if (play_window) play_window->EvKeyDown(key, repeat, flags);
}
void TTable::EvKeyUp(UINT key, UINT repeat, UINT flags) {
  if (play_window) play_window->EvKeyUp(key, repeat, flags);
}

void TTable::EvLButtonUp(UINT, const owl::TPoint&) {
  if (GetParent()) GetParent()->SendMessage(WM_PLAY_CONTINUE, 0, 0);
}

// --- trick cards ---

owl::TRect TTable::TrickPlaceRect(int seat) const {
  // Without a play window the seat number itself serves as the position. An unusable position
  // yields an empty rectangle, which InvalidateTrickPlace takes as nothing to paint.
  int p = play_window ? play_window->SeatPosition(seat) : seat;
  if (p < 0 || p > 3) return owl::TRect();
  const card_size& c = view ? view_card_size() : main_card_size();
  const owl::TPoint& o = trick_place[p];
  return owl::TRect(o.x, o.y, o.x + c.card_width, o.y + c.card_height);
}

// Stores the card and paints its place at once. A winning card also takes the mark from the
// earlier winner: if seat 1 was winning and seat 2 now wins, seat 1's flag drops to 0 and its
// place is painted again. A card that does not win leaves the other flags alone.
void TTable::SetTrickCard(int seat, int card, bool winning) {
  if (!valid_seat(seat)) return;
  trick_card[seat].card = (int16_t)card;
  trick_card[seat].winning = winning ? 1 : 0;
  InvalidateTrickPlace(seat);
  if (!winning) return;
  for (int s = 0; s < 4; s++) {
    if (s == seat || trick_card[s].card == 255 || !trick_card[s].winning) continue;
    trick_card[s].winning = 0;
    InvalidateTrickPlace(s);
  }
}

// Paint reads trick_card, so the slot must already hold its new value when this is called.
void TTable::InvalidateTrickPlace(int seat) {
  owl::TRect r = TrickPlaceRect(seat);
  if (r.IsEmpty() || !IsWindow()) return;
  // Painted at once: the table's green under the place, then whatever the
  // table shows there (the auction's cells and the result box too).
  owl::TWindowDC dc(*this);
  // The clip confines the full background and Paint calls below to this one place; without it the
  // whole table would be redrawn for each card.
  dc.SetClipRect(r);
  EvEraseBkgnd(dc);
  Paint(dc, true, r);
  dc.ClearClip();
}

void TTable::DrawTrickCard(owl::TDC& dc, int seat) {
  if (!valid_seat(seat)) return;
  dc.SetBkColor(owl::TColor::White);
  dc.SetBkMode(owl::TRANSPARENT);
  int card = trick_card[seat].card;
  if (!is_card_code(card)) return;
  int p = play_window ? play_window->SeatPosition(seat) : seat;
  if (p < 0 || p > 3) return;
  // The winning flag travels in bit 16, above the card code: card 12 is passed as 12, or as 65548
  // when it wins.
  int value = card | (trick_card[seat].winning << 16);
  if (view)
    draw_view_card(dc, value, trick_place[p], 0, true);
  else
    draw_card(dc, value, trick_place[p], 0, true);
}

// Empties the slots before repainting, so the old trick is not drawn again; ResetTrickCards alone
// changes the data and leaves the picture as it is.
void TTable::ClearTrickCards() {
  ResetTrickCards();
  Invalidate(true);
  UpdateWindow();
}

void TTable::ResetTrickCards() {
  for (trick_slot& t : trick_card) t = trick_slot{255, 0};
}

// Seat 255, or a seat without a position, gives the table's top left corner; the result is true in
// every case.
bool TTable::GetTrickScreenPoint(int seat, owl::TPoint& point) {
  owl::TPoint p(0, 0);
  if (seat != 255) {
    int pos = play_window ? play_window->SeatPosition(seat) : seat;
    if (pos >= 0 && pos <= 3) p = trick_place[pos];
  }
  point = client_to_screen(*this, p);
  return true;
}

void invalidate_table_window(TTable* table) {
  if (table) table->Invalidate(true);
}

// --- turn mark ---

owl::TRect TTable::TurnMarkBox(int position, int which) const {
  // Each position has two marks on its edge, one near either end. With card_max_width 70, a is 208
  // / 4 = 52, so on a table 400 wide the top marks start at x 52 and 400 - 13 - 52 = 335.
  const card_size& c = view ? view_card_size() : main_card_size();
  int L = 0, T = 0, R = Attr.W, B = Attr.H;
  int a = (3 * c.card_max_width - 2) / 4, b = (3 * c.card_max_height - 12) / 8;
  int x = 0, y = 0;
  switch (position) {
    case 0: x = which ? R - 13 - a : L + a; y = T + 2; break;
    case 1: x = R - 16; y = which ? B - 13 - b : T + b; break;
    case 2: x = which ? R - 13 - a : L + a; y = B - 16; break;
    default: x = L + 2; y = which ? B - 13 - b : T + b; break;
  }
  return owl::TRect(x, y, x + 14, y + 14);
}

void TTable::DrawTurnMark(owl::TDC& dc, int seat, bool erase) {
  if (!valid_seat(seat)) {
    log_message(LOG_SYSERR, "invalid player number %d", seat);
    return;
  }
  int p = play_window ? play_window->SeatPosition(seat) : seat;
  if (p < 0 || p > 3) return;
  for (int k = 0; k < 2; k++) {
    owl::TRect box = TurnMarkBox(p, k);
    if (erase) {
      owl::TPen pen(get_named_color(BG_TABLE));
      owl::TBrush brush(get_named_color(BG_TABLE));
      dc.SelectObject(pen);
      dc.SelectObject(brush);
      dc.Rectangle(box.left, box.top, box.left + 14, box.top + 14);
    } else {
      owl::TPen pen(owl::TColor::White);
      owl::TBrush brush(owl::TColor::Black);
      dc.SelectObject(pen);
      dc.SelectObject(brush);
      owl::TPoint pts[9];
      for (int i = 0; i < 9; i++) pts[i] = owl::TPoint(TURN_ARROWS[p][i].x + box.left, TURN_ARROWS[p][i].y + box.top);
      dc.Polygon(pts, 9);
    }
    dc.RestorePen();
    dc.RestoreBrush();
  }
}

// Both branches go through MoveTurnMark, so turn_seat follows the same rules whether or not the
// window exists; without one, the drawing is lost in a one-pixel bitmap.
void TTable::ShowTurnMark(int seat, bool remove) {
  if (!IsWindow()) {
    // No picture yet: only the state moves.
    owl::TBitmap scratch(1, 1);
    owl::TMemoryDC dc(scratch);
    MoveTurnMark(dc, seat, remove);
    return;
  }
  owl::TWindowDC dc(*this);
  select_program_palette(dc);
  MoveTurnMark(dc, seat, remove);
  restore_default_palette(dc);
}

// Keeps turn_seat equal to the seat whose mark is on the table, 255 for none; Paint relies on it
// to draw the mark again.
void TTable::MoveTurnMark(owl::TDC& dc, int seat, bool remove) {
  if (seat == 255 && turn_seat == 255) return;
  // On the main table a computer player's turn is not marked while the state is 6 or lower; a view
  // marks any seat.
  bool shown = !(IsMain() && seat != 255 && get_player_type(seat) == KIND_COMPUTER && get_gstat() <= 6);
  if (seat == 255) shown = false;
  if (turn_seat == 255) {
    if (shown) {
      DrawTurnMark(dc, seat, false);
      turn_seat = seat;
    }
    return;
  }
  if (seat == 255) {
    // With no new seat, remove decides whether the present mark is wiped and forgotten or merely
    // drawn again.
    if (remove) {
      DrawTurnMark(dc, turn_seat, true);
      turn_seat = 255;
    } else {
      DrawTurnMark(dc, turn_seat, false);
    }
    return;
  }
  // The old mark goes first: if the new seat is the same one, erasing later would wipe the fresh
  // mark. When the new seat is not to be shown, turn_seat stays 255.
  DrawTurnMark(dc, turn_seat, true);
  turn_seat = 255;
  if (shown) {
    DrawTurnMark(dc, seat, false);
    turn_seat = seat;
  }
}
