// The renderer's table cell for tests: a plain fill in the cell's colour.
#include "app/window_utils.h"
#include "platform/dc.h"

void fill_coloured_box(owl::TDC& dc, int x, int y, int width, int height, bool frame, char colour) {
  owl::TColor fill = colour == 'b' ? owl::TColor(0, 0, 255)
                     : colour == '1' ? owl::TColor(192, 255, 192)
                     : colour == '2' ? owl::TColor(192, 192, 192)
                     : colour == 'h' ? owl::TColor(128, 192, 255) : owl::TColor(255, 255, 255);
  dc.FillSolidRect(owl::TRect(x, y, x + width, y + height), frame ? owl::TColor(0, 0, 0) : fill);
  if (frame) dc.FillSolidRect(owl::TRect(x + 1, y + 1, x + width - 1, y + height - 1), fill);
}
