// Screen classes, screen values and the play-window layout blocks.
#include "winkit/layout.h"
#include <algorithm>
#include <cstring>
#include "core/log.h"
#include "files/config_record.h"
#include "platform/dc.h"
#include "platform/system.h"

namespace {

screen_layout the_layout;

// Lowest width and height of classes 1 to 5.
const struct { int w, h; } CLASS_BOUNDS[] = {{800, 560}, {960, 600}, {1280, 800}, {1600, 1000}, {1900, 1200}};

// Kept from the last compute_screen_values_from, because compute_play_window_layout needs the
// frame width later.
desktop_values desktop;

frame_rect rect(int l, int t, int r, int b) { return frame_rect{l, t, r, b}; }

}  // namespace

const screen_layout& get_screen_layout() { return the_layout; }
screen_layout& edit_screen_layout() { return the_layout; }

void reset_layout_state() {
  the_layout = screen_layout{};
  desktop = desktop_values{};
}

desktop_values measure_desktop() {
  desktop_values d;
  d.screen_w = get_system_metrics(SM_CXSCREEN);
  d.screen_h = get_system_metrics(SM_CYSCREEN);
  owl::TDesktopDC dc;
  owl::TSize s = dc.GetTextExtent("1abc");
  // Average of four characters, rounded up: 29 pixels give 8.
  d.char_w = (s.cx + 3) / 4;
  d.char_h = s.cy;
  d.cx_frame = get_system_metrics(SM_CXFRAME);
  d.cy_caption = get_system_metrics(SM_CYCAPTION);
  d.cy_menu = get_system_metrics(SM_CYMENU);
  return d;
}

void compute_screen_values() { compute_screen_values_from(measure_desktop()); }

// Must run before the play windows store their client rectangle, arc and side-box values, because
// it clears layout_main and overwrites layout_view. A configured size of 0 falls back to the
// desktop's, for width and height separately.
void compute_screen_values_from(const desktop_values& d) {
  desktop = d;
  int w = get_screen_cx(), h = get_screen_cy();
  if (w == 0) w = d.screen_w;
  if (h == 0) h = d.screen_h;
  the_layout.screen_width = w;
  the_layout.screen_height = h;

  // The bounds rise from class to class, so the last match is the highest class that both sides
  // reach: 1280 by 720 fails the height of class 3 and gets class 2.
  int c = 0;
  for (int k = 0; k < 5; k++)
    if (w >= CLASS_BOUNDS[k].w && h >= CLASS_BOUNDS[k].h) c = k + 1;
  the_layout.screen_class = c;

  // Position 1 is forced in class 0 and in class 1 below width 900; elsewhere the configured
  // position counts, with 0 read as 1.
  int p = get_expl_box_pos();
  if (c == 0)
    the_layout.expl_pos = 1;
  else if (c == 1)
    the_layout.expl_pos = (w < 900 || p == 0) ? 1 : p;
  else
    the_layout.expl_pos = p ? p : 1;
  int e = the_layout.expl_pos;

  the_layout.char_width = d.char_w;
  the_layout.char_height = d.char_h;
  int base = e == 1 ? 315 : 300;
  the_layout.font_step = w >= 1500 ? 2 : w >= 1320 ? 1 : 0;
  the_layout.expl_box_width = base + 40 * the_layout.font_step;

  the_layout.nt_tall_screen = h > 700 ? 1 : 0;
  the_layout.height_step = h > 999 ? 6 : h > 899 ? 4 : h > 799 ? 2 : 0;

  int cw = the_layout.char_width, ch = the_layout.char_height;
  play_layout& L = the_layout.layout_main;
  memset(&L, 0, sizeof L);
  L.line_height = c + ch;
  L.pad_x = 4;
  L.pad_y = c + 3;
  L.control_line_height = 2 * ch - 2;
  // Low screens with tall characters give up more of the control line: at ch 20 it is 32 up to
  // height 600, 34 up to 800 and 38 above.
  if (h <= 800 && ch >= 20) L.control_line_height = h <= 600 ? 2 * ch - 8 : 2 * ch - 6;
  L.client_frame_x = e == 1 ? c + 2 : (c > 2 ? 2 : 1);
  switch (c) {
    case 0:
      L.client_frame_y = 2;
      L.green_x = 4;
      L.green_y = 4;
      break;
    case 1:
      L.client_frame_y = 3;
      L.green_x = e == 1 ? 5 : 4;
      L.green_y = ch >= 20 ? 3 : h <= 580 ? 4 : 5;
      break;
    case 2:
      L.client_frame_y = h > 700 ? 4 : h > 600 ? 3 : 1;
      L.green_x = e == 1 ? 6 : 4;
      L.green_y = h > 700 ? 6 : h > 600 ? 5 : (ch > 19 ? 3 : 4);
      break;
    case 3:
      L.client_frame_y = h > 900 ? 5 : h > 800 ? 4 : (ch > 19 ? 2 : 3);
      L.green_x = e == 1 ? 7 : 4;
      L.green_y = h > 900 ? 7 : h > 800 ? (ch > 19 ? 5 : 6) : (ch > 19 ? 4 : 5);
      break;
    default:
      L.client_frame_y = h >= 921 ? 5 : 4;
      L.green_x = e == 1 ? c + 4 : 4;
      L.green_y = 7;
      break;
  }
  L.button_width = 10 * cw;
  L.button_height = ch + 6;
  // Centres the button in the control line: ch 16 gives (30 - 22) / 2 = 4.
  L.button_line_y = (L.control_line_height - (ch + 6)) / 2;
  L.button_spacing = 30;
  the_layout.layout_view = the_layout.layout_main;
}

