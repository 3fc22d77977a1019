// A horizontal hand (North and South positions): four suits side by side,
// optionally bowed as an arc towards the table.
#pragma once
#include "table/hand_window.h"

class TNSPlayer : public TPlayer {
 public:
  TNSPlayer(TPlayWindow* parent, full_deal* view, int seat, int position);
  owl::TRect ComputeFrame() override;
  void LayoutHand(int redraw) override;
  void RedrawCard(int card) override;
  void RedrawRow(int row, int from, bool backs) override;
  void GetRowRegion(int row, int from, bool extra, rect_region& region, bool backs) override;
  bool GetCardScreenPos(int card, owl::TPoint& point) override;
  // The strip of a row: full height between its place and the next place.
  owl::TRect GetRowStrip(int row, bool backs) const;
};
