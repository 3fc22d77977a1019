// The screen the table's tests draw on unless a test sets other values: 1280
// x 1024 with 8 x 16 characters (screen class 3, explanation box 1).
#include <gtest/gtest.h>
#include "winkit/layout.h"

namespace {

class TestScreen : public ::testing::Environment {
 public:
  void SetUp() override {
    edit_screen_layout().screen_width = 1280;
    edit_screen_layout().screen_height = 1024;
    edit_screen_layout().screen_class = 3;
    edit_screen_layout().expl_pos = 1;
    edit_screen_layout().font_step = 0;
    edit_screen_layout().expl_box_width = 315;
    edit_screen_layout().char_width = 8;
    edit_screen_layout().char_height = 16;
    edit_screen_layout().nt_tall_screen = 1;
    edit_screen_layout().height_step = 6;
    edit_screen_layout().main_frame_rect = frame_rect{0, 0, 1280, 1000};
  }
};

::testing::Environment* const test_screen = ::testing::AddGlobalTestEnvironment(new TestScreen);

}  // namespace
