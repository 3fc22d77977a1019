// TMStatic: a label drawn in a text kind with the colour and suit codes of
// formatted lines, made in code or in the place of a template's static control.
#pragma once
#include <string>
#include "platform/window.h"

class TMStatic : public owl::TWindow {
 public:
  // Stands for the static control of the parent dialog's template with that id.
  TMStatic(owl::TWindow* parent, int resId, int textKind);
  TMStatic(owl::TWindow* parent, int id, const char* text, int x, int y, int w, int h, int textKind);
  void SetText(const char* text);
  const std::string& GetText() const { return Text; }
  void SetupWindow() override;
  void Paint(owl::TDC& dc, bool erase, owl::TRect& rect) override;
  // The top of the text in an item of that height (system text centred, at most 4 down).
  static int TextTop(int itemTop, int itemBottom);
  int TextKind;  // 255: keep the device context's font
 private:
  std::string Text;
  bool FromTemplate;
};
