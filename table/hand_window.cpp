// Hand windows: rows of cards by suit, the hidden hand's back groups, the
// drawing and the suit update that repaints only what changed.
#include "table/hand_window.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include "core/auction.h"
#include "core/deal_record.h"
#include "core/game_state.h"
#include "core/preferences.h"
#include "core/types.h"
#include "table/card_choice.h"
#include "table/draw_calls.h"
#include "table/play_window.h"
#include "table/table_window.h"
#include "winkit/card_size.h"
#include "winkit/cards.h"
#include "winkit/colors.h"
#include "winkit/layout.h"
#include "winkit/printing.h"

namespace {

// Stores a seat's cards by suit and paints as little as an update allows. UpdateSuit compares the
// new row with the stored one, stores it and picks a starting card; the derived class turns that
// into a region, and InvalidateRegion paints it through DrawHand, DrawRow and DrawRowPart. The
// place arrays, split_suit and overflow_place come from the derived class's LayoutHand, which must
// have run before any drawing. A hidden hand follows the same path with back groups in place of
// suits.
const int BACKS_NS[14][4] = {{0, 0, 0, 0}, {0, 1, 0, 0}, {0, 1, 1, 0}, {0, 2, 1, 0}, {0, 2, 2, 0},
                             {0, 3, 2, 0}, {0, 3, 3, 0}, {1, 3, 3, 0}, {1, 3, 3, 1}, {2, 3, 3, 1},
                             {2, 3, 3, 2}, {3, 3, 3, 2}, {3, 3, 3, 3}, {4, 3, 3, 3}};
const int BACKS_EW[14][4] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 1, 1},
                             {2, 1, 1, 1}, {2, 2, 1, 1}, {2, 2, 2, 1}, {2, 2, 2, 2}, {3, 2, 2, 2},
                             {3, 3, 2, 2}, {3, 3, 3, 2}, {3, 3, 3, 3}, {4, 3, 3, 3}};

const context_menu_item HAND_MENU[] = {{2101, 474, -1}, {2103, 475, -1}, {2105, 476, -1}, {2107, 477, -1}};

// Null while nothing is recorded. The vector belongs to the caller, who must reset this before
// destroying it.
std::vector<hand_repaint>* repaint_record = nullptr;

owl::TRect intersect(const owl::TRect& a, const owl::TRect& b) {
  return owl::TRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                    std::min(a.bottom, b.bottom));
}

}  // namespace

// --- regions ----------------------------------------------------------------

void rect_region::add(const owl::TRect& r) {
  if (r.IsEmpty()) return;
  // Cutting the new rectangle out of the old ones first keeps the list free of overlaps, so no
  // spot is painted twice.
  subtract(r);
  rects.push_back(r);
}
void rect_region::add(const rect_region& r) {
  for (const owl::TRect& x : r.rects) add(x);
}
void rect_region::subtract(const owl::TRect& c) {
  std::vector<owl::TRect> out;
  for (const owl::TRect& r : rects) {
    owl::TRect i = intersect(r, c);
    if (i.IsEmpty()) {
      out.push_back(r);
      continue;
    }
    // What is left of r lies above, below, left and right of the cut. Taking (20,10,50,40) out of
    // (0,0,100,60) leaves (0,0,100,10), (0,40,100,60), (0,10,20,40) and (50,10,100,40).
    owl::TRect parts[4] = {owl::TRect(r.left, r.top, r.right, i.top),
                           owl::TRect(r.left, i.bottom, r.right, r.bottom),
                           owl::TRect(r.left, i.top, i.left, i.bottom),
                           owl::TRect(i.right, i.top, r.right, i.bottom)};
    for (const owl::TRect& p : parts)
      if (!p.IsEmpty()) out.push_back(p);
  }
  rects.swap(out);
}
void rect_region::subtract(const rect_region& r) {
  for (const owl::TRect& x : r.rects) subtract(x);
}
bool rect_region::contains(const owl::TPoint& p) const {
  for (const owl::TRect& r : rects)
    if (r.Contains(p)) return true;
  return false;
}
owl::TRect rect_region::bounds() const {
  if (rects.empty()) return owl::TRect();
  owl::TRect b = rects[0];
  for (const owl::TRect& r : rects) {
    b.left = std::min(b.left, r.left);
    b.top = std::min(b.top, r.top);
    b.right = std::max(b.right, r.right);
    b.bottom = std::max(b.bottom, r.bottom);
  }
  return b;
}

