// The contract box (bottom left): declarer, contract and double state.
#pragma once
#include "table/status_box.h"

class TContractBox : public TBox {
 public:
  TContractBox(TPlayWindow* parent, full_deal* view);
  void UpdateBox() override;
  void DrawBox(owl::TDC& dc) override;
  uint8_t contract_shown = 0;
  // Set when the contract changed and the box is to be refreshed.
  uint8_t changed = 0;
};
