// TSuitIcon: an owner-drawn template button that shows only a suit symbol
// on a raised grey face; a click reaches the parent as its command.
#pragma once
#include "platform/controls.h"

class TSuitIcon : public owl::TButton {
 public:
  // suit 0 clubs .. 3 spades.
  TSuitIcon(owl::TWindow* parent, int id, int suit);
  int Suit;

 protected:
  void ODADrawEntire(owl::TDrawItem& di) override;
  void ODASelect(owl::TDrawItem& di) override;

 private:
  void DrawIcon(owl::TDC& dc, const owl::TRect& r);
};
