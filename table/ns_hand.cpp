// The horizontal hand: suits side by side, centred with their gaps; back
// groups placed for a full hand so that they stay put while cards go.
#include "table/ns_hand.h"
#include <algorithm>
#include "core/types.h"
#include "table/play_window.h"
#include "winkit/card_size.h"
#include "winkit/cards.h"
#include "winkit/layout.h"

TNSPlayer::TNSPlayer(TPlayWindow* parent, full_deal* view, int seat, int position)
    : TPlayer(parent, view, seat, position) {
  SetFrame(ComputeFrame());
}

// Spans the room between the two upper corner boxes, widened by the client frame unless expl_pos()
// is 1. The height is the mean of card_height and card_max_height; position 0 hangs from the top
// and the other position stands above the control line.
owl::TRect TNSPlayer::ComputeFrame() {
  const play_layout& L = Layout();
  const card_size& c = CardSize();
  int asc = AdjustedScreenClass();
  int h = (c.card_height + c.card_max_height) / 2;
  int l = L.corner_box_rect[0].right, r = L.corner_box_rect[1].left;
  if (expl_pos() != 1) {
    l -= L.client_frame_x;
    r += L.client_frame_x;
  }
  int t = position == 0 ? L.client_frame_y + (c.card_max_height - c.card_height) / 2 - 1
                        : L.client_rect.bottom - h - L.control_line_height - L.client_frame_y;
  int b = t + h;
  // With the arc the window grows by arc_height on the side facing the table, so that the bowed
  // cards fit: downwards for position 0, upwards for the other.
  if (L.arc) {
    if (position == 0) {
      b = b + c.arc_height - 1;
      t = asc < 3 ? 2 : (t < 5 ? 2 : t - 3);
    } else {
      t -= c.arc_height;
      if (asc >= 3) {
        t += 2;
        b += 2;
      }
    }
  } else if (position == 0) {
    t = (asc <= 2 && screen_height() < 700) ? 3 : t + L.line_height / 4 + 1;
  } else {
    t = t - L.line_height / 4 - 1;
  }
  return owl::TRect(l, t, r, b);
}

void TNSPlayer::LayoutHand(int redraw) {
  const play_layout& L = Layout();
  const card_size& c = CardSize();
  int S = L.card_step_ns, G = L.spacing_ns, W = c.card_width, cw = hand_rect.Width();
  int pw = print_card_size().card_width;
  int RW[4], PW[4], BW[4], sum = 0;
  for (int r = 0; r < 4; r++) {
    int n = GetSuitLength(GetRowSuit(r));
    // With step 20, card width 70 and gap 10, four cards take 3 * 20 + 70 + 10 = 140. A void suit
    // still takes the gap.
    RW[r] = n > 0 ? (n - 1) * S + W + G : G;
    const PrintCardLayout& paper = print_card_layout();
    PW[r] = n > 0 ? (n - 1) * paper.step_ns + pw + paper.suit_gap : paper.suit_gap;
    sum += RW[r];
  }
  // Widths come from the groups of a full 13-card hand, not from the cards left, which keeps the
  // back groups in place during play.
  for (int g = 0; g < 4; g++) BW[g] = (back_groups_ns(13)[g] - 1) * S + W;
  int left = (cw - sum) / 2;
  arc_centre_x = left + sum / 2;
  int D = std::max(sum, 5 * W);
  int ah = std::max(c.arc_height, 1);
  // A flatter arc needs a larger radius: D = 350 and ah = 20 give 245000 / 300 + 10 = 826. The
  // lower limit of 1 on ah prevents a division by zero, and position 0 takes the negative radius
  // to bow the other way.
  arc_radius = 2 * D * D / (15 * ah) + c.arc_height / 2;
  if (position == 0) arc_radius = -arc_radius;
  int x = left, px = 0;
  for (int r = 3; r >= 0; r--) {
    int s = GetRowSuit(r);
    face_up_places[s] = row_place();
    face_up_places[s].x = x;
    print_places[s] = row_place();
    print_places[s].x = px;
    x += RW[r];
    px += PW[r];
  }
  // For right-aligned groups x is the right edge, for the others the left edge. With cw 600, S 20
  // and G 10, X1 is 285 and X2 is 295, so the two middle groups stay one gap apart.
  int X1 = cw / 2 - S / 2 - G / 2, X2 = cw / 2 + G / 2 - S / 2;
  for (row_place& p : face_down_places) p = row_place();
  face_down_places[2].x = X1;
  face_down_places[2].right_aligned = 1;
  face_down_places[3].x = X1 - G - BW[2];
  face_down_places[3].right_aligned = 1;
  face_down_places[1].x = X2;
  face_down_places[0].x = X2 + G + BW[1];
  if (redraw) {
    Invalidate(true);
    UpdateWindow();
  } else {
    for (uint8_t& d : row_dirty) d = 1;
  }
}

