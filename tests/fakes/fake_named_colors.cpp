// The table-cell colours of the named colour table, for tests.
#include "table/named_colors.h"

COLORREF get_named_color(int index) {
  switch (index) {
    case 59: return PALETTE_RELATIVE | RGB(128, 192, 255);
    case 60: return PALETTE_RELATIVE | RGB(192, 255, 192);
    case 61: return PALETTE_RELATIVE | RGB(192, 192, 192);
    default: return index >= 0 && index <= 74 ? PALETTE_RELATIVE : 0;
  }
}
