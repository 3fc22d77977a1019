/*
 * Shows a picture file centred in a window that takes the place of a template control. The
 * constructor builds the path and loads the palette, and a colour count of -9 makes Paint draw
 * nothing. Paint opens the file anew each time.
 */
#include "table/logo.h"
#include <cstdio>
#include <cstring>
#include "core/fileutil.h"
#include "core/log.h"
#include "platform/dc.h"
#include "table/template_item.h"
#include "winkit/colors.h"

TLogo::TLogo(owl::TWindow* parent, int resId, const char* name) : owl::TWindow(parent) {
  Attr.Id = resId;
  Attr.Style = WS_CHILD | WS_VISIBLE;
  const char* n = name ? name : "";
  size_t len = strlen(n);
  bool has_ext = len > 4 && n[len - 4] == '.' && strchr("bB", n[len - 3]) && strchr("mM", n[len - 2]) &&
                 strchr("pP", n[len - 1]);
  // "table1" becomes "table1.BMP", while "table.bmp" keeps its own ending.
  snprintf(BitmapPath, sizeof BitmapPath, "LIB\\BITMAPS\\%s%s", n, len > 4 && !has_ext ? ".BMP" : "");
  if (file_exists(BitmapPath)) {
    Palette = create_dib_palette(BitmapPath, &ColorCount);
  } else {
    log_message(LOG_DEBUG, "- cannot open %s\n", BitmapPath);
    ColorCount = -9;
  }
}

void TLogo::SetupWindow() {
  take_template_item_place(this, nullptr);
  if (GetParent()) SetBkgndColor(GetParent()->GetBkgndColor());
  owl::TWindow::SetupWindow();
}

void TLogo::Paint(owl::TDC& dc, bool, owl::TRect&) {
  if (ColorCount == -9) return;
  char full[PATH_MAX_LEN];
  owl::TDib dib(resolve_path(full, BitmapPath));
  if (!dib.IsOk()) return;
  owl::TRect r = GetClientRect();
  int x = (r.right - dib.Width()) / 2, y = (r.bottom - dib.Height()) / 2;
  // A picture larger than the window is pinned to the edge: client width 100 and picture width 140
  // give -20, so 0.
  if (x < -1) x = 0;
  if (y < -1) y = 0;
  dc.DrawBitmap(dib, x, y);
}
