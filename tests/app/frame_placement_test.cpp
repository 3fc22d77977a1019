// The main frame's place on screens of every class.
#include <gtest/gtest.h>
#include "app/frame_placement.h"
#include "winkit/layout.h"

extern int fake_expl_box_pos;

namespace {

TEST(FramePlacement, FollowsScreenClassAndExplanationBox) {
  // Rows hold screen size, box position, then the expected x, y, width and height. With position
  // 0, a 1366 wide screen gets the same 1276 as a 1280 one.
  const struct { int w, h, p, x, y, fw, fh; } rows[] = {
      {1024, 768, 0, 2, 2, 1020, 726}, {800, 600, 0, 0, 2, 800, 568},
      {1280, 1024, 0, 2, 2, 1276, 918}, {1920, 1080, 2, 2, 2, 1918, 1038},
      {1366, 768, 0, 2, 2, 1276, 726}, {1280, 800, 0, 2, 2, 1276, 768},
      {1024, 650, 0, 0, 0, 1024, 646}, {640, 480, 0, 0, 2, 640, 458}};
  for (const auto& r : rows) {
    fake_expl_box_pos = r.p;
    // Only the screen size varies between rows; the other desktop values stay fixed.
    compute_screen_values_from(desktop_values{r.w, r.h, 7, 16, 4, 23, 24});
    int32_t x, y, w, h;
    compute_main_frame_placement(&x, &y, &w, &h);
    // EXPECT lets the remaining rows run, so the message names the failing screen.
    EXPECT_EQ(x, r.x) << r.w << "x" << r.h;
    EXPECT_EQ(y, r.y) << r.w << "x" << r.h;
    EXPECT_EQ(w, r.fw) << r.w << "x" << r.h;
    EXPECT_EQ(h, r.fh) << r.w << "x" << r.h;
  }
}

}  // namespace
