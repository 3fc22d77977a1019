// The deal box (top left): deal number of the match and deal title.
#pragma once
#include "table/status_box.h"

class TGameBox : public TBox {
 public:
  TGameBox(TPlayWindow* parent, full_deal* view);
  void UpdateBox() override;
  void DrawBox(owl::TDC& dc) override;
  char line1[64] = {}, line2[64] = {}, line3[64] = {};
};