// --- pure values ------------------------------------------------------------

const int* back_groups_ns(int n) { return BACKS_NS[std::min(std::max(n, 0), 13)]; }
const int* back_groups_ew(int n) { return BACKS_EW[std::min(std::max(n, 0), 13)]; }

// Relies on neighbouring table rows differing in exactly one group, which an edit of the tables
// must keep. From 6 to 7 cards a horizontal hand goes from {0,3,3,0} to {1,3,3,0}, so the answer
// is group 0.
int changed_back_group(bool horizontal, int n) {
  if (n < 0 || n > 12) return -1;
  const int* a = horizontal ? back_groups_ns(n) : back_groups_ew(n);
  const int* b = horizontal ? back_groups_ns(n + 1) : back_groups_ew(n + 1);
  for (int g = 3; g >= 0; g--)
    if (a[g] != b[g]) return g;
  return -1;
}

int row_suit_for(int display_row, int strain, bool trump_first, bool shcd) {
  if (display_row < 0 || display_row > 3) return display_row;
  static const int ORDERS[5][4] = {
      {SPADES, HEARTS, DIAMONDS, CLUBS},   // standard, left to right
      {SPADES, HEARTS, CLUBS, DIAMONDS},   // spades, hearts, clubs, diamonds
      {CLUBS, HEARTS, SPADES, DIAMONDS},   // clubs trump
      {DIAMONDS, SPADES, HEARTS, CLUBS},   // diamonds trump
      {HEARTS, SPADES, DIAMONDS, CLUBS}};  // hearts trump
  int k = shcd ? 1 : 0;
  // The trump rows start at index 2 in the order of the suit codes, and a trump row wins over
  // shcd. Spades as trump need no row, since they already lead in rows 0 and 1; 255, no contract,
  // also keeps those.
  if (trump_first && strain >= CLUBS && strain <= HEARTS) k = 2 + strain;
  return ORDERS[k][3 - display_row];
}

void set_hand_repaint_recorder(std::vector<hand_repaint>* record) { repaint_record = record; }

// --- TPlayer ----------------------------------------------------------------

TPlayer::TPlayer(TPlayWindow* parent, full_deal* view_deal, int seat_shown, int place)
    : owl::TWindow(parent), position(place), seat(seat_shown), view(view_deal), play_window(parent) {
  Attr.Style = WS_CHILD | WS_VISIBLE;
  for (auto& row : rows)
    for (card_entry& e : row) e = card_entry{255, 0};
  init_context_menu(&context_menu, HAND_MENU, 4);
  ResponseTable();
}

TPlayer::~TPlayer() { free_context_menu(&context_menu); }

void TPlayer::ResponseTable() {}

const play_layout& TPlayer::Layout() const { return view ? layout_view() : layout_main(); }
const card_size& TPlayer::CardSize() const { return view ? view_card_size() : main_card_size(); }
// A deal view counts as one screen class smaller, but not below 0.
int TPlayer::AdjustedScreenClass() const { return view && screen_class() > 0 ? screen_class() - 1 : screen_class(); }
const int* TPlayer::BackGroups(int n) const { return IsHorizontal() ? back_groups_ns(n) : back_groups_ew(n); }

void TPlayer::SetFrame(const owl::TRect& r) {
  MoveWindow(r.left, r.top, r.Width(), r.Height(), false);
  // Kept in the window's own coordinates, as the regions and GetArcY need it.
  hand_rect = owl::TRect(0, 0, r.Width(), r.Height());
}

