// TLogo: a picture from LIB/BITMAPS shown centred in the place of a
// template's control.
#pragma once
#include <vector>
#include "platform/window.h"

class TLogo : public owl::TWindow {
 public:
  TLogo(owl::TWindow* parent, int resId, const char* bitmapName);
  void SetupWindow() override;
  void Paint(owl::TDC& dc, bool erase, owl::TRect& rect) override;
  const char* GetBitmapPath() const { return BitmapPath; }
  int GetColorCount() const { return ColorCount; }
 private:
  std::vector<COLORREF> Palette;
  int ColorCount = 0;  // -9: the picture file was not found
  char BitmapPath[128];
};