// Expects the block's client rectangle, arc, side_boxes and side gaps and the matching card
// metrics to be set. pad_y, line_height and button_width are adjusted in place, so a repeated call
// starts from the already adjusted values.
void compute_play_window_layout(int main) {
  play_layout& L = main ? the_layout.layout_main : the_layout.layout_view;
  const card_metrics& C = main ? the_layout.card_metrics_main : the_layout.card_metrics_view;
  // The view window is measured as if the screen were one class smaller.
  int k = main ? the_layout.screen_class : std::max(the_layout.screen_class - 1, 0);
  int cw = the_layout.char_width, ch = the_layout.char_height, e = the_layout.expl_pos;
  int Cw = L.client_rect.right, Ch = L.client_rect.bottom;
  bool card_set_c = get_cards_pref() == 'C';

  if (4 * (L.pad_y + L.line_height) > C.max_height) {
    L.pad_y--;
    L.line_height--;
  }
  L.pad_y_small = k == 0 ? L.pad_y - 1 : L.pad_y;
  L.box_width = 12 * cw + 2 + ((cw < 10 && k > 0) ? cw : 0);
  L.box_height = 3 * ch + 2 * L.pad_y;

  int fx = L.client_frame_x, fy = L.client_frame_y, bw = L.box_width, bh = L.box_height;
  int bottom = Ch - fy - L.control_line_height;
  frame_rect& nw = L.corner_box_rect[0];
  frame_rect& ne = L.corner_box_rect[1];
  frame_rect& sw = L.corner_box_rect[2];
  frame_rect& se = L.corner_box_rect[3];
  nw = rect(fx, fy, fx + bw, fy + bh);
  ne = rect(Cw - fx - bw, fy, Cw - fx, fy + bh);
  sw = rect(fx, bottom - bh, fx + bw, bottom);
  se = rect(Cw - fx - bw, bottom - bh, Cw - fx, bottom);

  frame_rect& t = L.table_rect;
  // Three cards with four gaps wide, and further down two cards with three gaps high: cards of 70
  // and gaps of 6 give width 234.
  int tw = 3 * C.max_width + 4 * L.green_x;
  t.left = Cw / 2 - tw / 2;
  t.right = t.left + tw;
  t.top = fy + C.max_height + L.green_y + L.side_gap_y;
  t.bottom = t.top + 3 * L.green_y + 2 * C.max_height;
  int shift = L.arc ? C.arc_offset : L.line_height / 2;
  t.top += shift;
  t.bottom += shift;

  L.spacing_ns = k + 1;
  if (k >= 4) L.spacing_ns = main ? 2 * k + 1 : 2 * k - 1;
  if (e != 1) L.spacing_ns--;

  // The room between the lower corner boxes, less five spacings and four card widths, is split
  // into nine steps: 180 left with k 3 at position 1 gives 20 - 3 = 17. The cap keeps the step
  // below the real card width.
  int v = se.left - sw.right - 5 * L.spacing_ns - 2 * C.real_width - 2 * C.max_width;
  if (card_set_c) v += 2 * (C.max_width - C.real_width);
  L.card_step_ns = v / 9 - k + (e != 1 ? 4 : 0);
  if (L.card_step_ns >= C.real_width) L.card_step_ns = C.real_width - 1;

  v = t.left - fx - 2 * L.green_x - L.side_gap_x - C.max_width;
  if (card_set_c) v += C.max_width / 2;
  L.card_step_ew = v / 5 - k + (e != 1 ? 2 : 0);
  if (L.card_step_ew > C.real_width) L.card_step_ew = C.real_width;

  // Table height less one real card, in three parts: green_y 6, max height 100 and real height 96
  // give 122 / 3 = 40, or 39 with side boxes.
  L.spacing_ew = (3 * L.green_y + 2 * C.max_height - C.real_height) / 3 - (L.side_boxes ? 1 : 0);

  int a = L.line_height + L.pad_y_small, hw = cw / 2;
  frame_rect* pb = L.player_box_rect;
  pb[0].left = nw.left + hw;
  pb[0].right = nw.right;
  // With an arc the box is centred two pixels below the middle between corner box and table; box 2
  // mirrors this two pixels above its middle.
  pb[0].top = L.arc ? (nw.bottom + t.top) / 2 + 2 - a : nw.bottom + 2;
  pb[0].bottom = pb[0].top + 2 * a;
  pb[2].left = se.left;
  pb[2].right = se.right - hw;
  pb[2].bottom = L.arc ? (se.top + t.bottom) / 2 + a - 2 : se.top - 2;
  pb[2].top = pb[2].bottom - 2 * a;
  // Here boxes 1 and 3 share the strip of height side_gap_y just above the table; otherwise box 1
  // stands above it at the right and box 3 below it at the left. card_step_ew must be final by
  // now, as it shifts both.
  if (L.side_boxes && L.arc) {
    int extra = k >= 3 ? L.card_step_ew : 0;
    pb[1].bottom = pb[3].bottom = t.top - 1;
    pb[1].top = pb[3].top = t.top - 1 - L.side_gap_y;
    pb[1].left = t.right + desktop.cx_frame + L.green_x + L.side_gap_x + extra;
    pb[1].right = pb[1].left + 30 * cw;
    pb[3].left = fx + desktop.cx_frame + extra;
    pb[3].right = pb[3].left + 30 * cw;
  } else {
    pb[1].bottom = t.top - 1;
    pb[1].top = pb[1].bottom - 2 * a;
    pb[1].left = se.left;
    pb[1].right = se.right - hw;
    pb[3].top = t.bottom + 3;
    pb[3].bottom = pb[3].top + 2 * a;
    pb[3].left = nw.left + hw;
    pb[3].right = nw.right;
  }

  // The wider button is taken only if eight of them stay within the client width. Seven buttons
  // leave eight gaps: width 1000 with buttons of 110 leaves 230, so the spacing is 27.
  if (8 * (L.button_width + 10 * k) < Cw) L.button_width += 10 * k;
  int rest = Cw - 7 * L.button_width;
  L.button_spacing = rest >= 8 ? rest / 8 - 1 : 0;

  const frame_rect& f = the_layout.main_frame_rect;
  log_message(LOG_DEBUG, "- DI (main %d): Font %d %d  Screen %d %d  Frame %d %d %d %d\n", main, cw, ch,
              the_layout.screen_width, the_layout.screen_height, f.left, f.top, f.right, f.bottom);
  log_message(LOG_DEBUG, "- DI ExplPos %d (F%d)  Card-Max %d %d  Real %d %d  Role %d Arc %d\n", e,
              the_layout.font_step, C.max_width, C.max_height, C.real_width, C.real_height, C.role_size,
              C.arc_offset);
  const frame_rect& wr = L.window_rect;
  const frame_rect& cr = L.client_rect;
  log_message(LOG_DEBUG, "- KO: Playw W %d %d %d %d  C %d %d %d %d\n", wr.left, wr.top, wr.right,
              wr.bottom, cr.left, cr.top, cr.right, cr.bottom);
  log_message(LOG_DEBUG, "- KO: Table C %d %d %d %d  SE %d SW %d\n", t.left, t.top, t.right, t.bottom,
              se.left, sw.right);
  log_message(LOG_DEBUG, "- KO: Spacing  N %d E %d  Card N %d E %d  ClientFrame %d %d (Green %d %d)\n",
              L.spacing_ns, L.spacing_ew, L.card_step_ns, L.card_step_ew, L.client_frame_x,
              L.client_frame_y, L.green_x, L.green_y);
  log_message(LOG_DEBUG, "- Button: width %d height %d line_y %d spacing %d\n", L.button_width,
              L.button_height, L.button_line_y, L.button_spacing);
  log_message(LOG_DEBUG, "- Sys: CYCAPTION %d CYMENU %d\n", desktop.cy_caption, desktop.cy_menu);
}
