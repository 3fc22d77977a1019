/*
 * Pairs each button, created with an empty caption, with a separate label 20 pixels to its right
 * whose id is the button's plus 1000. A check box makes its label at once; a radio button only
 * keeps the text until create_radio_label is called for it. Both copy the convention's name for
 * the help on a right click.
 */
#include "biddingui/convention_buttons.h"

#include <cstdio>

#include "core/help.h"
#include "table/static_text.h"
#include "winkit/text_window.h"

namespace {
const int CONTROL_HEIGHT = 16;
const int LABEL_KIND = 8;
const int LABEL_ID_STEP = 1000;
// The toolkit's box with its spacing is wider than the classic 13 pixels.
const int LABEL_OFFSET = 20;

// Posted by a radio button to itself: the toolkit has checked it again.
const UINT WM_CLEAR_RADIO = WM_USER + 1;

void show_help_of(owl::TWindow* button, const char* convention) {
  set_help_dialog(button);
  show_convention_help(convention);
}

TMStatic* make_label(owl::TWindow* page, int id, const char* text, int x, int y) {
  return new TMStatic(page, id + LABEL_ID_STEP, text, x + LABEL_OFFSET, y, text_width_estimate(text, false),
                      CONTROL_HEIGHT, LABEL_KIND);
}
}  // namespace

THCheckBox::THCheckBox(owl::TWindow* page, int id, const char* text, int x, int y, const char* convention)
    : owl::TCheckBox(page, id, "", x, y, text_width_estimate(text, true), CONTROL_HEIGHT) {
  snprintf(name_, sizeof name_, "%s", convention);
  label = make_label(page, id, text, x, y);
  EnableMouseMessages();
}

void THCheckBox::EvRButtonUp(UINT, const owl::TPoint&) { show_help_of(this, name_); }

// The text pointer is kept, not copied, so the text must stay valid until the label has been made.
THRadioButton::THRadioButton(owl::TWindow* page, int id, const char* text, int x, int y, const char* convention,
                             bool group_start, bool clears)
    : owl::TRadioButton(page, id, "", x, y, text_width_estimate(text, true), CONTROL_HEIGHT, group_start),
      text_(text),
      clears_(clears) {
  snprintf(name_, sizeof name_, "%s", convention);
  EnableMouseMessages();
  OnMessage(WM_CLEAR_RADIO, [this](WPARAM, LPARAM) {
    SetCheck(BF_UNCHECKED);
    return 0;
  });
}

void THRadioButton::EvRButtonUp(UINT, const owl::TPoint&) { show_help_of(this, name_); }

// The state is noted at the press, because by the release it no longer tells whether this click
// did the checking.
void THRadioButton::EvLButtonDown(UINT, const owl::TPoint&) { checked_at_press_ = GetCheck() == BF_CHECKED; }

// A release outside the button clears nothing. The message is posted, not sent, so SetCheck runs
// after the current click is finished.
void THRadioButton::EvLButtonUp(UINT, const owl::TPoint& p) {
  // The toolkit keeps a checked radio button checked; the clearing waits
  // until it has handled the click.
  if (clears_ && checked_at_press_ && GetClientRect().Contains(p)) PostMessage(WM_CLEAR_RADIO);
  checked_at_press_ = false;
}

void create_radio_label(THRadioButton* button, owl::TWindow* page) {
  button->label = make_label(page, button->GetId(), button->GetLabelText(), button->Attr.X, button->Attr.Y);
}
