// The computer players' play delay: the pause before a computer's next call
// or card.
#pragma once

// Value capped at 300, 0 when not positive; mode 'P' changes the delay only
// while it is not locked, any other mode changes it and 'U' also locks it.
void set_play_delay(int value, char mode);
int get_play_delay(bool* locked);
void mark_play_delay_start();
void wait_play_delay(int n);
// How long wait_play_delay (n) would block now, in ms (at most 3000).
long play_delay_wait_ms(int n);
// Tests: back to the start state.
void reset_play_delay();
