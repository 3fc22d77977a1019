/*
 * Computes positions in pixels: one function puts a window at the right of the main frame, and a
 * pair keeps a dialog's button and list in shape. The measured distances stay fixed, and
 * apply_list_layout turns them into positions for each new client size.
 */
#include "biddingui/aux_window_place.h"

#include "core/game_state.h"
#include "platform/window.h"
#include "winkit/layout.h"

using namespace owl;

void place_auxiliary_window(TWindow* window, int bottom_offset) {
  if (!(get_player_type(2) == KIND_HUMAN || get_player_type(0) == KIND_HUMAN || has_no_human_seat())) return;
  TRect r = window->GetWindowRect();
  int w = r.right - r.left, h = r.bottom - r.top;
  int x = main_frame_rect().right - w - layout_main().client_frame_x;
  // The right edge is corrected first and the left one last, so a window that is too wide starts
  // at 0.
  if (x + w > screen_width() - 4) x = screen_width() - 4 - w;
  if (x < 0) x = 0;
  int caption = measure_desktop().cy_caption;
  int y = layout_main().window_rect.top + caption + layout_main().table_rect.bottom + bottom_offset - h;
  if (y < 5) y = 5;
  window->SetWindowPos(x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

list_layout measure_list_layout(TWindow* dialog, TWindow* button, TWindow* list) {
  TRect d = dialog->GetClientRect(), b = button->GetWindowRect(), l = list->GetWindowRect();
  TRect dw = dialog->GetWindowRect();
  // Distances inside the client area: the frames of the window rectangles cancel.
  int origin = dw.left + ((dw.right - dw.left) - (d.right - d.left)) / 2;
  int right = origin + (d.right - d.left);
  return {right - b.left, l.left - origin, right - l.right};
}

void apply_list_layout(const list_layout& l, TWindow* button, TWindow* list, int width, int height) {
  TRect b = button->GetWindowRect();
  int bh = b.bottom - b.top;
  button->SetWindowPos(width - l.button_distance, 1, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // With a button 20 high the list starts at 23 and is 28 shorter than the client area, which
  // leaves 5 below it.
  int w = width - l.list_left - l.list_right, h = height - bh - 8;
  if (w > 0 && h > 0) list->SetWindowPos(l.list_left, bh + 3, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}
