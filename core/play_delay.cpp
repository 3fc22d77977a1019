/*
 * Works out a computer player's pause from the set delay and an optional start mark, giving 0 to
 * 3000 ms.
 */
#include "core/play_delay.h"

#include "core/fileutil.h"
#include "core/game_state.h"
#include "core/tricks.h"

namespace {
int delay = 0;        // 0..300, a unit of the computer players' pacing
bool locked = false;
long start_mark = -1; // ms; -1 none
}  // namespace

void set_play_delay(int value, char mode) {
  if (value > 300) value = 300;
  if (value < 0) value = 0;
  if (mode == 'P' && locked) return;
  delay = value;
  if (mode == 'U') locked = true;
}

int get_play_delay(bool* is_locked) {
  if (is_locked) *is_locked = locked;
  return delay;
}

void mark_play_delay_start() {
  if (delay > 0) start_mark = get_tick_ms();
}

long play_delay_wait_ms(int n) {
  if (delay <= 0) return 0;
  long wait;
  // Without a mark, or for n above 2, the full pause counts from now.
  if (n > 2 || start_mark < 0) {
    wait = (long)n * delay;
  } else {
    int factor = get_gstat() == 6 ? 30 - get_trick_number() : 30;
    // With delay 100, n 1 and factor 30 the pause ends 1000 ms after the mark, so time already
    // used shortens it.
    long until = start_mark + (long)factor * (n > 1 ? n : 1) * delay / 3;
    wait = until - get_tick_ms();
  }
  if (wait > 3000) wait = 3000;
  return wait > 0 ? wait : 0;
}

void wait_play_delay(int n) { sleep_ms(play_delay_wait_ms(n)); }

void reset_play_delay() {
  delay = 0;
  locked = false;
  start_mark = -1;
}
