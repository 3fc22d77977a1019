// Progress bar and log field.
#include "platform/status_controls.h"
#include <wx/gauge.h>
#include "platform/native.h"

namespace owl {

wxWindow* TGauge::MakeControl(wxWindow* parentWx, const wxPoint& pos, const wxSize& size) {
  return new wxGauge(parentWx, Attr.Id, range_, pos, size);
}

// The range is at least 1. It is also kept while no control exists, and MakeControl() then starts
// the gauge with it.
void TGauge::SetRange(int max) {
  range_ = max > 0 ? max : 1;
  if (auto* g = dynamic_cast<wxGauge*>(GetWx())) g->SetRange(range_);
}

void TGauge::SetValue(int value) {
  // Clamped to 0..range_: with a range of 100, 130 becomes 100 and -5 becomes 0.
  value_ = value < 0 ? 0 : value > range_ ? range_ : value;
  if (auto* g = dynamic_cast<wxGauge*>(GetWx())) g->SetValue(value_);
}

int TGauge::GetValue() const {
  if (auto* g = dynamic_cast<wxGauge*>(GetWx())) return g->GetValue();
  return value_;
}

void TLogEdit::ScrollToEnd() {
  if (auto* t = dynamic_cast<wxTextCtrl*>(GetWx())) t->ShowPosition(t->GetLastPosition());
}

int TLogEdit::GetFirstVisibleLine() const {
  auto* t = dynamic_cast<wxTextCtrl*>(GetWx());
  if (!t) return 0;
  long col = 0, line = 0;
  wxTextCtrlHitTestResult hit = t->HitTest(wxPoint(2, 2), &col, &line);
  return hit == wxTE_HT_UNKNOWN ? 0 : (int)line;
}

}  // namespace owl
