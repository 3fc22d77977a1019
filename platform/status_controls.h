// Controls that follow a long task: a progress bar and a log field that
// keeps its last line in view. Made in code or standing for a control of
// the parent dialog's template (a wxGauge, a multi-line wxTextCtrl).
#pragma once
#include "platform/controls.h"

namespace owl {

class TGauge : public TControl {
 public:
  TGauge(TWindow* parent, int id, int x, int y, int w, int h) : TControl(parent, id, "", x, y, w, h) {}
  TGauge(TWindow* parent, int resId) : TControl(parent, resId) {}
  // The range starts at 0.
  void SetRange(int max);
  void SetValue(int value);
  int GetValue() const;
 protected:
  wxWindow* MakeControl(wxWindow* parentWx, const wxPoint& pos, const wxSize& size) override;
 private:
  int range_ = 100;
  int value_ = 0;
};

class TLogEdit : public TEdit {
 public:
  TLogEdit(TWindow* parent, int id, int x, int y, int w, int h)
      : TEdit(parent, id, "", x, y, w, h, 0, true) {}
  TLogEdit(TWindow* parent, int resId) : TEdit(parent, resId) {}
  // Shows the end of the text.
  void ScrollToEnd();
  // The line shown at the top of the field (0 first).
  int GetFirstVisibleLine() const;
};

}  // namespace owl
