// The place and inner layout of the auxiliary list windows (bid list, bid
// information, simulation list).
#pragma once

namespace owl {
class TWindow;
}

// At the right of the main frame when South or North is human (or no seat
// is): the window's bottom edge at the main play window's top plus the
// caption height, the layout block's placement height and the offset.
void place_auxiliary_window(owl::TWindow* window, int bottom_offset);

// A help button kept at the top right and a list filling the rest of the
// client area, by the distances measured at set-up.
struct list_layout {
  int button_distance, list_left, list_right;
};
list_layout measure_list_layout(owl::TWindow* dialog, owl::TWindow* button, owl::TWindow* list);
void apply_list_layout(const list_layout& l, owl::TWindow* button, owl::TWindow* list, int width, int height);
