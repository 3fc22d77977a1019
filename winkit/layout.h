// Screen values, card metrics and the play-window layout blocks that every
// window of the table is measured by: one record, kept here. The
// computations below write it, the play windows their own block as they
// size themselves, the card set its metrics, the main frame's placement its
// rectangle and the text windows their fallback character size (through
// edit_screen_layout); every other window reads it through the named
// accessors.
#pragma once
#include <cstdint>

struct frame_rect {
  int32_t left, top, right, bottom;
};

struct card_metrics {
  int32_t max_width, max_height, real_width, real_height, arc_offset, role_size;
};

struct play_layout {
  int32_t control_line_height;
  int32_t card_step_ns;
  int32_t spacing_ns;
  int32_t card_step_ew;
  int32_t spacing_ew;
  uint8_t arc, side_boxes;  // flag bytes sharing one value slot
  uint8_t unused_flags[2];
  int32_t client_frame_x, client_frame_y;
  int32_t green_x, green_y;
  int32_t side_gap_x, side_gap_y;
  int32_t box_width, box_height;
  int32_t pad_x, pad_y;
  int32_t line_height;
  int32_t pad_y_small;
  frame_rect window_rect;
  frame_rect client_rect;
  frame_rect table_rect;
  frame_rect corner_box_rect[4];  // north-west, north-east, south-west, south-east
  frame_rect player_box_rect[4];
  frame_rect further_rect[8];
  int32_t button_width, button_height, button_line_y, button_spacing;
};
static_assert(sizeof(play_layout) == 98 * 4, "the layout block holds 98 values");

struct screen_layout {
  int32_t screen_width, screen_height, screen_class, expl_pos, font_step, expl_box_width;
  int32_t char_width, char_height, nt_tall_screen, height_step;
  // The main frame (or the closed-room window) in screen pixels.
  frame_rect main_frame_rect;
  card_metrics card_metrics_main, card_metrics_view;
  play_layout layout_main, layout_view;
};

const screen_layout& get_screen_layout();
// For the writers named above, and tests that set a screen of their own.
screen_layout& edit_screen_layout();

inline int32_t screen_width() { return get_screen_layout().screen_width; }
inline int32_t screen_height() { return get_screen_layout().screen_height; }
inline int32_t screen_class() { return get_screen_layout().screen_class; }
inline int32_t expl_pos() { return get_screen_layout().expl_pos; }
inline int32_t font_step() { return get_screen_layout().font_step; }
inline int32_t expl_box_width() { return get_screen_layout().expl_box_width; }
inline int32_t char_width() { return get_screen_layout().char_width; }
inline int32_t char_height() { return get_screen_layout().char_height; }
inline int32_t nt_tall_screen() { return get_screen_layout().nt_tall_screen; }
inline int32_t height_step() { return get_screen_layout().height_step; }
inline const frame_rect& main_frame_rect() { return get_screen_layout().main_frame_rect; }
inline const card_metrics& card_metrics_main() { return get_screen_layout().card_metrics_main; }
inline const card_metrics& card_metrics_view() { return get_screen_layout().card_metrics_view; }
inline const play_layout& layout_main() { return get_screen_layout().layout_main; }
inline const play_layout& layout_view() { return get_screen_layout().layout_view; }

// What the desktop tells: screen size, the average size of "1abc"'s
// characters, and the frame, caption and menu sizes.
struct desktop_values {
  int32_t screen_w, screen_h;
  int32_t char_w, char_h;
  int32_t cx_frame, cy_caption, cy_menu;
};
desktop_values measure_desktop();

// Fills the screen values and the start of layout_main, then copies it to layout_view.
void compute_screen_values();
void compute_screen_values_from(const desktop_values& desktop);
// Completes the block of the main (1) or the deal-view (0) play window.
void compute_play_window_layout(int main);

void reset_layout_state();
