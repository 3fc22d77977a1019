// The main frame's place from the screen class, the screen size and the
// place of the explanation box.
#include "app/frame_placement.h"
#include <algorithm>
#include "winkit/layout.h"

void compute_main_frame_placement(int32_t* x, int32_t* y, int32_t* w, int32_t* h) {
  int c = screen_class(), sw = screen_width(), sh = screen_height(), e = expl_pos();
  int cap_w = c <= 3 ? 1280 : c == 4 ? 1600 : 1920;
  int cap_h = c <= 3 ? 960 : c == 4 ? 1080 : 1200;
  int width = std::min(sw, e != 1 ? cap_w + expl_box_width() : cap_w);
  int height = std::min(sh, cap_h);
  bool small = c == 2 && sh < 700;
  *x = (c < 2 || small) ? 0 : 2;
  *y = small ? 0 : 2;
  *w = (c > 1 && e == 1) ? width - 2 * *x : width - *x;
  int d;
  if (c == 3 && sh < 900)
    d = -30;
  else if (c >= 3)
    d = -40;
  else if (small)
    d = -4;
  else if (c == 2)
    d = -40;
  else if (c == 1)
    d = -30;
  else
    d = -20;
  *h = height - *y + d;
}
