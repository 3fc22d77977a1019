#include "biddingui/convention_buttons.h"

#include <cstdio>

#include "table/static_text.h"

namespace {
const int CONTROL_HEIGHT = 16;
const int LABEL_KIND = 8;
const int LABEL_ID_STEP = 1000;
// The toolkit's box with its spacing is wider than the classic 13 pixels.
const int LABEL_OFFSET = 20;

TMStatic* make_label(owl::TWindow* page, int id, const char* text, int x, int y) {
  return new TMStatic(page, id + LABEL_ID_STEP, text, x + LABEL_OFFSET, y, text_width_estimate(text, false),
                      CONTROL_HEIGHT, LABEL_KIND);
}
}  // namespace

THCheckBox::THCheckBox(owl::TWindow* page, int id, const char* text, int x, int y, const char* convention)
    : owl::TCheckBox(page, id, "", x, y, text_width_estimate(text, true), CONTROL_HEIGHT) {
  snprintf(name_, sizeof name_, "%s", convention);
  label = make_label(page, id, text, x, y);
}

THRadioButton::THRadioButton(owl::TWindow* page, int id, const char* text, int x, int y, const char* convention,
                             bool group_start)
    : owl::TRadioButton(page, id, "", x, y, text_width_estimate(text, true), CONTROL_HEIGHT, group_start),
      text_(text) {
  snprintf(name_, sizeof name_, "%s", convention);
}

void create_radio_label(THRadioButton* button, owl::TWindow* page) {
  button->label = make_label(page, button->GetId(), button->GetLabelText(), button->Attr.X, button->Attr.Y);
}