// 255 ends a row, but a suit of 13 has no end mark, so the index is tested first. An invalid suit,
// such as a split_suit of 255, counts as empty.
int TPlayer::GetSuitLength(int suit) const {
  if (suit < 0 || suit > 3) return 0;
  int n = 0;
  while (n < 13 && rows[suit][n].card != 255) n++;
  return n;
}

int TPlayer::CardCount() const {
  int n = 0;
  for (int s = 0; s < 4; s++) n += GetSuitLength(s);
  return n;
}

int TPlayer::GetCardIndex(int card) const {
  if (!is_card_code(card)) return -1;
  int s = card_suit(card), n = GetSuitLength(s);
  for (int i = 0; i < n; i++)
    if (rows[s][i].card == card) return i;
  return -1;
}

bool TPlayer::HasCard(int card) const { return GetCardIndex(card) >= 0; }

void TPlayer::MarkCard(int card, bool selected) {
  int i = GetCardIndex(card);
  if (i < 0) return;
  rows[card_suit(card)][i].mark = selected ? 2 : 0;
  RedrawCard(card);
}

// n x step + width for a suit of n > 0 cards, else 0.
int TPlayer::SuitWidth(int suit, bool print) const {
  int step = print ? (IsHorizontal() ? print_card_layout().step_ns : print_card_layout().step_ew)
                   : (IsHorizontal() ? Layout().card_step_ns : Layout().card_step_ew);
  int width = print ? print_card_size().card_width : CardSize().card_width;
  int n = GetSuitLength(suit);
  // One step more than the cards cover: 3 cards at step 15 and width 70 give 115, while they take
  // up 100.
  return n > 0 ? n * step + width : 0;
}

int TPlayer::GetTotalRowWidth(bool print) const {
  int sum = 0;
  for (int s = 0; s < 4; s++) sum += SuitWidth(s, print);
  return sum;
}

int TPlayer::GetMaxRowWidth(bool print) const {
  int best = 0;
  for (int s = 0; s < 4; s++) best = std::max(best, SuitWidth(s, print));
  return best;
}

bool TPlayer::HiddenCardScreenPos(owl::TPoint& point) {
  int n = CardCount();
  if (n == 0 || n > 13) return false;
  // The group that differs between n - 1 and n cards is the one about to lose a back. A vertical
  // hand of 5 has {2,1,1,1} and one of 4 has {1,1,1,1}, so the card leaves from the second back of
  // group 0.
  int g = changed_back_group(IsHorizontal(), n - 1);
  if (g < 0) return false;
  int k = BackGroups(n)[g];
  int step = IsHorizontal() ? Layout().card_step_ns : Layout().card_step_ew;
  const row_place& p = face_down_places[g];
  int x = p.right_aligned ? p.x - ((k - 1) * step + CardSize().card_width) : p.x + (k - 1) * step;
  point = client_to_screen(*this, owl::TPoint(x, IsHorizontal() ? GetArcY(x) : p.y));
  return true;
}

void TPlayer::ClearFaceDownFlags() { memset(face_down_fresh, 0, sizeof face_down_fresh); }

bool TPlayer::IsPrintingOrExporting() const { return is_printing() || is_exporting_bitmap(); }

// A deal view, a printout and an exported picture show the cards. Otherwise display 1 hides them,
// and display 2 hides them unless this seat is the revealed one.
bool TPlayer::IsHidden() const {
  if (view || IsPrintingOrExporting()) return false;
  int d = get_hand_display(seat);
  return d == 1 || (d == 2 && get_revealed_seat() != seat);
}

int TPlayer::GetRowSuit(int display_row) const {
  int strain = 255;
  if (view) {
    if (view->contract_given) strain = view->contract & 15;
  } else {
    strain = get_contract_strain();
  }
  return row_suit_for(display_row, strain, is_pref_flag(0, PF_SUIT_SEQ_TRUMP_FIRST),
                      is_pref_flag(0, PF_SUIT_SEQ_SHCD));
}

