// The card flight: the card's picture moves in a straight line over the main
// play window, a few pixels at a time, the background behind it restored as
// it goes. The flight blocks the thread until the card arrives.
#include "table/card_flight.h"
#include <cmath>
#include "core/fileutil.h"
#include "core/log.h"
#include "platform/dc.h"
#include "table/hand_window.h"
#include "table/play_window.h"
#include "winkit/card_size.h"
#include "winkit/cards.h"
#include "winkit/layout.h"

namespace {

long (*clock_now)() = nullptr;
void (*clock_pause)(long) = nullptr;
int animation_step = 4;
bool animation_10ms = false;

int moved_cards_speed = 100, saved_moved_cards_speed = 100;

long flight_clock_ms() { return clock_now ? clock_now() : get_tick_ms(); }
void flight_pause(long ms) { clock_pause ? clock_pause(ms) : sleep_ms(ms); }

// Speed bands: lowest speed of the band, pixels per frame, 10 ms pause.
struct speed_band {
  // Lowest speed in percent that falls in the band, and the pixels the card moves per full frame.
  int from, step;
  bool ten_ms;
};
// Rows go from the highest bound down to 0 because take_band stops at the first row that fits; the
// 0 row catches every remaining speed. Speed 65 takes the row from 60: 7 pixels with a 10 ms
// pause.
const speed_band COARSE[] = {{80, 8, true}, {60, 7, true}, {41, 6, true}, {25, 5, true}, {10, 4, true}, {0, 3, true}};
// Below 30 the pause doubles, so the step rises while the pace still falls: 3 pixels per 5 ms at
// speed 30, 5 pixels per 10 ms at speed 20.
const speed_band FINE[] = {{80, 6, false}, {60, 5, false}, {40, 4, false}, {30, 3, false},
                           {20, 5, true},  {10, 4, true},  {0, 3, true}};

template <int N>
void take_band(const speed_band (&bands)[N], int speed) {
  for (const speed_band& b : bands)
    if (speed >= b.from) {
      animation_step = b.step;
      animation_10ms = b.ten_ms;
      return;
    }
}

}  // namespace

void set_card_flight_clock(long (*now)(), void (*pause)(long)) {
  clock_now = now;
  clock_pause = pause;
}

int get_animation_step() { return animation_step; }
int get_animation_pause() { return animation_10ms ? 10 : 5; }

int get_moved_cards_speed(bool saved) { return saved ? saved_moved_cards_speed : moved_cards_speed; }
// Clamps to 0..100. The step and pause keep their values until calibrate_card_animation runs
// again.
void set_moved_cards_speed(int percent, char how) {
  moved_cards_speed = percent < 0 ? 0 : percent > 100 ? 100 : percent;
  if (how == 'C') saved_moved_cards_speed = moved_cards_speed;
}

void calibrate_card_animation() {
  long a = flight_clock_ms();
  flight_pause(3);
  long b = flight_clock_ms();
  flight_pause(3);
  long c = flight_clock_ms();
  long d1 = b - a, d2 = c - b;
  log_message(LOG_DEBUG, "-- try sleep = %ld %ld ", d1, d2);
  // Takes the smaller non-zero reading, since a coarse clock may not tick during a short pause: 0
  // and 15 give 15, 4 and 3 give 3. Two zeros give 0 and lead to the fine bands.
  long g = (d1 == 0 || (d2 != 0 && d2 < d1)) ? d2 : d1;
  int speed = get_moved_cards_speed(false);
  if (g > 7) {
    log_message(LOG_DEBUG, "-> resolution 10 ms");
    take_band(COARSE, speed);
  } else {
    log_message(LOG_DEBUG, "-> resolution 5 ms");
    take_band(FINE, speed);
  }
  log_message(LOG_DEBUG, " Speed %d, Step %d\n", get_animation_pause(), animation_step);
}

