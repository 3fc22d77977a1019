// Screen values and layout blocks for tests; the tests set the values directly.
#include "app/layout.h"

int32_t screen_width = 1280, screen_height = 1024, screen_class = 3, expl_pos = 1, font_step = 0,
        expl_box_width = 315;
int32_t char_width = 8, char_height = 16, nt_tall_screen = 1, height_step = 6;
frame_rect main_frame_rect{0, 0, 1280, 1000};
card_metrics card_metrics_main, card_metrics_view;
play_layout layout_main, layout_view;