int TPlayer::GetArcY(int x) const {
  if (!IsHorizontal() || !Layout().arc || IsPrintingOrExporting()) return 0;
  const card_size& c = CardSize();
  int half = c.card_width / 2;
  // Measured from the card's middle less half its width, so that cards on both sides of the centre
  // are treated alike.
  int d = std::abs(x + 2 - arc_centre_x + half) - half;
  // A flattened arc, computed in 64 bits so the squares don't overflow. At position 2 with radius
  // 1000 and d = 100 the root of 984000 is cut to 991, which puts the card 9 lower than the arc's
  // top.
  long long v = (long long)arc_radius * arc_radius - 8LL * d * d / 5;
  // Far from the centre the difference turns negative, which has no real root.
  if (v < 0) v = 0;
  int s = (int)std::sqrt((double)v);
  if (position == 2) s = -s;
  int y = arc_radius + s;
  if (std::abs(y) < 2) y = 0;
  if (position == 0) y += c.arc_height;
  // The outermost cards of a wide hand stay inside the window.
  return std::max(0, std::min(y, hand_rect.Height() - c.card_height));
}

void TPlayer::Paint(owl::TDC& dc, bool, owl::TRect&) {
  DrawHand(dc, nullptr);
  if (is_pref_flag(0, PF_VERIFIED_DISPLAY)) table_sleep(60);
}

bool TPlayer::EvEraseBkgnd(owl::TDC& dc) {
  // Before SetFrame has run hand_rect is empty, so the client area is used.
  fill_rect_named_color(dc, hand_rect.IsEmpty() ? GetClientRect() : hand_rect, BG_PLAYW);
  return true;
}

void TPlayer::EvLButtonDown(UINT keys, const owl::TPoint& p) { hand_button_down(*this, keys, p); }
void TPlayer::EvLButtonUp(UINT keys, const owl::TPoint& p) { hand_button_up(*this, keys, p); }
void TPlayer::EvLButtonDblClk(UINT keys, const owl::TPoint& p) { hand_double_click(*this, keys, p); }
void TPlayer::EvRButtonUp(UINT keys, const owl::TPoint& p) { hand_right_button_up(*this, keys, p); }
void TPlayer::EvMouseMove(UINT keys, const owl::TPoint& p) { hand_mouse_move(*this, keys, p); }
void TPlayer::EvKeyDown(UINT key, UINT repeat, UINT flags) {
  if (play_window) play_window->EvKeyDown(key, repeat, flags);
}
void TPlayer::EvKeyUp(UINT key, UINT repeat, UINT flags) {
  if (play_window) play_window->EvKeyUp(key, repeat, flags);
}

void TPlayer::DrawHand(owl::TDC& dc, const owl::TPoint* offset) {
  bool hidden = IsHidden();
  if (IsHorizontal()) {
    for (int r = 3; r >= 0; r--) {
      DrawRow(dc, r, offset);
      if (is_pref_flag(0, PF_VERIFIED_DISPLAY)) table_sleep(20);
    }
    return;
  }
  // Lower lines overlap the ones above, so drawing goes by line from the top. A wrapped suit may
  // have changed the order of the lines, so each row is found by its y, which must be an exact
  // multiple of the spacing.
  int step = Layout().spacing_ew;
  for (int k = 0; k < 4; k++) {
    for (int r = 0; r < 4; r++) {
      bool print = IsPrintingOrExporting();
      const row_place& p = hidden ? face_down_places[r] : print ? print_places[GetRowSuit(r)]
                                                                 : face_up_places[GetRowSuit(r)];
      int line_y = print ? k * print_card_layout().line_step : k * step;
      if (p.y == line_y) DrawRow(dc, r, offset);
    }
  }
}

