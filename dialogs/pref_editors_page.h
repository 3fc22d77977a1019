// Preferences: the programs that open text files and documents: a letter for
// the simple editor or the desktop's program, or a program (a path, or a
// name found on the search path).
#pragma once
#include "dialogs/preference_page.h"

class TPrefEditors : public TPreferencePage {
 public:
  explicit TPrefEditors(owl::TPropertySheet* sheet);
  void SetupWindow() override;
  // Response table: 113 and 123 browse for a program.
  bool Apply() override;

 private:
  void Browse(int edit, int first_radio);
};
