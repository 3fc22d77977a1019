// TRubberView: the running rubber as a rubber score sheet: the two sides'
// columns, bonuses above the line, each game's trick points below it in a
// frame, the running totals and the totals of earlier rubbers. Entries of
// the last scored deal are drawn in blue.
#pragma once
#include "platform/window.h"

class TRubberView : public owl::TWindow {
 public:
  TRubberView(owl::TWindow* parent, bool second);
  void SetupWindow() override;
  void Paint(owl::TDC& dc, bool erase, owl::TRect& rect) override;
  bool EvEraseBkgnd(owl::TDC& dc) override;
  void SetVisible(bool on);
  bool IsShown() const { return visible; }

 private:
  void DrawEntry(owl::TDC& dc, const char* text, int y, bool left, bool fresh, int points);
  bool visible = false;
  bool is_second;
};
