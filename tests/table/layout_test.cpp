// Screen classes, screen values and the layout block.
#include <gtest/gtest.h>
#include <cstring>
#include "core/log.h"
#include "winkit/layout.h"

// Values that the layout code reads in place of the stored preferences. A screen size of 0 means
// that none is configured and the real one counts.
extern int fake_screen_cx, fake_screen_cy, fake_expl_box_pos;
extern char fake_cards_pref;

namespace {

// Builds a desktop of the given size. Characters are 7 x 16 unless a test passes others; the last
// three values stay the same for every test here.
desktop_values screen(int w, int h, int cw = 7, int ch = 16) {
  return desktop_values{w, h, cw, ch, 4, 23, 24};
}

class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_layout_state();
    reset_log_state();
    // With no configured size, the size passed to screen() decides until a test sets a fake
    // itself.
    fake_screen_cx = fake_screen_cy = fake_expl_box_pos = 0;
    fake_cards_pref = 'A';
  }
};

// The rows sit close to the limits. 800 x 600 is class 1, while 799 x 600 and 800 x 559 both fall
// to 0, so width and height must each reach their limit. 1279 x 1024 stays at 2 although 1280 x
// 800 is already 3.
TEST_F(LayoutTest, ScreenClasses) {
  const struct { int w, h, cls; } rows[] = {
      {800, 600, 1},  {1280, 800, 3}, {1279, 1024, 2}, {1920, 1080, 4}, {1366, 768, 2},
      {1900, 1200, 5}, {799, 600, 0}, {800, 559, 0},   {1024, 768, 2},  {1600, 999, 3}};
  for (const auto& r : rows) {
    compute_screen_values_from(screen(r.w, r.h));
    EXPECT_EQ(screen_class(), r.cls) << r.w << "x" << r.h;
  }
}

// The wanted position p is granted only where the screen is wide enough: p 3 gives 3 at a width of
// 900 but 1 at 899. The widths in the rows follow 300 + 40 x step, with 15 more at position 1:
// 1366 x 768 with p 0 has step 1 and position 1, so 300 + 40 + 15 = 355.
TEST_F(LayoutTest, ExplanationBoxPositionWidthAndFontStep) {
  const struct { int w, h, p, pos, width, step; } rows[] = {
      {800, 600, 2, 1, 315, 0},    {640, 480, 3, 1, 315, 0},   {900, 600, 3, 3, 300, 0},
      {899, 600, 3, 1, 315, 0},    {1000, 700, 2, 2, 300, 0},  {1366, 768, 2, 2, 340, 1},
      {1366, 768, 0, 1, 355, 1},   {1600, 1200, 3, 3, 380, 2}, {1920, 1200, 0, 1, 395, 2},
      {900, 600, 0, 1, 315, 0}};
  for (const auto& r : rows) {
    fake_expl_box_pos = r.p;
    compute_screen_values_from(screen(r.w, r.h));
    EXPECT_EQ(expl_pos(), r.pos) << r.w << "x" << r.h << " p" << r.p;
    EXPECT_EQ(expl_box_width(), r.width) << r.w << "x" << r.h << " p" << r.p;
    EXPECT_EQ(font_step(), r.step) << r.w << "x" << r.h << " p" << r.p;
  }
}

TEST_F(LayoutTest, ConfiguredSizeDecidesTheClass) {
  fake_screen_cx = 1024;
  fake_screen_cy = 768;
  compute_screen_values_from(screen(1920, 1200));
  EXPECT_EQ(screen_width(), 1024);
  // 1024 x 768 is class 2, as in the class rows above; the real 1920 x 1200 would give a higher
  // one.
  EXPECT_EQ(screen_class(), 2);
  fake_screen_cx = 0;  // the real width, the configured height
  compute_screen_values_from(screen(1920, 1200));
  EXPECT_EQ(screen_width(), 1920);
  EXPECT_EQ(screen_height(), 768);
  EXPECT_EQ(height_step(), 0);
  EXPECT_EQ(nt_tall_screen(), 1);
}

TEST_F(LayoutTest, StartValues) {
  compute_screen_values_from(screen(1280, 1024));
  const play_layout& L = layout_main();
  EXPECT_EQ(L.line_height, 19);
  EXPECT_EQ(L.pad_x, 4);
  EXPECT_EQ(L.pad_y, 6);
  EXPECT_EQ(L.control_line_height, 30);
  EXPECT_EQ(L.client_frame_x, 5);
  EXPECT_EQ(L.client_frame_y, 5);
  EXPECT_EQ(L.green_x, 7);
  EXPECT_EQ(L.green_y, 7);
  EXPECT_EQ(L.button_width, 70);
  EXPECT_EQ(L.button_height, 22);
  EXPECT_EQ(L.button_line_y, 4);
  EXPECT_EQ(L.button_spacing, 30);
  // The screen values fill both blocks alike. The comparison is bytewise, so padding between the
  // fields has to match too.
  EXPECT_EQ(memcmp(&layout_main(), &layout_view(), sizeof layout_main()), 0);

  // Large characters on lower screens shorten the control line.
  compute_screen_values_from(screen(1024, 768, 9, 20));
  EXPECT_EQ(layout_main().control_line_height, 34);
  EXPECT_EQ(layout_main().green_y, 6);
  compute_screen_values_from(screen(800, 600, 9, 20));
  EXPECT_EQ(layout_main().control_line_height, 32);
  EXPECT_EQ(layout_main().green_y, 3);
  EXPECT_EQ(layout_main().client_frame_x, 3);
}