// Neighbours are found by comparing x, not by row number, because trump order can change which
// suit lies next. A right-aligned strip reaches left to the nearest smaller x or 0, the others
// reach right to the nearest larger x or the window edge.
owl::TRect TNSPlayer::GetRowStrip(int row, bool backs) const {
  const row_place* places = backs ? face_down_places : face_up_places;
  const row_place& p = places[row];
  int h = hand_rect.Height();
  if (p.right_aligned) {
    int left = 0;
    for (int k = 0; k < 4; k++)
      if (k != row && places[k].x < p.x) left = std::max(left, places[k].x);
    return owl::TRect(left, 0, p.x, h);
  }
  int right = hand_rect.Width();
  for (int k = 0; k < 4; k++)
    if (k != row && places[k].x > p.x) right = std::min(right, places[k].x);
  return owl::TRect(p.x, 0, right, h);
}

void TNSPlayer::GetRowRegion(int row, int from, bool, rect_region& region, bool backs) {
  region.rects.clear();
  // A back group that lost or gained a card: its whole strip, also where a
  // card was and is no more.
  if (backs && from < 0) {
    region.add(GetRowStrip(row, true));
    return;
  }
  int n = backs ? BackGroups(CardCount())[row] : GetSuitLength(row);
  if (n == 0 || n <= from) return;
  const row_place& p = backs ? face_down_places[row] : face_up_places[row];
  owl::TRect strip = GetRowStrip(row, backs);
  int S = Layout().card_step_ns, W = CardSize().card_width;
  int x = p.right_aligned ? p.x - ((n - 1) * S + W) : p.x;
  x += std::max(from, 0) * S;
  if (p.right_aligned && from < 0) x = strip.left;
  if (!Layout().arc) {
    region.add(owl::TRect(x, 0, strip.right, hand_rect.Height()));
    return;
  }
  // On the arc each card has its own height, so the region is built from one rectangle per card
  // instead of a single block.
  int h = CardSize().card_height;
  for (int i = std::max(from, 0); i < n; i++, x += S) {
    int y = GetArcY(x);
    region.add(owl::TRect(x, y, x + W, y + h));
    if (x + W >= strip.right) break;
  }
}

void TNSPlayer::RedrawRow(int row, int from, bool backs) {
  owl::TRect strip = GetRowStrip(row, backs);
  rect_region region;
  if (from >= 0) {
    const row_place& p = backs ? face_down_places[row] : face_up_places[row];
    int x = p.x + from * Layout().card_step_ns;
    region.add(owl::TRect(x, 0, strip.right, hand_rect.Height()));
    InvalidateRegion(region, true, true);
    return;
  }
  region.add(strip);
  // The leftmost suit has no strip before it. The space on its left is added too, or cards drawn
  // there by a wider layout would remain.
  if (!backs && row == GetRowSuit(3) && face_up_places[row].x != 0)
    region.add(owl::TRect(0, 0, face_up_places[row].x, hand_rect.Height()));
  InvalidateRegion(region, true, false);
}

void TNSPlayer::RedrawCard(int card) {
  int i = GetCardIndex(card);
  if (i < 0) return;
  rect_region a, b;
  GetRowRegion(card_suit(card), i, false, a, false);
  // Taking away the region from card i + 1 on leaves just the visible part of card i. For the last
  // card the second region is empty, so the whole card remains.
  GetRowRegion(card_suit(card), i + 1, false, b, false);
  a.subtract(b);
  InvalidateRegion(a, false, true);
}

bool TNSPlayer::GetCardScreenPos(int card, owl::TPoint& point) {
  if (card == 255) return false;
  int S = Layout().card_step_ns;
  if (!IsHidden()) {
    if (is_card_code(card)) {
      int s = card_suit(card);
      const row_place& p = face_up_places[s];
      int x = p.x, n = GetSuitLength(s);
      for (int i = p.first; i < n; i++, x += S) {
        if (rows[s][i].card == card) {
          point = client_to_screen(*this, owl::TPoint(x, GetArcY(x)));
          return true;
        }
      }
    }
    // A card not found still sets the point, to the window's corner, but the false result tells
    // the caller not to rely on it.
    point = client_to_screen(*this, owl::TPoint(0, 0));
    return false;
  }
  return HiddenCardScreenPos(point);
}
