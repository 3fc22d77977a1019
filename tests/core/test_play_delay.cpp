#include <gtest/gtest.h>

#include "core/play_delay.h"

namespace {

TEST(PlayDelay, CapLockAndWaitBounds) {
  reset_play_delay();
  EXPECT_EQ(play_delay_wait_ms(1), 0);  // delay 0: no wait at all
  set_play_delay(500, 'U');
  bool locked = false;
  EXPECT_EQ(get_play_delay(&locked), 300);
  EXPECT_TRUE(locked);
  set_play_delay(0, 'P');  // plain change ignored while locked
  EXPECT_EQ(get_play_delay(nullptr), 300);
  set_play_delay(-4, 'C');
  EXPECT_EQ(get_play_delay(nullptr), 0);

  set_play_delay(300, 'C');
  EXPECT_EQ(play_delay_wait_ms(2), 600);    // no start mark: n x delay
  EXPECT_EQ(play_delay_wait_ms(20), 3000);  // never more than 3 s
  mark_play_delay_start();
  long w = play_delay_wait_ms(1);  // 30 x 1 x 300 / 3 ms after the mark
  EXPECT_GT(w, 2900);
  EXPECT_LE(w, 3000);
}

}  // namespace