TEST_F(LayoutTest, PlayWindowLayout) {
  compute_screen_values_from(screen(1280, 1024));
  // The client rectangle and the card metrics are inputs of the play window layout. They are set
  // after the screen values, which fill the same layout state, and before the computation that
  // reads them.
  edit_screen_layout().layout_main.client_rect = frame_rect{0, 0, 1000, 700};
  edit_screen_layout().card_metrics_main = card_metrics{71, 96, 71, 96, 0, 0};
  compute_play_window_layout(1);
  // A reference to the live block, not a copy: the checks after the later computations read the
  // new values through it.
  const play_layout& L = layout_main();
  EXPECT_EQ(L.pad_y, 5);  // 4 x (6 + 19) is above the card height 96
  EXPECT_EQ(L.line_height, 18);
  EXPECT_EQ(L.pad_y_small, 5);
  EXPECT_EQ(L.box_width, 93);
  EXPECT_EQ(L.box_height, 58);
  // Order: top left, top right, bottom left, bottom right. The boxes keep the frame of 5 from the
  // sides: 5 + 93 = 98 and 1000 - 5 - 93 = 902. At the bottom the control line of 30 is left free
  // as well: 700 - 30 - 5 = 665.
  const frame_rect corners[4] = {{5, 5, 98, 63}, {902, 5, 995, 63}, {5, 607, 98, 665}, {902, 607, 995, 665}};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(L.corner_box_rect[i].left, corners[i].left) << i;
    EXPECT_EQ(L.corner_box_rect[i].top, corners[i].top) << i;
    EXPECT_EQ(L.corner_box_rect[i].right, corners[i].right) << i;
    EXPECT_EQ(L.corner_box_rect[i].bottom, corners[i].bottom) << i;
  }
  EXPECT_EQ(L.table_rect.left, 380);
  EXPECT_EQ(L.table_rect.right, 621);
  EXPECT_EQ(L.table_rect.top, 117);
  EXPECT_EQ(L.table_rect.bottom, 330);
  EXPECT_EQ(L.spacing_ns, 4);
  EXPECT_EQ(L.card_step_ns, 52);
  EXPECT_EQ(L.card_step_ew, 55);
  EXPECT_EQ(L.spacing_ew, 39);
  // These run clockwise from the top left, unlike the corners above: index 2 is bottom right and
  // index 3 bottom left. Each box is 90 x 46.
  const frame_rect players[4] = {{8, 65, 98, 111}, {902, 70, 992, 116}, {902, 559, 992, 605}, {8, 333, 98, 379}};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(L.player_box_rect[i].left, players[i].left) << i;
    EXPECT_EQ(L.player_box_rect[i].top, players[i].top) << i;
    EXPECT_EQ(L.player_box_rect[i].right, players[i].right) << i;
    EXPECT_EQ(L.player_box_rect[i].bottom, players[i].bottom) << i;
  }
  EXPECT_EQ(L.button_width, 100);
  EXPECT_EQ(L.button_spacing, 36);
  // Each computation may widen the buttons again while eight still fit.
  compute_play_window_layout(1);
  EXPECT_EQ(L.button_width, 100);  // 8 x 130 > 1000
  // Eight buttons of 130 need 1040, which fits into 1100 but not into the former 1000.
  edit_screen_layout().layout_main.client_rect.right = 1100;
  compute_play_window_layout(1);
  EXPECT_EQ(L.button_width, 130);
}

TEST_F(LayoutTest, SmallCardsReducePaddingOnceAndViewStaysAtClassZero) {
  compute_screen_values_from(screen(640, 480));
  edit_screen_layout().layout_view.client_rect = frame_rect{0, 0, 600, 400};
  edit_screen_layout().card_metrics_view = card_metrics{40, 40, 40, 40, 0, 0};
  // Plain copies, taken before the computation because it changes the block in place.
  int pad = layout_view().pad_y, line = layout_view().line_height;
  compute_play_window_layout(0);
  EXPECT_EQ(layout_view().pad_y, pad - 1);
  EXPECT_EQ(layout_view().line_height, line - 1);
  EXPECT_EQ(layout_view().pad_y_small, layout_view().pad_y - 1);  // k is 0, not -1
  EXPECT_EQ(layout_view().spacing_ns, 1);
  EXPECT_EQ(layout_view().box_width, 12 * 7 + 2);
  EXPECT_EQ(layout_main().pad_y, pad);  // the main block is untouched
}

TEST_F(LayoutTest, SideBoxesBesideAnArcTable) {
  compute_screen_values_from(screen(1920, 1200));
  // A writable reference to the main block, used both to set the inputs and to read the results.
  play_layout& L = edit_screen_layout().layout_main;
  L.client_rect = frame_rect{0, 0, 1500, 1000};
  L.arc = 1;
  L.side_boxes = 1;
  L.side_gap_x = L.side_gap_y = 30;
  edit_screen_layout().card_metrics_main = card_metrics{80, 110, 78, 108, 12, 20};
  compute_play_window_layout(1);
  EXPECT_EQ(L.table_rect.top, L.client_frame_y + 110 + L.green_y + 30 + 12);
  EXPECT_EQ(L.player_box_rect[1].bottom, L.table_rect.top - 1);
  // The box is 30 high, the same as the side gap, and ends one pixel above the table.
  EXPECT_EQ(L.player_box_rect[1].top, L.table_rect.top - 31);
  EXPECT_EQ(L.player_box_rect[1].left, L.table_rect.right + 4 + L.green_x + 30 + L.card_step_ew);
  EXPECT_EQ(L.player_box_rect[3].right - L.player_box_rect[3].left, 30 * 7);
  EXPECT_EQ(L.spacing_ns, 11);  // class 5: 2 x 5 + 1
  // Integer division: (21 + 220 - 108) / 3 is 44, less 1 gives 43. 220 is twice the card height of
  // 110.
  EXPECT_EQ(L.spacing_ew, (3 * 7 + 220 - 108) / 3 - 1);
}

}  // namespace
