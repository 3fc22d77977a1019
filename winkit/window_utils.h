// Dialog texts, remembered window positions, two-column list items and
// table cells.
#pragma once
#include <cstddef>
#include <cstdint>

namespace owl {
class TDC;
class TDialog;
class TWindow;
}

void set_dialog_texts(owl::TDialog* dialog);
void set_dialog_texts_by_id(int dialog_id, owl::TWindow* window);

const int WINDOW_POS_KINDS = 13;
struct window_pos_entry {
  int32_t left;
  int32_t top;
  uint8_t use_default;
};
// The remembered position of a kind of window (kept by window_utils.cpp).
const window_pos_entry& window_pos_of(int kind);
void save_window_pos(owl::TWindow* window, int kind);
void restore_window_pos(owl::TWindow* window, int kind);
void reset_window_pos_table();

// Two-column list items: first, TAB, second (padded: TAB and three blanks).
// The output is cut to fit; out_size counts the closing zero.
char* join_list_columns(char* out, size_t out_size, const char* first, const char* second);
char* join_list_columns_padded(char* out, size_t out_size, const char* first, const char* second);
// The characters up to the first TAB (the whole item without one; "" without an item).
char* copy_list_column(const char* item, char* out, size_t out_size);
char* copy_list_column_to_tab(const char* item, char* out, size_t out_size);

template <size_t N>
char* join_list_columns(char (&out)[N], const char* first, const char* second) {
  return join_list_columns(out, N, first, second);
}
template <size_t N>
char* join_list_columns_padded(char (&out)[N], const char* first, const char* second) {
  return join_list_columns_padded(out, N, first, second);
}
template <size_t N>
char* copy_list_column(const char* item, char (&out)[N]) {
  return copy_list_column(item, out, N);
}
template <size_t N>
char* copy_list_column_to_tab(const char* item, char (&out)[N]) {
  return copy_list_column_to_tab(item, out, N);
}

// One table cell of the formatted-text renderer: colour code '1', '2', 'h',
// 'b' or another (white); a black outline when frame is set.
void fill_coloured_box(owl::TDC& dc, int x, int y, int width, int height, bool frame, char colour);

// The checkerboard band under a window's control line (height band, from
// x 2 to width - 2, ending one pixel above the bottom).
void paint_control_band(owl::TDC& dc, int width, int height, int band);
// Puts a window's control line along the bottom of its client (cx by cy);
// answers its height.
int place_control_line(owl::TWindow* line, int cx, int cy);