namespace {

// One flight in the play window's client coordinates.
struct card_flight {
  // Positions are floats so that quarter steps below one pixel add up. remaining is the distance
  // at the last check and only shrinks.
  float dx, dy, distance, ux, uy, x, y, end_x, end_y, remaining;
  float frame_distance = 0;
  bool done = false;
};

float distance_to_end(const card_flight& f) {
  float ex = f.end_x - f.x, ey = f.end_y - f.y;
  return std::sqrt(ex * ex + ey * ey);
}

// Moves the card by a quarter frame; true when the frame is complete.
bool advance_card_flight(card_flight& f, int n) {
  float step = f.frame_distance;
  // The step is chosen on the first quarter and kept for the other three. With a base step of 4
  // and a screen 1000 wide, a 300 pixel flight starts at 5; with 15 pixels left (5 percent) the
  // limits 20 and 10 apply and it slows to 3.
  if (n == 1) {
    int s = animation_step;
    if (f.distance >= screen_width() / 4) s++;
    if (f.distance < screen_width() / 10) s--;
    if (f.distance > 10) {
      float p = 100 * f.remaining / f.distance;
      for (float limit : {20.f, 10.f, 5.f, 2.f})
        if (p < limit) s--;
    }
    // A step of 0 would leave the card in place and the flight loop running forever.
    if (s < 1) s = 1;
    f.frame_distance = step = (float)s;
  }
  f.x += step * f.ux * 0.25f;
  f.y += step * f.uy * 0.25f;
  // Closer than one full step, the card is set exactly on its end point, so it neither overshoots
  // nor stops beside it.
  if (distance_to_end(f) < step) {
    f.x = f.end_x;
    f.y = f.end_y;
    f.done = true;
  }
  return n > 3;
}

}  // namespace

void move_card_animated(int card, owl::TPoint from, owl::TPoint to) {
  TPlayWindow* w = get_main_play_window();
  if (!w || !w->IsWindow() || card < 0 || card > 51) return;
  static bool calibrated = false;
  if (!calibrated) calibrate_card_animation();
  calibrated = true;
  owl::TPoint origin = client_to_screen(*w, owl::TPoint(0, 0));
  card_flight f;
  f.x = (float)(from.x - origin.x);
  f.y = (float)(from.y - origin.y);
  f.end_x = (float)(to.x - origin.x);
  f.end_y = (float)(to.y - origin.y);
  f.dx = f.end_x - f.x;
  f.dy = f.end_y - f.y;
  f.distance = std::sqrt(f.dx * f.dx + f.dy * f.dy);
  // A flight of length 0 gets no direction instead of a division by zero; the first advance then
  // finds it at its end.
  f.ux = f.distance > 0 ? f.dx / f.distance : 0;
  f.uy = f.distance > 0 ? f.dy / f.distance : 0;
  f.remaining = f.distance;
  const int W = main_card_size().card_width, H = main_card_size().card_height;
  owl::TClientDC dc(*w);
  owl::TBitmap saved(W, H);
  auto save_at = [&](int x, int y) {
    owl::TMemoryDC m(saved);
    m.BitBlt(0, 0, W, H, dc, x, y);
  };
  int x = (int)f.x, y = (int)f.y;
  save_at(x, y);
  draw_card(dc, card, owl::TPoint(x, y), 0, true);
  int n = 0;
  while (!f.done) {
    float d = distance_to_end(f);
    // Stops once a step has taken the card further from its target.
    if (d > f.remaining) break;
    f.remaining = d;
    n++;
    bool frame = advance_card_flight(f, n);
    int nx = (int)f.x, ny = (int)f.y;
    if (frame) {
      w->UpdateWindow();
      flight_pause(get_animation_pause());
      n = 0;
    }
    // The frame's pause comes before this test, so the pace holds even when the whole-pixel
    // position is unchanged and nothing is redrawn.
    if (nx == x && ny == y) continue;
    // The old place must be restored before the new background is saved: the two rectangles
    // overlap, and the saved picture would otherwise contain parts of the card.
    dc.BitBlt(x, y, W, H, saved, 0, 0);
    x = nx;
    y = ny;
    save_at(x, y);
    draw_card(dc, card, owl::TPoint(x, y), 0, true);
  }
}
