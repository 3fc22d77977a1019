// The screen the window tests lay their windows out on: 1280 x 1024 with
// 8 x 16 characters (screen class 3), the main frame at its top.
#pragma once
#include "winkit/layout.h"

inline void use_test_screen() {
  screen_layout& s = edit_screen_layout();
  s.screen_width = 1280;
  s.screen_height = 1024;
  s.screen_class = 3;
  s.char_width = 8;
  s.char_height = 16;
  s.main_frame_rect = frame_rect{0, 0, 1280, 1000};
}