// Display row r of a horizontal hand (3 leftmost); for a hidden hand back group r.
void TPlayer::DrawRow(owl::TDC& dc, int r, const owl::TPoint* offset) {
  if (IsHidden()) {
    if (is_pref_flag(0, PF_DISPLAY_INV_CARDS) && (view || get_gstat() != 1))
      DrawRowPart(dc, face_down_places[r], r, true, offset);
    return;
  }
  int suit = GetRowSuit(r);
  if (IsPrintingOrExporting()) {
    DrawRowPart(dc, print_places[suit], suit, false, offset);
    return;
  }
  if (suit == split_suit && !IsHorizontal()) {
    // The upper of the two parts is drawn first, so that the lower one covers it.
    bool overflow_first = overflow_place.y < face_up_places[suit].y;
    if (overflow_first) DrawRowPart(dc, overflow_place, suit, false, offset);
    DrawRowPart(dc, face_up_places[suit], suit, false, offset);
    if (!overflow_first) DrawRowPart(dc, overflow_place, suit, false, offset);
    return;
  }
  DrawRowPart(dc, face_up_places[suit], suit, false, offset);
}

void TPlayer::DrawRowPart(owl::TDC& dc, const row_place& place, int row, bool backs,
                          const owl::TPoint* offset) {
  int x = place.x, y = place.y;
  if (offset) {
    x += offset->x;
    y += offset->y;
  }
  int n = backs ? BackGroups(CardCount())[row] : GetSuitLength(row);
  if (n == 0) return;
  bool print = IsPrintingOrExporting();
  int placement = IsHorizontal() ? 1 : 2;
  int step = IsHorizontal() ? (print ? print_card_layout().step_ns : Layout().card_step_ns)
                            : (print ? print_card_layout().step_ew : Layout().card_step_ew);
  if (place.right_aligned) x -= (n - 1) * step + CardSize().card_width;
  bool arc = IsHorizontal() && Layout().arc && !print;
  for (int i = place.first; i < n; i++) {
    // The arc is computed in window coordinates, so the drawing offset is taken out of x again.
    int cy = arc ? y + GetArcY(x - (offset ? offset->x : 0)) : y;
    // A card covered by its right neighbour needs only a strip; the last card of a line, and each
    // card on the arc, is drawn whole.
    bool whole = arc || i == n - 1 || i == place.last;
    int width = whole ? CardSize().card_width : step + 3;
    bool outside = !paint_clip.IsEmpty() &&
                   (x >= paint_clip.right || x + width <= paint_clip.left || cy >= paint_clip.bottom ||
                    cy + CardSize().card_height <= paint_clip.top);
    // A skipped card still advances x and still ends the line at place.last, or the cards after it
    // would shift.
    if (outside) {
      if (i == place.last) break;
      x += step;
      continue;
    }
    if (backs) {
      draw_card_back(dc, owl::TPoint(x, cy), placement, whole);
    } else {
      const card_entry& e = rows[row][i];
      if (is_card_code(e.card)) {
        // The card code sits in the low 16 bits and the mark above them: card 40 with mark 2
        // becomes 131112.
        int value = (e.card & 0xffff) | (e.mark << 16);
        if (print)
          draw_print_card(dc, value, owl::TPoint(x, cy), placement, whole);
        else if (view)
          draw_view_card(dc, value, owl::TPoint(x, cy), placement, whole);
        else
          draw_card(dc, value, owl::TPoint(x, cy), placement, whole);
      }
    }
    // With last = 5 the line ends after the sixth card; -1 matches no index, so the row runs to
    // its end.
    if (i == place.last) break;
    x += step;
  }
}

void TPlayer::InvalidateRegion(const rect_region& region, bool erase, bool now) {
  for (const owl::TRect& r : region.rects)
    if (repaint_record) repaint_record->push_back(hand_repaint{this, r, erase, now});
  if (!IsWindow() || region.is_blank()) return;
  if (!now) {
    // One bounding rectangle is enough here, though it may take in more than the region.
    InvalidateRect(region.bounds(), erase);
    return;
  }
  // Painted at once into the window's picture, each rectangle through a
  // context of its own: on a context that has drawn already, the toolkit's
  // memory context leaves a clip set anew unpainted (the last card of a line
  // over a shorter line below stayed in the hand).
  for (const owl::TRect& r : region.rects) {
    owl::TWindowDC dc(*this);
    dc.SetClipRect(r);
    if (erase) fill_rect_named_color(dc, r, BG_PLAYW);
    // Lets DrawRowPart skip cards outside this rectangle.
    paint_clip = r;
    DrawHand(dc, nullptr);
    dc.ClearClip();
  }
  // An empty clip means no limit; left set, it would make later ordinary paints skip cards.
  paint_clip = owl::TRect();
}

