// The screen the table's tests draw on unless a test sets other values: 1280
// x 1024 with 8 x 16 characters (screen class 3, explanation box 1).
#include <gtest/gtest.h>
#include "winkit/layout.h"

namespace {

class TestScreen : public ::testing::Environment {
 public:
  void SetUp() override {
    screen_width = 1280;
    screen_height = 1024;
    screen_class = 3;
    expl_pos = 1;
    font_step = 0;
    expl_box_width = 315;
    char_width = 8;
    char_height = 16;
    nt_tall_screen = 1;
    height_step = 6;
    main_frame_rect = frame_rect{0, 0, 1280, 1000};
  }
};

::testing::Environment* const test_screen = ::testing::AddGlobalTestEnvironment(new TestScreen);

}  // namespace
