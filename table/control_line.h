// The control line at the bottom of the play window: the buttons of the
// game's next steps. This is the part the play window owns and places.
#pragma once
#include "platform/window.h"

class TPCLine : public owl::TWindow {
 public:
  TPCLine(owl::TWindow* parent, int spacing, int width, int x, int y);
  void Paint(owl::TDC& dc, bool erase, owl::TRect& rect) override;
  bool EvEraseBkgnd(owl::TDC& dc) override;
  void MakeControlLine(bool force);
  void MoveToBottom();
  void PressSelectedButton();
  void SelectNextButton();
  void SelectPrevButton();
  bool PressByMnemonic(int key);

 private:
  int spacing_, width_;
};