void TPlayer::UpdateSuit(int suit, const card_entry* entries, bool redraw) {
  if (suit < 0 || suit > 3) return;
  card_entry* row = rows[suit];
  int d = -1, c = -1;
  bool whole = false;
  for (int i = 0; i < 13; i++) {
    // The old row ends here with all its cards unchanged. A card may have been added behind them,
    // so the repaint starts at the last old card, or at 0 for a suit that was empty.
    if (row[i].card == 255) {
      d = i > 0 ? i - 1 : 0;
      break;
    }
    if (row[i].card != entries[i].card) {
      d = i;
      break;
    }
    if (row[i].mark != entries[i].mark) {
      // Only one changed mark can be handled on its own; a second makes the whole line repaint.
      if (c >= 0) whole = true;
      c = i;
    }
  }
  if (d < 0) d = 12;
  if (whole) c = d = -1;
  int before = CardCount();
  memcpy(row, entries, 13 * sizeof(card_entry));
  if (!redraw) return;
  if (IsHidden()) {
    // One card less or more changes one back group, repainted whole and at
    // once; the first update of a suit since the window was made may change
    // several: the whole hand is repainted.
    bool fresh = face_down_fresh[suit];
    // Cleared on the first hidden update, so later ones can repaint a single group.
    face_down_fresh[suit] = 0;
    int g = -1;
    if (fresh || std::abs(before - CardCount()) > 1)
      Invalidate(true);
    else if (IsWindow())
      g = changed_back_group(IsHorizontal(), std::min(before, CardCount()));
    if (g >= 0) {
      rect_region region;
      GetRowRegion(g, -1, true, region, true);
      InvalidateRegion(region, true, true);
    }
    // When the hand is shown later, this suit's first update repaints its whole line.
    row_dirty[suit] = 1;
    return;
  }
  if (!view && get_revealed_seat() == seat) d = -1;
  // Must come before RedrawRow, because the new length can change the places that the region is
  // computed from.
  if (!IsHorizontal() && WrapChanged()) {
    // A suit wrapped or unwrapped: the lines moved, the hand is painted anew.
    Invalidate(true);
    return;
  }
  if (row_dirty[suit]) {
    row_dirty[suit] = 0;
    d = -1;
  }
  RedrawRow(suit, d, false);
  // A changed mark left of the repainted part needs a redraw of its own. If only card 1 of five
  // changes its mark, d is 4 and c is 1, so both calls run; from d on, the row repaint has covered
  // it.
  if (c >= 0 && c < d) RedrawCard(row[c].card);
}

// LayoutHand(0) marks all rows dirty, so the old flags are put back when nothing moved; otherwise
// each update would repaint a whole line. Without a void, going from 8 to 7 cards moves the
// wrapped part from 5 to 6 steps, which counts as a change.
bool TPlayer::WrapChanged() {
  int split = split_suit;
  row_place over = overflow_place, lines[4];
  memcpy(lines, face_up_places, sizeof lines);
  uint8_t dirty[4];
  memcpy(dirty, row_dirty, sizeof dirty);
  LayoutHand(0);
  bool same = split == split_suit && over.x == overflow_place.x && over.y == overflow_place.y;
  for (int s = 0; s < 4; s++) same = same && lines[s].y == face_up_places[s].y && lines[s].last == face_up_places[s].last;
  if (same) memcpy(row_dirty, dirty, sizeof dirty);
  return !same;
}

void invalidate_hand_window(TPlayer* hand) {
  if (hand) hand->Invalidate(true);
}

// Takes the window's outer corner as the client origin, which holds for windows without border or
// caption, such as the hand windows with their plain child style.
owl::TPoint client_to_screen(const owl::TWindow& window, owl::TPoint p) {
  owl::TRect r = window.GetWindowRect();
  return owl::TPoint(p.x + r.left, p.y + r.top);
}
