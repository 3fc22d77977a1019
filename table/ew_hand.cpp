// The vertical hand: four overlapping lines; a long suit keeps six cards on
// its line and wraps the rest onto a void's line or beside another suit.
#include "table/ew_hand.h"
#include <algorithm>
#include "core/types.h"
#include "table/play_window.h"
#include "winkit/card_size.h"
#include "winkit/cards.h"
#include "winkit/layout.h"

// Places and repaints a hand whose suits lie on four overlapping lines. LayoutHand turns the suit
// lengths into places, which the drawing, GetRowRegion and GetCardScreenPos read afterwards, so it
// has to run again once the lengths change. split_suit, 255 for none, and overflow_place describe
// a wrapped suit and are shared by all of them. RedrawRow and RedrawCard get a line's visible part
// from GetRowRegion and pass it to InvalidateRegion.
TEWPlayer::TEWPlayer(TPlayWindow* parent, full_deal* view, int seat, int position)
    : TPlayer(parent, view, seat, position) {
  SetFrame(ComputeFrame());
}

owl::TRect TEWPlayer::ComputeFrame() {
  const play_layout& L = Layout();
  const card_size& c = CardSize();
  int t = c.card_max_height + L.client_frame_y + L.green_y + L.side_gap_y + (L.side_boxes ? 3 : 0);
  int l, r;
  if (position == 1) {
    l = L.table_rect.right + 2 * L.green_x + L.side_gap_x;
    r = L.client_rect.right - L.client_rect.left - L.green_x;
  } else {
    l = L.client_frame_x + L.green_x;
    r = L.table_rect.left - 2 * L.green_x - L.side_gap_x;
  }
  // One card plus three line spacings holds the four lines; the shift moves top and bottom alike.
  int b = t + c.card_max_height + 3 * L.spacing_ew - 2;
  int shift = L.arc ? c.arc_height : L.line_height / 2;
  return owl::TRect(l, t + shift, r, b + shift);
}

void TEWPlayer::LayoutHand(int redraw) {
  const play_layout& L = Layout();
  int step = L.spacing_ew;
  for (int r = 0; r < 4; r++) {
    int s = GetRowSuit(r);
    face_up_places[s] = row_place();
    face_up_places[s].y = (3 - r) * step;
    print_places[s] = row_place();
    print_places[s].y = (3 - r) * print_card_layout().line_step;
    face_down_places[r] = row_place();
    face_down_places[r].x = L.card_step_ew;
    // Indexed by back group, not by suit: position 1 has group 0 on the top line, the other side
    // group 3.
    face_down_places[r].y = (position == 1 ? r : 3 - r) * step;
  }
  split_suit = 255;
  overflow_place = row_place();
  static const int ORDER[4] = {SPADES, HEARTS, DIAMONDS, CLUBS};
  for (int s : ORDER)
    if (GetSuitLength(s) > 6) {
      split_suit = s;
      break;
    }
  if (split_suit != 255) {
    face_up_places[split_suit].last = 5;
    int void_suit = 255;
    for (int s : ORDER)
      if (GetSuitLength(s) == 0) {
        void_suit = s;
        break;
      }
    auto line_of = [&](int s) { return face_up_places[s].y / step; };
    auto suit_on = [&](int line) {
      for (int s = 0; s < 4; s++)
        if (line_of(s) == line) return s;
      return 0;
    };
    auto swap_lines = [&](int a, int b) { std::swap(face_up_places[a].y, face_up_places[b].y); };
    if (void_suit != 255) {
      while (line_of(void_suit) != line_of(split_suit) + 1) {
        int vl = line_of(void_suit), sl = line_of(split_suit);
        int next = vl > sl ? vl - 1 : vl + 1;
        swap_lines(void_suit, suit_on(next));  // passing the split suit moves it up one line
      }
      overflow_place.y = face_up_places[void_suit].y;
    } else {
      int sl = line_of(split_suit);
      overflow_place.y = (sl == 3 ? 2 : sl + 1) * step;
      // Seven cards start the wrapped part at 6 steps, eight at 5, so its last card begins at 6
      // steps whatever the length. In a hand of 13 without a void the neighbour's last card begins
      // at least three steps before the wrapped part.
      overflow_place.x = (13 - GetSuitLength(split_suit)) * L.card_step_ew;
    }
    overflow_place.first = 6;
  }
  // Without a redraw the lines may still have moved, so each suit is marked to have its whole line
  // repainted at its next update.
  if (redraw)
    Invalidate(true);
  else
    for (uint8_t& d : row_dirty) d = 1;
}

