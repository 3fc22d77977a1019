// The dealer box (top right): dealer and vulnerability.
#pragma once
#include "table/status_box.h"

class TDealerBox : public TBox {
 public:
  TDealerBox(TPlayWindow* parent, full_deal* view);
  void UpdateBox() override;
  void DrawBox(owl::TDC& dc) override;
  int dealer = 255;
  int vulnerability = 255;
};
