// A vertical hand (East and West positions): four suits on overlapping
// lines; a suit of more than six cards wraps onto another line.
#pragma once
#include "table/hand_window.h"

class TEWPlayer : public TPlayer {
 public:
  TEWPlayer(TPlayWindow* parent, full_deal* view, int seat, int position);
  owl::TRect ComputeFrame() override;
  void LayoutHand(int redraw) override;
  void RedrawCard(int card) override;
  void RedrawRow(int row, int from, bool backs) override;
  void GetRowRegion(int row, int from, bool extra, rect_region& region, bool backs) override;
  bool GetCardScreenPos(int card, owl::TPoint& point) override;
  void GetOverflowRegion(bool extra, rect_region& region) const;
  int RowWidth(int row, bool extra) const;
};
