// TSimulList: the owner-drawn list of the simulation list: one candidate call
// per line with the simulation's result for it (deals, average score, IMPs,
// matchpoints). Each line's data points at a candidate the dialog keeps.
#pragma once
#include "platform/controls.h"

struct sim_candidate;

class TSimulList : public owl::TListBox {
 public:
  TSimulList(owl::TWindow* parent, int resId);
  int AddCandidate(const sim_candidate* entry);

  void MeasureItem(owl::TMeasureItem& mi) override;
  void ODADrawEntire(owl::TDrawItem& di) override;
  void ODAFocus(owl::TDrawItem& di) override;
  int CompareItem(owl::TCompareItem& ci) override;
};
