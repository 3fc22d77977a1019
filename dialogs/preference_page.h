// What the pages of the preferences sheet share: the page's template and help
// topic, its texts at set-up, change marks, and check boxes that stand for
// bits of the preference words.
#pragma once
#include <cstdint>
#include <initializer_list>
#include "platform/propsheet.h"

// A check box (or radio button) for one bit of preference word 0 or 1.
struct PreferenceBit {
  int id;
  int word;
  uint32_t bit;
};

class TPreferencePage : public owl::TPropertyPage {
 public:
  TPreferencePage(owl::TPropertySheet* sheet, int template_id, int title_text, const char* help_topic);
  // Sets the page's texts; the pages then show their settings.
  void SetupWindow() override;
  void Help() override;

 protected:
  void MarkChanged();
  // A click on any of these controls marks the page changed.
  void MarkChangedOnClick(std::initializer_list<int> ids);
  void ShowBits(const PreferenceBit* bits, int count);
  void ApplyBits(const PreferenceBit* bits, int count);

 private:
  const char* help_topic_;
};