int TEWPlayer::RowWidth(int row, bool extra) const {
  int n = GetSuitLength(row);
  if (row == split_suit) n = std::min(n, 6);
  int step = Layout().card_step_ew, W = CardSize().card_width;
  int w = n > 0 ? (n - 1) * step + W : 0;
  // The added step covers the place of a card that has just left; a suit now void still needs one
  // card's width.
  if (extra) w = n > 0 ? w + step : W;
  return w;
}

void TEWPlayer::GetOverflowRegion(bool extra, rect_region& region) const {
  int n = GetSuitLength(split_suit), m = n - 6;
  if (split_suit == 255 || (n <= 6 && !extra)) return;
  int step = Layout().card_step_ew, W = CardSize().card_width, h = CardSize().card_height;
  int w = (m - 1) * step + W + (extra ? step : 0);
  rect_region r;
  r.add(owl::TRect(overflow_place.x, overflow_place.y, overflow_place.x + w, overflow_place.y + h));
  const row_place& own = face_up_places[split_suit];
  // An own line below the wrapped part is drawn over it, as in DrawRow, so it is cut out.
  if (own.y > overflow_place.y) r.subtract(owl::TRect(own.x, own.y, own.x + hand_rect.Width(), own.y + h));
  region.add(r);
}

void TEWPlayer::GetRowRegion(int row, int from, bool extra, rect_region& region, bool backs) {
  region.rects.clear();
  int step = Layout().card_step_ew, W = CardSize().card_width, h = CardSize().card_height;
  int line_step = Layout().spacing_ew;
  const row_place* places = backs ? face_down_places : face_up_places;
  auto width_of = [&](int r, bool ex) {
    if (!backs) return RowWidth(r, ex);
    int n = BackGroups(CardCount())[r];
    int w = n > 0 ? (n - 1) * step + W : 0;
    return ex ? (n > 0 ? w + step : W) : w;
  };
  const row_place& p = places[row];
  int w = width_of(row, extra);
  owl::TRect r = from >= 0 ? owl::TRect(p.x + from * step, p.y, p.x + w, p.y + h)
                           : owl::TRect(p.x, p.y, p.x + hand_rect.Width(), p.y + h);
  region.add(r);
  // A back group's line is repainted whole: a back that went may show
  // beside the cards of the lines below.
  if (backs) return;
  int line = p.y / std::max(line_step, 1);
  for (int k = 0; k < 4; k++) {
    int kl = places[k].y / std::max(line_step, 1);
    // Lines further down are drawn later and cover this one; the cards of the next two are cut
    // out.
    if (k == row || kl <= line || kl > line + 2) continue;
    int kw = width_of(k, false);
    if (kw) region.subtract(owl::TRect(places[k].x, places[k].y, places[k].x + kw, places[k].y + h));
  }
  if (!backs && row == split_suit) GetOverflowRegion(extra, region);
}

void TEWPlayer::RedrawRow(int row, int from, bool backs) {
  rect_region region;
  GetRowRegion(row, from, true, region, backs);
  // Part of a row is painted at once; a whole line waits for the window's next paint.
  InvalidateRegion(region, true, from >= 0);
}

void TEWPlayer::RedrawCard(int card) {
  if (!is_card_code(card)) return;
  rect_region region;
  GetRowRegion(card_suit(card), 0, false, region, false);
  InvalidateRegion(region, false, true);
}

bool TEWPlayer::GetCardScreenPos(int card, owl::TPoint& point) {
  if (card == 255) return false;
  int step = Layout().card_step_ew;
  if (!IsHidden()) {
    if (is_card_code(card)) {
      int s = card_suit(card);
      const row_place& p = face_up_places[s];
      int x = p.x, n = GetSuitLength(s);
      for (int i = p.first; i < n; i++, x += step) {
        // From the seventh card on, the answer is the corner of the wrapped part, not the card's
        // own place.
        if (i == 6 && s == split_suit) {
          rect_region over;
          GetOverflowRegion(false, over);
          if (!over.is_blank()) {
            point = client_to_screen(*this, over.bounds().TopLeft());
            return true;
          }
        }
        if (rows[s][i].card == card) {
          point = client_to_screen(*this, owl::TPoint(x, p.y));
          return true;
        }
      }
    }
    point = client_to_screen(*this, owl::TPoint(0, 0));
    return false;
  }
  return HiddenCardScreenPos(point);
}
