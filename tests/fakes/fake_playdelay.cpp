// Stand-in for the play delay: notes the pauses, never waits.
#include "core/play_delay.h"
#include "tests/fakes/fake_journal.h"

namespace {
int delay = 0;
bool locked = false;
}  // namespace

void set_play_delay(int value, char mode) {
  if (mode == 'P' && locked) return;
  delay = value > 300 ? 300 : (value > 0 ? value : 0);
  if (mode == 'U') locked = true;
}

int get_play_delay(bool* is_locked) {
  if (is_locked) *is_locked = locked;
  return delay;
}

void mark_play_delay_start() {}
void wait_play_delay(int n) { fake_note("wait_play_delay %d", n); }
