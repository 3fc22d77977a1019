// Choice buttons: small owner-drawn push buttons that a text's "\q"
// escapes place in a text window.
#pragma once
#include <string>
#include "platform/controls.h"

// A small owner-drawn push button inside a text; a click sends WM_COMMAND
// 1201 + its number to the text window.
class TChoiceButton : public owl::TButton {
 public:
  TChoiceButton(owl::TWindow* parent, int id, const char* label, int colour_style, int x, int y,
                int w, int h);
  int ColourStyle;  // 0 plain, 1 red, 2 green
  const char* GetLabel() const { return Label.c_str(); }
  void ODADrawEntire(owl::TDrawItem& di) override;
 private:
  std::string Label;
};

// Options and label of a choice-button escape; text points at the 'q'.
struct choice_button_spec {
  int colour_style;
  char label[128];
  int width_chars;
};
void parse_choice_button(const char* text, choice_button_spec* out);
