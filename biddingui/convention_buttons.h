// The buttons of the convention pages: a check box or a radio button with an
// empty caption and its label beside it, keeping the convention's name.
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

 private:
  char name_[CONVENTION_TEXT_SIZE];
};

class THRadioButton : public owl::TRadioButton {
 public:
  THRadioButton(owl::TWindow* page, int id, const char* text, int x, int y, const char* convention,
                bool group_start);
  const char* GetConvention() const { return name_; }
  const char* GetLabelText() const { return text_; }
  TMStatic* label = nullptr;

 private:
  char name_[CONVENTION_TEXT_SIZE];
  const char* text_;
};

// The label of a radio button (id + 1000 at x + 15), made after every
// button of the page.
void create_radio_label(THRadioButton* button, owl::TWindow* page);
