// The buttons of the convention pages: a check box or a radio button with an
// empty caption and its label beside it, keeping the convention's name. A
// right click on a button shows the convention's help; a second click on a
// checked radio button of an edit page clears it (its group may end with
// none of its buttons on).
#pragma once
#include "biddingui/convention_model.h"
#include "platform/controls.h"

class TMStatic;

class THCheckBox : public owl::TCheckBox {
 public:
  // Makes the label (id + 1000) at (x + 15, y) as well.
  THCheckBox(owl::TWindow* page, int id, const char* text, int x, int y, const char* convention);
  const char* GetConvention() const { return name_; }
  TMStatic* label;
  // Response table: WM_RBUTTONUP (the convention's help).
  void EvRButtonUp(UINT keys, const owl::TPoint& p) override;

 private:
  char name_[CONVENTION_TEXT_SIZE];
};

class THRadioButton : public owl::TRadioButton {
 public:
  // clears: a second click on the checked button unchecks it (edit pages).
  THRadioButton(owl::TWindow* page, int id, const char* text, int x, int y, const char* convention,
                bool group_start, bool clears);
  const char* GetConvention() const { return name_; }
  const char* GetLabelText() const { return text_; }
  TMStatic* label = nullptr;
  // Response table: WM_RBUTTONUP (the convention's help), WM_LBUTTONDOWN
  // and WM_LBUTTONUP (a button checked when pressed is cleared once the
  // toolkit has taken the click), WM_CLEAR_RADIO.
  void EvRButtonUp(UINT keys, const owl::TPoint& p) override;
  void EvLButtonDown(UINT keys, const owl::TPoint& p) override;
  void EvLButtonUp(UINT keys, const owl::TPoint& p) override;

 private:
  char name_[CONVENTION_TEXT_SIZE];
  const char* text_;
  bool clears_;
  bool checked_at_press_ = false;
};

// The label of a radio button (id + 1000 at x + 15), made after every
// button of the page.
void create_radio_label(THRadioButton* button, owl::TWindow* page);
